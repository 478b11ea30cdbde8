#include "geometry/geo_circle.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "geometry/geometric_algorithms.h"
#include "geometry/wgs84.h"

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoCircle::getBoundingBox() const {
  const double sphereRadius = KVR::wgs84::kSemiMajorAxis;
  const double latitudeOffset = KVR::wgs84::toDegrees(_radius / sphereRadius);
  const double longitudeOffset =
      KVR::wgs84::toDegrees(_radius / (sphereRadius * std::cos(KVR::wgs84::toRadians(_lat))));
  return {__KVRGeoPoint(_lat + latitudeOffset, _lon + longitudeOffset),
          __KVRGeoPoint(_lat - latitudeOffset, _lon - longitudeOffset)};
}

bool __KVRGeoCircle::isInside(const __KVRGeoPoint& point) const {
  if (!isValid()) return false;
  const double distance = __KVRGeometricAlgorithms::vincentyInverse(_lat, _lon, point._lat, point._lon).distance;
  return distance <= _radius;  // false for a NaN distance
}

std::string __KVRGeoCircle::toString() const {
  return "GeoCircle { radius: " + std::to_string(_radius) + ", center: " + KVR::toCompactJson(toJson()) + " }";
}

bool __KVRGeoCircle::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoCircle", 1);
  if (!record.stamp()) return false;
  // The radius follows the centre whatever the centre's outcome, so the log lines are those of the
  // field that meets a failed stream; a centre that failed (a wrong stamp on a good stream) still
  // fails the circle.
  const bool centre = __KVRGeoPoint::serialization(operation, stream);
  return record.member("_radius", _radius) && centre;
}

bool __KVRGeoCircle::isValid() const { return __KVRGeoPoint::isValid() && _radius >= 0.0; }

bool __KVRGeoCircle::isEqual(const __KVRGeoCircle& a, const __KVRGeoCircle& b) {
  return __KVRGeoPoint::isEqual(a, b) && a._radius == b._radius;
}
