// Small measures the geofence checker takes of geofences and locations.
#pragma once

#include <cstdint>

#include "geometry/geo_circle.h"

class __KVRGeofence;

namespace KVR {

// The enclosing circle of the geofence's geometry; the unset circle without a geometry.
__KVRGeoCircle geofenceEnclosingCircle(const __KVRGeofence& geofence);
// The geodesic distance in metres.
double geofenceDistance(const __KVRGeoPoint& a, const __KVRGeoPoint& b);
// The library's clock in whole seconds since the epoch.
int64_t geofenceNowSeconds();
// A time of 0 or less is one that was not given: now.
int64_t geofenceSecondsOrNow(int64_t seconds);

}  // namespace KVR
