// What the maintenance manager asks of the input and positioning side: the device's current location,
// and its registration as a listener of the location data supplier, whose decoded sightings then reach
// onLocationDataSupplierReceivedBeaconData on the manager's queue. The core object provides it over the
// location data supplier and the position manager.
#pragma once

#include <memory>

#include "geometry/location.h"

class __KVRDispatchQueue;
class __KVRMaintenanceManager;

class __KVRMaintenanceSources {
 public:
  virtual ~__KVRMaintenanceSources() = default;

  // The location part of the position manager's current location; an unset location without one.
  virtual __KVRLocation getCurrentLocation() = 0;
  virtual void addListener(const std::shared_ptr<__KVRMaintenanceManager>& manager,
                           const std::shared_ptr<__KVRDispatchQueue>& queue) = 0;
  virtual void removeListener(const std::shared_ptr<__KVRMaintenanceManager>& manager) = 0;
};
