// What the core object gives the managers of the components they follow: the app state through the
// app-state manager; the position manager's locations and calculated-location notifications to the
// point-of-interest, geofence, analytics and maintenance managers; the searches, navigation sessions,
// geofence events and entered geofences to the analytics manager; the decoded beacon sightings to the
// maintenance manager. Registrations forward notifications to the follower on the follower's queue. Any
// thread; the forwarders are kept under a mutex.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/app_state_source.h"
#include "geofence/geofence_position_source.h"
#include "poi/approximate_distance_source.h"
#include "poi/last_valid_location_source.h"
#include "services/analytics_sources.h"
#include "services/maintenance_sources.h"

class __KVRAppStateManager;
class __KVRGeofenceManager;
class __KVRLocationDataSupplier;
class __KVRPathManager;
class __KVRPoiManager;
class __KVRPositionManager;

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

// The path manager, held weakly, as the distance source of the point-of-interest manager's proximity
// order; -999999 once it is gone.
class __KVRPathDistanceRelay : public __KVRApproximateDistanceSource {
 public:
  explicit __KVRPathDistanceRelay(std::weak_ptr<__KVRPathManager> pathManager) : _pathManager(std::move(pathManager)) {}

  double getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const override;

 private:
  std::weak_ptr<__KVRPathManager> _pathManager;
};

// The position manager, held weakly, as the position source of the point-of-interest and geofence
// managers; without it the locations are unset and registrations are refused.
class __KVRPositionRelay : public __KVRLastValidLocationSource, public __KVRGeofencePositionSource {
 public:
  explicit __KVRPositionRelay(std::weak_ptr<__KVRPositionManager> positionManager)
      : _positionManager(std::move(positionManager)) {}

  __KVRCalculatedLocation getLastValidLocation() const override;
  Result addListener(std::shared_ptr<__KVRPositionManagerListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override;
  Result removeListener(std::shared_ptr<__KVRPositionManagerListener> listener) override;
  __KVRCalculatedLocation getCurrentLocation() const override;

 private:
  std::weak_ptr<__KVRPositionManager> _positionManager;
};

// The managers the analytics manager follows; each held weakly (a manager that is gone is skipped).
struct __KVRAnalyticsFollowedManagers {
  std::weak_ptr<__KVRPoiManager> poiManager;
  std::weak_ptr<__KVRPathManager> pathManager;
  std::weak_ptr<__KVRGeofenceManager> geofenceManager;
};

class __KVRCoreAnalyticsSources : public __KVRAnalyticsSources {
 public:
  __KVRCoreAnalyticsSources(std::shared_ptr<__KVRAppStateRelay> appState,
                            std::shared_ptr<__KVRPositionRelay> positions, __KVRAnalyticsFollowedManagers followed);
  ~__KVRCoreAnalyticsSources() override;

  int getAppState() override { return _appState->getAppState(); }
  __KVRCalculatedLocation getCurrentLocation() override { return _positions->getCurrentLocation(); }
  std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() override;
  // The app state, the calculated locations, the searches, the navigation sessions started towards a
  // point of interest (and their state changes) and the geofence events, all on the manager's queue.
  void addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                   const std::shared_ptr<__KVRDispatchQueue>& queue) override;
  void removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) override;

 private:
  class Forwarder;

  std::shared_ptr<__KVRAppStateRelay> _appState;
  std::shared_ptr<__KVRPositionRelay> _positions;
  __KVRAnalyticsFollowedManagers _followed;
  std::mutex _mutex;
  std::vector<std::shared_ptr<Forwarder>> _forwarders;
};

// The position manager's current location, and the location data supplier's decoded sightings
// forwarded to the maintenance manager on the manager's queue.
class __KVRCoreMaintenanceSources : public __KVRMaintenanceSources {
 public:
  __KVRCoreMaintenanceSources(std::shared_ptr<__KVRPositionRelay> positions,
                              std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier);
  ~__KVRCoreMaintenanceSources() override;

  __KVRLocation getCurrentLocation() override { return _positions->getCurrentLocation(); }
  void addListener(const std::shared_ptr<__KVRMaintenanceManager>& manager,
                   const std::shared_ptr<__KVRDispatchQueue>& queue) override;
  void removeListener(const std::shared_ptr<__KVRMaintenanceManager>& manager) override;

 private:
  class SightingForwarder;

  std::shared_ptr<__KVRPositionRelay> _positions;
  std::weak_ptr<__KVRLocationDataSupplier> _locationDataSupplier;
  std::mutex _mutex;
  std::vector<std::shared_ptr<SightingForwarder>> _forwarders;
};
