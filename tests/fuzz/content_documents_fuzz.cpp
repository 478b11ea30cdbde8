// Reads arbitrary bytes as a sites document and as a versions document, as downloaded content is read,
// then checks that what was accepted keeps its shape and that its stored forms read back equal.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/json_to_sites_converter.h"
#include "content/json_to_version_converter.h"
#include "foundation/log.h"
#include "foundation/serialized_string.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkSites(const std::string& text) {
  __KVRJsonToSitesConverter converter;
  if (!converter.convertJson(text, -999999)) return;
  std::vector<std::shared_ptr<__KVRSite>> sites;
  for (const auto& [id, site] : converter._sites) {
    check(site && site->_internalIdentifier == id && !site->_title.empty());
    for (const auto& building : site->_buildings) {
      check(building && !building->_title.empty() && building->_site.lock() == site);
      for (const auto& level : building->_levels) check(level && level->_index != -999999);
    }
    sites.push_back(site);
  }
  // Compared by their bytes: a coordinate that overflows to infinity is never equal to itself.
  const std::string bytes = KVR::serializeToString(sites);
  std::vector<std::shared_ptr<__KVRSite>> read;
  check(KVR::deserializeFromString(bytes, read));
  check(read.size() == sites.size() && KVR::serializeToString(read) == bytes);
}

void checkVersions(const std::string& text) {
  __KVRJsonToVersionConverter converter;
  if (!converter.convertJson(text, 42)) return;
  for (const auto& [siteId, versions] : converter._versions) {
    __KVRDataTypeVersions read;
    check(KVR::deserializeFromString(KVR::serializeToString(versions), read));
    check(read._siteId == versions._siteId && read._cdnUrl == versions._cdnUrl &&
          read._globalVersions == versions._globalVersions &&
          read._buildingVersions.size() == versions._buildingVersions.size());
    check(!versions.toString().empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KVR::loggerLevel.store(6);  // the converters log every dropped object; keep the run fast
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkSites(text);
  checkVersions(text);
  return 0;
}
