#include "geometry/geo_circle.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/geometric_algorithms.h"
#include "geometry/wgs84.h"

namespace {

// The circle accepts only the object form; the centre is then read by the point's rules.
const JsonValue& circleObject(const JsonValue& value) {
  if (value.type != JsonValueType::Object) {
    KVR_LOG_ERROR("Not a JSON object, cannot parse");
    throw __KVRJsonDataError();
  }
  return value;
}

}  // namespace

__KVRGeoCircle::__KVRGeoCircle(const JsonValue& value) : __KVRGeoPoint(circleObject(value)) {
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    if (KVR::isGeoJsonKey(entry->key, "radius"))
      __KVRJsonHelper::parseDouble(entry->value, _radius, "radius");
  }
}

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
  const double distance =
      __KVRGeometricAlgorithms::vincentyInverse(_lat, _lon, point._lat, point._lon).distance;
  return distance <= _radius;  // false for a NaN distance
}

std::string __KVRGeoCircle::toString() const {
  return "GeoCircle { radius: " + std::to_string(_radius) + ", center: " + KVR::toCompactJson(toJson()) +
         " }";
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
