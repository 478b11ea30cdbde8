/*
 * Builds one configuration for each piece of JSON the base hands over and stores it by its level.
 * The three hooks share the read helper and differ in the identifiers they pass, with
 * kUnsetInteger for a level that does not apply.
 */
#include "content/json_to_configuration_converter.h"

#include "configuration/configuration.h"

namespace {

// The configuration reader's exceptions pass on to the base conversion, which reports the document.
std::shared_ptr<__KVRConfiguration> read(const JsonValue& value, int siteId, int buildingId) {
  return std::make_shared<__KVRConfiguration>(value, siteId, buildingId);
}

}  // namespace

bool __KVRJsonToConfigurationConverter::parseGlobalData(const JsonValue& data) {
  _globalConfiguration = read(data, KVR::kUnsetInteger, KVR::kUnsetInteger);
  return true;
}

bool __KVRJsonToConfigurationConverter::parseSiteData(const JsonValue& site, int siteId) {
  auto configuration = read(site, siteId, KVR::kUnsetInteger);
  // emplace leaves an existing entry alone. The repeated site has still been read by then, so an
  // exception from it fails the document.
  _siteConfigurations.emplace(siteId, std::move(configuration));
  return true;
}

bool __KVRJsonToConfigurationConverter::parseBuildingData(const JsonValue& data, int siteId, int buildingId) {
  auto configuration = read(data, siteId, buildingId);
  _buildingConfigurations.emplace(std::make_pair(siteId, buildingId), std::move(configuration));
  return true;
}
