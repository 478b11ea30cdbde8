// Lends the location data supplier to geofencing in the shape geofencing codes against: the platform's
// geofence events and the news of an installed platform side reach a registered listener on its queue,
// and the circles to watch go to the platform side. Owned by the core object; the geofence manager
// holds it weakly, it holds the supplier weakly and each registered listener weakly. Any thread; the
// forwarders are kept under a mutex.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "geofence/geofence_location_supplier.h"

class __KVRLocationDataSupplier;

class __KVRGeofenceInputLink : public __KVRGeofenceLocationSupplier {
 public:
  explicit __KVRGeofenceInputLink(std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier);
  ~__KVRGeofenceInputLink() override;

  // Refused, as by the supplier itself, when the listener is registered already or the supplier is gone.
  Result addListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override;
  Result removeListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener) override;
  bool registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) override;

 private:
  class Forwarder;

  std::weak_ptr<__KVRLocationDataSupplier> _locationDataSupplier;
  std::mutex _mutex;
  std::vector<std::shared_ptr<Forwarder>> _forwarders;
};
