// What the app-state manager tells its listeners (the geofence, location sharing, analytics and
// position managers, the Java listener wrapper): the app state and the performance mode after either
// changed. Each call arrives on the queue the listener registered with, or on the global queue.
#pragma once

#include "core/app_state.h"

class __KVRAppStateManagerListener {
 public:
  virtual ~__KVRAppStateManagerListener() = default;

  virtual void onAppStateManagerChangeState(__KVRAppState appState, __KVRPerformanceMode performanceMode) = 0;
};
