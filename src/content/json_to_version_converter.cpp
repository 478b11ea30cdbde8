/*
 * Sorts the values of a versions document into one record per site in _versions. Global data and
 * site objects share one reader, parseDataWithSiteId, in which the unset site identifier switches
 * on the client-level keys. Building data goes whole to __KVRBuildingVersions and is filed in the
 * record of its site.
 */
#include "content/json_to_version_converter.h"

#include "foundation/json_helper.h"
#include "foundation/log.h"

namespace {

struct GlobalVersionKey {
  const char* key;
  __KVRDataType type;
};

// Three names lead to Geofence, so if a document holds several of them, the last one read sets the
// version.
constexpr GlobalVersionKey kGlobalVersionKeys[] = {
    {"configuration", __KVRDataType::Configuration}, {"beacon", __KVRDataType::Beacons},
    {"site", __KVRDataType::Sites},                  {"outdoorGeofence", __KVRDataType::Geofence},
    {"geofence", __KVRDataType::Geofence},           {"globalGeofence", __KVRDataType::Geofence},
    {"featureType", __KVRDataType::FeatureType},     {"codec", __KVRDataType::Codec},
};

// Null stands for an unknown key, which the caller skips.
const GlobalVersionKey* findGlobalVersionKey(const char* key) {
  for (const GlobalVersionKey& candidate : kGlobalVersionKeys) {
    if (__KVRJsonBaseConverter::keyMatches(key, candidate.key)) return &candidate;
  }
  return nullptr;
}

}  // namespace

bool __KVRJsonToVersionConverter::parseDataWithSiteId(const JsonValue& data, int siteId) {
  if (data.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid version json format, 'data' is not a json object");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* member = data.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "cdnUrl")) {
      if (member->value.type != JsonValueType::String) {
        KVR_LOG_WARNING("Invalid version json format, '%s' is not a string", "cdnUrl");
        throw __KVRJsonDataError();
      }
      // The record is created on first use; a site object without "cdnUrl" adds none here.
      _versions[siteId]._cdnUrl = member->value.text();
      continue;
    }
    // Inside site 12 a "beacon" member is skipped; in the global data it sets the Beacons version
    // of the record -999999.
    if (siteId != KVR::kUnsetInteger) continue;
    if (const GlobalVersionKey* global = findGlobalVersionKey(member->key)) {
      const int version = __KVRJsonHelper::intFromJsonValue(member->value);
      _versions[KVR::kUnsetInteger]._globalVersions[global->type] = version;
    }
  }
  return true;
}

bool __KVRJsonToVersionConverter::parseGlobalData(const JsonValue& data) {
  parseDataWithSiteId(data, KVR::kUnsetInteger);
  return true;
}

bool __KVRJsonToVersionConverter::parseSiteData(const JsonValue& site, int siteId) {
  parseDataWithSiteId(site, siteId);
  return true;
}

bool __KVRJsonToVersionConverter::parseBuildingData(const JsonValue& data, int siteId, int buildingId) {
  __KVRDataTypeVersions& record = _versions[siteId];
  record._siteId = siteId;
  // Later data for the same building replaces the earlier entry.
  record._buildingVersions[buildingId] = __KVRBuildingVersions(data, siteId, buildingId);
  return true;
}
