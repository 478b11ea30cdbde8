#include "geometry/geo_point_sequence.h"

#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"

__KVRGeoPointSequence::__KVRGeoPointSequence(const JsonValue& value, const char* kindName) {
  readGeoJson(value, {kindName, "coordinates", "Cannot parse point, possibly wrong coordinates hierarchy"},
              [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __KVRGeoPointSequence::parseCoordinates(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse coordinates");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    _points.emplace_back(entry->value);
  }
}

__KVRGeoCircle __KVRGeoPointSequence::getEnclosingCircle() const {
  return _enclosingCircle.get([this] { return __KVRGeometricAlgorithms::calculateEnclosingCircle(_points); });
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoPointSequence::getBoundingBox() const {
  return __KVRGeometricAlgorithms::calculateBoundingBox(_points);
}

bool __KVRGeoPointSequence::isInside(const __KVRGeoPoint&) const { return false; }

std::string __KVRGeoPointSequence::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeoPointSequence::toJsonAs(const char* kindName) const {
  return nlohmann::json{{"type", kindName}, {"coordinates", _points}};
}
