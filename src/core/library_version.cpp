/*
 * Keeps the version text and its leading number together in the device description: the setter
 * derives the number from the text, and the getters read both back.
 */
#include "core/library_version.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "foundation/number_conversion.h"
#include "network/device_description.h"

namespace {

constexpr int kNoVersion = KVR::kUnsetInteger;

}  // namespace

namespace KVR {

std::string libraryVersion() { return deviceDescription()._libraryVersion; }

int libraryMajorVersion() { return deviceDescription()._libraryMajorVersion; }

int majorVersionOf(const std::string& version) {
  if (version.empty()) return kNoVersion;
  // Without a "." find returns npos, so substr takes the whole text.
  std::string leading = version.substr(0, version.find('.'));
  // atoi's reading, without its undefined overflow: strtoll saturates, and the value is clamped to int.
  long long value = std::strtoll(leading.c_str(), nullptr, 10);
  int major = static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  // strtoll also gives 0 when it finds no digits: "beta.2" is unset, while "0.9" is major version
  // 0.
  if (major == 0 && version[0] != '0') return kNoVersion;
  return major;
}

void setLibraryVersion(const std::string& version) {
  // Edits a copy and stores it whole, so the description's other fields are carried over.
  __KVRDeviceDescription description = deviceDescription();
  description._libraryVersion = version;
  description._libraryMajorVersion = majorVersionOf(version);
  setDeviceDescription(description);
}

}  // namespace KVR
