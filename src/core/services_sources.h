// What the core object gives the analytics, location sharing and maintenance managers of the components
// they follow: the app state through the app-state manager, and, until positioning, geofencing and
// beacon input join the build, a default current location, no geofences inside and no sightings.
// Registrations forward the app-state manager's notifications to the follower on the follower's queue.
// Any thread; the forwarders are kept under a mutex.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "services/analytics_sources.h"
#include "services/app_state_source.h"
#include "services/maintenance_sources.h"

class __KVRAppStateManager;

class __KVRAppStateRelay : public __KVRAppStateSource {
 public:
  explicit __KVRAppStateRelay(std::shared_ptr<__KVRAppStateManager> appStateManager);
  ~__KVRAppStateRelay() override;

  int getAppState() override;
  void addListener(const std::shared_ptr<__KVRAppStateFollower>& follower,
                   const std::shared_ptr<__KVRDispatchQueue>& queue) override;
  void removeListener(const std::shared_ptr<__KVRAppStateFollower>& follower) override;

 private:
  class Forwarder;

  std::shared_ptr<__KVRAppStateManager> _appStateManager;
  std::mutex _mutex;
  std::vector<std::shared_ptr<Forwarder>> _forwarders;
};

class __KVRCoreAnalyticsSources : public __KVRAnalyticsSources {
 public:
  explicit __KVRCoreAnalyticsSources(std::shared_ptr<__KVRAppStateRelay> appState) : _appState(std::move(appState)) {}

  int getAppState() override { return _appState->getAppState(); }
  __KVRCalculatedLocation getCurrentLocation() override { return __KVRCalculatedLocation(); }
  std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() override { return {}; }
  void addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                   const std::shared_ptr<__KVRDispatchQueue>& queue) override;
  void removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) override;

 private:
  std::shared_ptr<__KVRAppStateRelay> _appState;
};

class __KVRCoreMaintenanceSources : public __KVRMaintenanceSources {
 public:
  __KVRLocation getCurrentLocation() override { return __KVRLocation(); }
  void addListener(const std::shared_ptr<__KVRMaintenanceManager>&, const std::shared_ptr<__KVRDispatchQueue>&) override {}
  void removeListener(const std::shared_ptr<__KVRMaintenanceManager>&) override {}
};
