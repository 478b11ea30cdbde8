// __KVRGeofenceEvent: one Enter or Exit of a geofence, made by the geofence's state update and handed by
// the checker and the manager to their listeners. A plain value: it shares the geofence object but
// carries its own kind and time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "network/geofence_event_type.h"

class __KVRGeofence;

class __KVRGeofenceEvent {
 public:
  __KVRGeofenceEvent() = default;
  __KVRGeofenceEvent(std::shared_ptr<__KVRGeofence> of, __KVRGeofenceEventType kind, int64_t timestamp)
      : geofence(std::move(of)), type(kind), _timestamp(timestamp) {}

  // {__KVRGeofenceEvent: geofence=<geofence text or null>, type=Enter|Exit|N/A, timestamp=...}
  std::string toString() const;

  std::shared_ptr<__KVRGeofence> geofence;
  __KVRGeofenceEventType type = __KVRGeofenceEventType::Enter;
  // Whole seconds since the epoch: the time given to the update that produced the event.
  int64_t _timestamp = 0;
};
