#include "geometry/geo_multi_polygon.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"

__KVRGeoMultiPolygon::__KVRGeoMultiPolygon(const JsonValue& value) {
  readGeoJson(
      value,
      {"MultiPolygon", "coordinates", "Cannot parse multi-polygon, possibly wrong coordinates hierarchy"},
      [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __KVRGeoMultiPolygon::parseCoordinates(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse multi-polygon coordinates");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    _polygons.emplace_back(entry->value);
  }
}

__KVRGeoCircle __KVRGeoMultiPolygon::getEnclosingCircle() const {
  return _enclosingCircle.get(
      [this] { return __KVRGeometricAlgorithms::calculateEnclosingCircle(allOuterPoints()); });
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoMultiPolygon::getBoundingBox() const {
  return __KVRGeometricAlgorithms::calculateBoundingBox(allOuterPoints());
}

bool __KVRGeoMultiPolygon::isInside(const __KVRGeoPoint& point) const {
  return std::any_of(_polygons.begin(), _polygons.end(),
                     [&point](const __KVRGeoPolygon& polygon) { return polygon.isInside(point); });
}

bool __KVRGeoMultiPolygon::isInside(const __KVRGeoPoint& point, double tolerance) const {
  // Level geofences ask with 0 and mean the polygons themselves, holes included.
  if (tolerance == 0.0) return isInside(point);
  return __KVRGeometry::isInside(point, tolerance);
}

std::string __KVRGeoMultiPolygon::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeoMultiPolygon::toJson() const {
  nlohmann::json coordinates = nlohmann::json::array();
  for (const __KVRGeoPolygon& polygon : _polygons) coordinates.push_back(polygon);
  return nlohmann::json{{"type", "MultiPolygon"}, {"coordinates", coordinates}};
}

bool __KVRGeoMultiPolygon::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoMultiPolygon", 1);
  return record.stamp() && record.member("_polygons", _polygons);
}

bool __KVRGeoMultiPolygon::isEqual(const __KVRGeoMultiPolygon& other) const {
  if (_polygons.size() != other._polygons.size()) return false;
  for (size_t index = 0; index < _polygons.size(); ++index) {
    if (!_polygons[index].isEqual(other._polygons[index])) return false;
  }
  return true;
}

std::vector<__KVRGeoPoint> __KVRGeoMultiPolygon::allOuterPoints() const {
  std::vector<__KVRGeoPoint> points;
  for (const __KVRGeoPolygon& polygon : _polygons) {
    points.insert(points.end(), polygon.getOuterPolygon().begin(), polygon.getOuterPolygon().end());
  }
  return points;
}
