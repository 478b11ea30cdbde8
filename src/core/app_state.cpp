/*
 * Converts performance modes to and from their names, by a table search in one direction and a
 * switch in the other.
 */
#include "core/app_state.h"

#include <cstring>

#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

struct NamedMode {
  const char* name;
  __KVRPerformanceMode mode;
};

// "Unknown" has its own row so that this text is accepted as a valid name, without the warning
// given for unrecognised ones.
const NamedMode kNamedModes[] = {
    {"HighPerformance", __KVRPerformanceMode::HighPerformance},
    {"BatterySaving", __KVRPerformanceMode::BatterySaving},
    {"Unknown", __KVRPerformanceMode::Unknown},
};

}  // namespace

__KVRPerformanceMode __KVRPerformanceModeFromString(const std::string& text) {
  for (const NamedMode& named : kNamedModes) {
    // The size check keeps a text with a zero byte inside from matching its prefix.
    if (text.size() == std::strlen(named.name) && __KVRStringHelper::equalsIgnoreCase(text.c_str(), named.name)) {
      return named.mode;
    }
  }
  KVR_LOG_WARNING("Trying to convert unknown performance mode from string `%s`", text.c_str());
  return __KVRPerformanceMode::Unknown;
}

namespace KVR {

// Returns string literals, so the pointer stays valid and is not to be freed.
const char* performanceModeName(__KVRPerformanceMode mode) {
  switch (mode) {
    case __KVRPerformanceMode::BatterySaving:
      return "BatterySaving";
    case __KVRPerformanceMode::HighPerformance:
      return "HighPerformance";
    default:
      return "Unknown";
  }
}

}  // namespace KVR
