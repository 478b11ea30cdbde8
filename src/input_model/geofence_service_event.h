// __KVRGeofenceServiceEvent: one transition reported by the platform's geofencing service, and the form
// in which the core asks the platform to watch a geofence. A plain value.
#pragma once

#include <cstdint>

#include "foundation/uuid.h"
#include "geometry/geo_circle.h"

struct __KVRGeofenceServiceEvent {
  __KVRUuid _identifier;   // the geofence's identifier
  __KVRGeoCircle _circle;  // centre in degrees, radius in metres
  int32_t _type = 0;       // 0 enter; any other value counts as exit
  int64_t _time = 0;       // whole seconds since the epoch, not microseconds
};
