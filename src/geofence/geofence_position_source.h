// What the geofence manager needs of the position manager: registering the checker for calculated
// locations and the current calculated location at start. Held weakly; the core object adapts the
// position manager to it.
#pragma once

#include <memory>

#include "foundation/advertiser.h"
#include "positioning/position_manager_listener.h"

class __KVRGeofencePositionSource {
 public:
  using Result = __KVRAdvertiser<__KVRPositionManagerListener>::Result;

  virtual ~__KVRGeofencePositionSource() = default;

  virtual Result addListener(std::shared_ptr<__KVRPositionManagerListener> listener,
                             std::shared_ptr<__KVRDispatchQueue> queue) = 0;
  virtual Result removeListener(std::shared_ptr<__KVRPositionManagerListener> listener) = 0;
  virtual __KVRCalculatedLocation getCurrentLocation() const = 0;
};
