// What the analytics manager asks of the managers it follows: the app state, the user's current
// location, the geofences the user is inside, and its registration as a listener of the geofence,
// app-state, path, point-of-interest and position managers. The core object provides it over those
// managers; the registration delivers their notifications to the manager's entry points on the
// manager's own queue (the navigation sessions it starts following included).
#pragma once

#include <memory>
#include <vector>

#include "geometry/calculated_location.h"

class __KVRAnalyticsManager;
class __KVRDispatchQueue;
class __KVRGeofence;

class __KVRAnalyticsSources {
 public:
  virtual ~__KVRAnalyticsSources() = default;

  // 2 foreground, 3 background; other values mean neither.
  virtual int getAppState() = 0;
  virtual __KVRCalculatedLocation getCurrentLocation() = 0;
  virtual std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() = 0;
  virtual void addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                           const std::shared_ptr<__KVRDispatchQueue>& queue) = 0;
  virtual void removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) = 0;
};
