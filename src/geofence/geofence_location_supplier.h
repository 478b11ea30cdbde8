// What the geofence manager needs of the location data supplier: the platform's geofence events, the
// news that a platform side was installed, and the hand-over of the circles the platform should watch.
// Held weakly; the core object adapts the location data supplier to it. Registering the first listener
// starts the supplier, removing the last one stops it.
#pragma once

#include <memory>
#include <vector>

#include "foundation/advertiser.h"
#include "input_model/geofence_service_event.h"

class __KVRGeofenceServiceEventListener {
 public:
  virtual ~__KVRGeofenceServiceEventListener() = default;

  virtual void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) {}
  // A platform side was installed: a list it could not take before can be handed over now.
  virtual void onLocationDataSupplierInstalledPlatformSide() {}
};

class __KVRGeofenceLocationSupplier {
 public:
  using Result = __KVRAdvertiser<__KVRGeofenceServiceEventListener>::Result;

  virtual ~__KVRGeofenceLocationSupplier() = default;

  virtual Result addListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener,
                             std::shared_ptr<__KVRDispatchQueue> queue) = 0;
  virtual Result removeListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener) = 0;
  // Whether a live platform side took the list; false when there is none.
  virtual bool registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) = 0;
};
