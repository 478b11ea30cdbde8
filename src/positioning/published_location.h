// __KVRPublishedLocation: a calculated location that the position manager's queue
// ("PositionManagerQueue") writes and any thread reads, through the manager's getters that the core
// object and the bridge call. Its own mutex guards it, so that no reader sees half a location and no
// writer has to remember a lock.
#pragma once

#include <mutex>

#include "geometry/calculated_location.h"

class __KVRPublishedLocation {
 public:
  // Any thread: a copy.
  __KVRCalculatedLocation get() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _location;
  }
  // Any thread; the manager writes from its queue only.
  void set(const __KVRCalculatedLocation& location) {
    std::lock_guard<std::mutex> lock(_mutex);
    _location = location;
  }

 private:
  mutable std::mutex _mutex;
  __KVRCalculatedLocation _location;
};
