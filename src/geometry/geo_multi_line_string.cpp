#include "geometry/geo_multi_line_string.h"

#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"

__KVRGeoMultiLineString::__KVRGeoMultiLineString(const JsonValue& value) {
  readGeoJson(value,
              {"MultiLineString", "coordinates", "Cannot parse point, possibly wrong coordinates hierarchy"},
              [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __KVRGeoMultiLineString::parseCoordinates(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse coordinates");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    _lineStrings.emplace_back(entry->value);
  }
}

__KVRGeoCircle __KVRGeoMultiLineString::getEnclosingCircle() const {
  return _enclosingCircle.get(
      [this] { return __KVRGeometricAlgorithms::calculateEnclosingCircle(allPoints()); });
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoMultiLineString::getBoundingBox() const {
  return __KVRGeometricAlgorithms::calculateBoundingBox(allPoints());
}

bool __KVRGeoMultiLineString::isInside(const __KVRGeoPoint&) const { return false; }

std::string __KVRGeoMultiLineString::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeoMultiLineString::toJson() const {
  nlohmann::json coordinates = nlohmann::json::array();
  for (const __KVRGeoLineString& lineString : _lineStrings) coordinates.push_back(lineString);
  return nlohmann::json{{"type", "MultiLineString"}, {"coordinates", coordinates}};
}

bool __KVRGeoMultiLineString::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoMultiLineString", 1);
  return record.stamp() && record.member("_lineStrings", _lineStrings);
}

bool __KVRGeoMultiLineString::isEqual(const __KVRGeoMultiLineString& other) const {
  if (_lineStrings.size() != other._lineStrings.size()) return false;
  for (size_t index = 0; index < _lineStrings.size(); ++index) {
    if (!_lineStrings[index].isEqual(other._lineStrings[index])) return false;
  }
  return true;
}

std::vector<__KVRGeoPoint> __KVRGeoMultiLineString::allPoints() const {
  std::vector<__KVRGeoPoint> points;
  for (const __KVRGeoLineString& lineString : _lineStrings) {
    points.insert(points.end(), lineString.getPoints().begin(), lineString.getPoints().end());
  }
  return points;
}
