// What the geofence manager tells its listeners (the analytics service, the Java listener wrappers),
// each as a task on the queue the listener registered with, or on the global queue.
#pragma once

#include "geofence_model/geofence_event.h"

class __KVRGeofenceManagerListener {
 public:
  // A geofence was entered or left; its location carries its site, building and level.
  virtual void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) = 0;
  // A new list of circles to watch was handed to the platform.
  virtual void onGeofenceManagerGeofencesUpdated() {}
  // The set of entered geofences changed.
  virtual void onGeofenceManagerGeofencesStateChanged() {}

  virtual ~__KVRGeofenceManagerListener() = default;
};
