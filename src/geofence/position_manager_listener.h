// What the position manager tells its listeners that geofencing uses: each calculated location, as a
// task on the queue the listener registered with. The position manager's other notifications are
// declared with it.
#pragma once

#include "geometry/calculated_location.h"

class __KVRPositionManagerListener {
 public:
  virtual ~__KVRPositionManagerListener() = default;

  virtual void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {}
};
