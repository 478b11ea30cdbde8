/*
 * Converts between degrees and local metres by way of earth-centred coordinates. Both directions
 * take the sines and cosines of the reference, place it on the ellipsoid and use the same east and
 * north axes there, so one undoes the other's rotation. Unusable input gives an unset point
 * instead of an exception, so callers have to check the result.
 */
#include "geometry/conversion_helper.h"

#include <cmath>

#include "foundation/log.h"
#include "geometry/wgs84.h"

namespace {

namespace wgs84 = KVR::wgs84;

struct EarthCentred {
  double x, y, z;  // metres
};

struct Angles {
  double sinLat, cosLat, sinLon, cosLon;
};

Angles anglesOf(const __KVRGeoPoint& point) {
  const double lat = wgs84::toRadians(point._lat);
  const double lon = wgs84::toRadians(point._lon);
  return {std::sin(lat), std::cos(lat), std::sin(lon), std::cos(lon)};
}

// On the equator the root is 1 and the distance from the centre is the semi-major axis; at a pole
// the z value comes out as the semi-minor axis.
EarthCentred earthCentred(const Angles& angles) {
  const double primeVertical =
      wgs84::kSemiMajorAxis / std::sqrt(1.0 - wgs84::kEccentricitySquared * angles.sinLat * angles.sinLat);
  return {primeVertical * angles.cosLat * angles.cosLon, primeVertical * angles.cosLat * angles.sinLon,
          primeVertical * wgs84::kOneMinusEccentricitySquared * angles.sinLat};
}

}  // namespace

__KVRPoint __KVRConversionHelper::toInternalCoordinates(const __KVRGeoPoint& point,
                                                        const __KVRGeoPoint& reference) {
  // The reference is checked first, so when both inputs are invalid only its warning is logged.
  if (!reference.isValid()) {
    KVR_LOG_WARNING("Conversion reference is invalid, will return invalid coordinates");
    return __KVRPoint::invalid();
  }
  if (!point.isValid()) {
    KVR_LOG_VERBOSE("Input geo-point is invalid, will return invalid coordinates");
    return __KVRPoint::invalid();
  }
  const Angles origin = anglesOf(reference);
  const EarthCentred p = earthCentred(anglesOf(point));
  const EarthCentred o = earthCentred(origin);
  const double dx = p.x - o.x;
  const double dy = p.y - o.y;
  const double dz = p.z - o.z;
  // Projects the difference onto the unit vectors east and north at the reference. For a reference
  // at latitude 0, longitude 0 this leaves east = dy and north = dz, while dx, the up part, is
  // dropped.
  const double east = -origin.sinLon * dx + origin.cosLon * dy;
  const double north =
      -origin.sinLat * origin.cosLon * dx - origin.sinLat * origin.sinLon * dy + origin.cosLat * dz;
  return __KVRPoint{east, north};
}

__KVRGeoPoint __KVRConversionHelper::toExternalCoordinates(const __KVRPoint& point,
                                                           const __KVRGeoPoint& reference) {
  if (!reference.isValid()) {
    KVR_LOG_WARNING("Conversion reference is invalid, will return invalid coordinates");
    return __KVRGeoPoint();
  }
  // One coordinate at the marker is enough to reject the point. (0, 0) is an ordinary point and
  // gives back the reference.
  if (point.x == KVR::kUnsetCoordinate || point.y == KVR::kUnsetCoordinate) {
    KVR_LOG_VERBOSE("Input point is invalid, will return invalid coordinates");
    return __KVRGeoPoint();
  }
  const Angles origin = anglesOf(reference);
  const EarthCentred o = earthCentred(origin);
  const double east = point.x;
  const double north = point.y;
  // Walks from the reference along the same two axes. The result lies on the tangent plane,
  // slightly above the ellipsoid when away from the reference, so the latitude needs the
  // ellipsoidal formula below.
  const double x = o.x - origin.sinLon * east - origin.sinLat * origin.cosLon * north;
  const double y = o.y + origin.cosLon * east - origin.sinLat * origin.sinLon * north;
  const double z = o.z + origin.cosLat * north;

  const double p = std::sqrt(x * x + y * y);
  const double theta = std::atan2(wgs84::kSemiMajorAxis * z, wgs84::kSemiMinorAxis * p);
  const double sinTheta = std::sin(theta);
  const double cosTheta = std::cos(theta);
  const double lat = std::atan2(z + wgs84::kBowringNumerator * sinTheta * sinTheta * sinTheta,
                                p - wgs84::kBowringDenominator * cosTheta * cosTheta * cosTheta);
  // The result wraps at the date line: about 1 km east of longitude 179.999 on the equator gives
  // roughly -179.992.
  const double lon = std::atan2(y, x);
  return __KVRGeoPoint(wgs84::toDegrees(lat), wgs84::toDegrees(lon));
}

__KVRCalculatedLocation __KVRConversionHelper::toCalculatedLocation(const __KVRRawPosition& rawPosition,
                                                                    __KVRLocationType type, __KVRLocationState state,
                                                                    int siteId, int buildingId,
                                                                    const __KVRGeoPoint& reference) {
  // When the conversion fails, the result still carries the level, site, building and accuracy,
  // with an unset point.
  const __KVRLocation location(toExternalCoordinates(rawPosition.getPoint(), reference), rawPosition._levelIndex,
                               siteId, buildingId);
  return __KVRCalculatedLocation(location, type, state, rawPosition._accuracy, KVR::kUnsetCoordinate,
                                 KVR::kUnsetCoordinate, __KVRHeadingAccuracyClass::Low);
}
