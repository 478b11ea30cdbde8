// __KVRNativeLocationDataSupplier: the platform side of location input, provided by the Java layer:
// it starts and stops beacon scanning and location updates, reports the service state and watches the
// geofences the core hands over. The location data supplier holds it weakly and calls it from any
// thread.
#pragma once

#include <vector>

#include "input_model/geofence_service_event.h"
#include "input_model/positioning_service_state.h"

class __KVRNativeLocationDataSupplier {
 public:
  virtual ~__KVRNativeLocationDataSupplier() = default;

  virtual void start() = 0;
  virtual void stop() = 0;
  virtual __KVRPositioningServiceState getState() = 0;
  // From now on the platform watches exactly these regions.
  virtual void registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) = 0;
  // Does nothing on this platform.
  virtual void platformCommand() = 0;
  // False on this platform.
  virtual bool platformQuery() = 0;
};
