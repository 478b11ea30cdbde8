// What geofencing needs of the data manager: the announcements that a data type was processed (the
// checker reloads on stored geofences) and the request to refresh the client-level content, which the
// data manager skips while that content is fresh. Held weakly; the core object hands in the data manager.
#pragma once

#include <memory>

#include "content/data_manager_listener.h"
#include "foundation/dispatch_queue.h"

class __KVRGeofenceContentSource {
 public:
  using Result = __KVRDataManagerAdvertiser::Result;

  virtual ~__KVRGeofenceContentSource() = default;

  virtual Result addListener(std::shared_ptr<__KVRDataManagerListener> listener,
                             std::shared_ptr<__KVRDispatchQueue> queue) = 0;
  virtual Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) = 0;
  // Posts a load of the global data and returns at once.
  virtual void loadGlobalData() = 0;
};
