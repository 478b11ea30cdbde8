/*
 * Holds one building's version number per data type, filled from JSON or from the binary record.
 * The JSON constructor looks up each member name in a fixed table and passes the hits to
 * parseTypeVersion, which writes into the type map. A malformed single version costs only that
 * type, while input that is not an object fails the construction as a whole.
 */
#include "content/building_versions.h"

#include <sstream>
#include <utility>
#include <vector>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "foundation/text_form.h"

namespace {

// Built once, on first use, and only read afterwards.
const std::unordered_map<std::string, __KVRDataType>& buildingVersionKeys() {
  // Five names share the Geofence type and so one slot in the version map. If several are present,
  // the last in document order stays: {"geofence": 3, "levelGeofence": 5} gives Geofence 5.
  static const std::unordered_map<std::string, __KVRDataType> keys = {
      {"poi", __KVRDataType::Poi},
      {"graph", __KVRDataType::Graph},
      {"obstacle", __KVRDataType::Obstacles},
      {"geofence", __KVRDataType::Geofence},
      {"indoorGeofence", __KVRDataType::Geofence},
      {"outdoorGeofence", __KVRDataType::Geofence},
      {"globalGeofence", __KVRDataType::Geofence},
      {"levelGeofence", __KVRDataType::Geofence},
  };
  return keys;
}

}  // namespace

__KVRBuildingVersions::__KVRBuildingVersions(const JsonValue& data, int siteId, int buildingId)
    : _siteId(siteId), _buildingId(buildingId) {
  if (data.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Version JSON is not a object, cannot parse");
    throw __KVRJsonDataError();
  }
  const auto& keys = buildingVersionKeys();
  for (const JsonEntry* member = data.firstEntry(); member != nullptr; member = member->next) {
    auto found = keys.find(__KVRStringHelper::trim(member->key));
    // Names outside the table are passed over without a log line.
    if (found != keys.end()) parseTypeVersion(found->second, member->value);
  }
}

void __KVRBuildingVersions::parseTypeVersion(__KVRDataType type, const JsonValue& value) {
  // The return comes before the map is touched, so a version set earlier for this type stays in
  // place.
  if (value.type != JsonValueType::Number) {
    KVR_LOG_WARNING("%s version is not a number", KVR::toString(type));
    return;
  }
  _typeVersions[type] = KVR::checkedIntegerFromDouble<int>(value.number);
}

bool __KVRBuildingVersions::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  // One chain serves both directions, so members are read in the order they were written. It stops
  // at the first step that fails, and a failed read leaves the later members as they were.
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBuildingVersions", 7);
  return record.stamp() && record.member("_siteId", _siteId) && record.member("_buildingId", _buildingId) &&
         record.member("_typeVersions", _typeVersions);
}

std::string __KVRBuildingVersions::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBuildingVersions");
  KVR::toStringField(_siteId, stream, "_siteId", true);
  KVR::toStringField(_buildingId, stream, "_buildingId", true);
  KVR::toStringField(KVR::toString(_typeVersions), stream, "_typeVersions", false);
  stream << "}";
  return stream.str();
}

namespace KVR {

std::string toString(const std::unordered_map<__KVRDataType, int>& versions) {
  std::ostringstream stream;
  stream << "{";
  // Empty for the first entry only, which gives "{Poi: 5, Graph: 6}", or "{}" for an empty map.
  const char* separator = "";
  for (const auto& [type, version] : versions) {
    stream << separator << toString(type) << ": " << version;
    separator = ", ";
  }
  stream << "}";
  return stream.str();
}

}  // namespace KVR
