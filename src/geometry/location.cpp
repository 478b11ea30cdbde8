/*
 * Resolves, stores, prints, compares and exports a location. The point and the three identifiers
 * are its value and feed every one of these operations, while resolving only refreshes the cached
 * objects looked up from them.
 */
#include "geometry/location.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/text_form.h"

__KVRLocationAware::~__KVRLocationAware() = default;

// Works upwards from the level, so each step can use the object found before it. An identifier
// serves only when the object below is empty: a level whose parent lookup gives nothing leaves
// _building empty, and the site then comes from _siteId.
void __KVRLocation::resolveSiteBuildingLevel(const __KVRSiteBuildingLookup& manager) {
  _level = manager.getLevel(_buildingId, _levelIndex);
  _building = _level ? manager.getParentBuilding(*_level) : manager.getBuilding(_buildingId);
  _site = _building ? manager.getParentSite(*_building) : manager.getSite(_siteId);
}

bool __KVRLocation::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRLocation", 2);
  return record.stamp() && record.member("_geoPoint", _geoPoint) &&
         record.member("_levelIndex", _levelIndex) && record.member("_siteId", _siteId) &&
         record.member("_buildingId", _buildingId);
}

std::string __KVRLocation::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRLocation");
  KVR::toStringField(_geoPoint.toString(), stream, "geoPoint", true);
  KVR::toStringField(_levelIndex, stream, "levelIndex", true);
  KVR::toStringField(_siteId, stream, "siteId", true);
  KVR::toStringField(_buildingId, stream, "buildingId", false);
  stream << "}";
  return stream.str();
}

bool __KVRLocation::isValid() const {
  return isGeoValid() && _levelIndex != KVR::kUnsetInteger && _siteId != KVR::kUnsetInteger &&
         _buildingId != KVR::kUnsetInteger;
}

bool __KVRLocation::isEqual(const __KVRLocation& a, const __KVRLocation& b) {
  return __KVRGeoPoint::isEqual(a._geoPoint, b._geoPoint) && a._levelIndex == b._levelIndex &&
         a._siteId == b._siteId && a._buildingId == b._buildingId;
}

void to_json(nlohmann::json& json, const __KVRLocation& location) {
  // The caller's json stays exactly as it was passed in.
  if (!location.isGeoValid()) return;
  json["geometry"]["type"] = "Point";
  json["geometry"]["coordinates"] = location._geoPoint;
  // All or nothing: site 7 and building 3 with an unset level export the geometry alone. Level 0
  // counts as set.
  if (location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger &&
      location._levelIndex != KVR::kUnsetInteger) {
    json["properties"]["sid"] = location._siteId;
    json["properties"]["bid"] = location._buildingId;
    json["properties"]["lvl"] = location._levelIndex;
  }
}
