/*
 * Turns geofences, points and clock readings into the circles, metres and whole seconds that the
 * checks compare; nothing here keeps state.
 */
#include "geofence/geofence_geometry.h"

#include "foundation/time.h"
#include "geofence_model/geofence.h"
#include "geometry/geometric_algorithms.h"
#include "geometry/geometry.h"

namespace KVR {

__KVRGeoCircle geofenceEnclosingCircle(const __KVRGeofence& geofence) {
  const auto& geometry = geofence.getGeometry();
  return geometry ? geometry->getEnclosingCircle() : __KVRGeoCircle::unset();
}

double geofenceDistance(const __KVRGeoPoint& a, const __KVRGeoPoint& b) {
  return __KVRGeometricAlgorithms::vincentyInverse(a._lat, a._lon, b._lat, b._lon).distance;
}

// The integer division drops the fraction: 1,999,999 microseconds give 1 second.
int64_t geofenceNowSeconds() { return __KVRTime::microseconds(__KVRTime::now()) / 1000000; }

// A given 1700 comes back as 1700, while 0 or -5 gives the clock's time.
int64_t geofenceSecondsOrNow(int64_t seconds) { return seconds > 0 ? seconds : geofenceNowSeconds(); }

}  // namespace KVR
