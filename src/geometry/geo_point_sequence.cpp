#include "geometry/geo_point_sequence.h"

#include <nlohmann/json.hpp>

#include "geometry/geometric_algorithms.h"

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
