/*
 * Connects managers to the components they follow through small forwarder objects. Registering
 * wraps the follower in a forwarder, lists it under the mutex and then adds it as a listener to
 * the followed component; a notification locks the forwarder's weak reference and calls the
 * follower, or is dropped if the follower is gone. Removing takes the follower's forwarders out of
 * the list and unregisters them. The position and distance relays keep no list: they pass calls
 * straight to a weakly held manager and return a fallback value without it.
 */
#include "core/services_sources.h"

#include <algorithm>

#include "core/app_state_manager.h"
#include "foundation/number_conversion.h"
#include "geofence/geofence_manager.h"
#include "input/location_data_supplier.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
#include "services/analytics_manager.h"
#include "services/maintenance_manager.h"

namespace {

// Takes the forwarders that deliver to the follower out of the list, under the list's mutex.
template <typename Forwarder, typename Follower>
std::vector<std::shared_ptr<Forwarder>> takeForwarders(std::vector<std::shared_ptr<Forwarder>>& forwarders,
                                                       std::mutex& mutex, const Follower& follower) {
  // The result holds the forwarders strongly, so they outlive their removal from the list until
  // the caller has unregistered them.
  std::vector<std::shared_ptr<Forwarder>> taken;
  // The lock ends with this function, so callers reach into the managers without holding the
  // mutex.
  std::lock_guard<std::mutex> lock(mutex);
  // Moves the forwarders to keep to the front, in their old order. For follower A, the list [A1,
  // B1, A2] becomes [B1, A1, A2] with the split at index 1: A1 and A2 are returned and B1 stays. A
  // follower registered twice is therefore removed completely by one call.
  const auto split = std::stable_partition(forwarders.begin(), forwarders.end(),
                                           [&](const auto& forwarder) { return !forwarder->follows(follower); });
  taken.assign(split, forwarders.end());
  forwarders.erase(split, forwarders.end());
  return taken;
}

}  // namespace

// Adapts the app-state manager's listener interface to the follower's, which takes the performance
// mode as a plain integer. The weak reference keeps a registration from prolonging the follower's
// life.
class __KVRAppStateRelay::Forwarder : public __KVRAppStateManagerListener {
 public:
  explicit Forwarder(const std::shared_ptr<__KVRAppStateFollower>& follower) : _follower(follower) {}

  void onAppStateManagerChangeState(__KVRAppState appState, __KVRPerformanceMode performanceMode) override {
    if (const auto follower = _follower.lock())
      follower->onAppStateManagerChangeState(appState, static_cast<int>(performanceMode));
  }
  // Compares the objects pointed to. Once the follower has expired, lock gives null and no live
  // follower matches, so a follower has to be removed while a shared pointer to it still exists.
  bool follows(const std::shared_ptr<__KVRAppStateFollower>& follower) const { return _follower.lock() == follower; }

 private:
  std::weak_ptr<__KVRAppStateFollower> _follower;
};

__KVRAppStateRelay::__KVRAppStateRelay(std::shared_ptr<__KVRAppStateManager> appStateManager)
    : _appStateManager(std::move(appStateManager)) {}

__KVRAppStateRelay::~__KVRAppStateRelay() = default;

int __KVRAppStateRelay::getAppState() { return _appStateManager->getAppState(); }

void __KVRAppStateRelay::addListener(const std::shared_ptr<__KVRAppStateFollower>& follower,
                                     const std::shared_ptr<__KVRDispatchQueue>& queue) {
  // The manager knows only the forwarder, not the follower, so this same object must be kept for
  // removeListener to hand back.
  auto forwarder = std::make_shared<Forwarder>(follower);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _forwarders.push_back(forwarder);
  }
  // Called after the mutex is released, so the manager's own locking never nests inside it.
  _appStateManager->addListener(forwarder, queue);
}

void __KVRAppStateRelay::removeListener(const std::shared_ptr<__KVRAppStateFollower>& follower) {
  for (const auto& forwarder : takeForwarders(_forwarders, _mutex, follower)) {
    _appStateManager->removeListener(forwarder);
  }
}

double __KVRPathDistanceRelay::getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const {
  // The local shared pointer keeps the manager alive until the calculation has returned.
  auto pathManager = _pathManager.lock();
  return pathManager ? pathManager->getApproximateDistance(from, to) : KVR::kUnsetDouble;
}

__KVRCalculatedLocation __KVRPositionRelay::getLastValidLocation() const {
  const auto manager = _positionManager.lock();
  return manager ? manager->getLastValidLocation() : __KVRCalculatedLocation();
}

__KVRCalculatedLocation __KVRPositionRelay::getCurrentLocation() const {
  const auto manager = _positionManager.lock();
  return manager ? manager->getCurrentLocation() : __KVRCalculatedLocation();
}

__KVRPositionRelay::Result __KVRPositionRelay::addListener(std::shared_ptr<__KVRPositionManagerListener> listener,
                                                           std::shared_ptr<__KVRDispatchQueue> queue) {
  const auto manager = _positionManager.lock();
  // The false result tells the caller that nothing was registered.
  return manager ? manager->addListener(std::move(listener), std::move(queue)) : Result(false, 0);
}

__KVRPositionRelay::Result __KVRPositionRelay::removeListener(std::shared_ptr<__KVRPositionManagerListener> listener) {
  const auto manager = _positionManager.lock();
  return manager ? manager->removeListener(std::move(listener)) : Result(false, 0);
}

// Delivers what the analytics manager follows to its entry points. A navigation session towards a
// point of interest is followed for its state changes on the queue the forwarder was registered with.
class __KVRCoreAnalyticsSources::Forwarder : public __KVRPositionManagerListener,
                                              public __KVRPoiManagerListener,
                                              public __KVRPathManagerListener,
                                              public __KVRGeofenceManagerListener {
 public:
  // One session forwarder is made here and serves every session that this forwarder comes to
  // follow.
  Forwarder(const std::shared_ptr<__KVRAnalyticsManager>& manager, std::shared_ptr<__KVRDispatchQueue> queue)
      : _manager(manager), _queue(std::move(queue)), _sessions(std::make_shared<SessionForwarder>(manager)) {}

  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override {
    if (const auto manager = _manager.lock()) manager->onPositionManagerCalculatedLocation(location);
  }
  // Changed point lists are not passed on to the analytics manager.
  void onPoiManagerChangedPoisForSite(std::shared_ptr<__KVRSite>) override {}
  void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> container, const __KVRUuid& poiId,
                                      const std::string& text) override {
    if (const auto manager = _manager.lock()) manager->onPoiManagerUpdatedSearchedPoi(std::move(container), poiId, text);
  }
  void onPathManagerStartedPathSession(std::shared_ptr<__KVRPathSession> session) override {
    const auto manager = _manager.lock();
    // The analytics manager sees the destination first, and its answer decides whether the session
    // is followed; on false no listener is added. The null checks come before it because the
    // session is dereferenced for its destination.
    if (!manager || !session || !manager->onPathManagerStartedPathSession(session->getDestination())) return;
    session->addListener(_sessions, _queue);
  }
  void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) override {
    if (const auto manager = _manager.lock()) manager->onGeofenceManagerGeofenceEvent(event);
  }
  bool follows(const std::shared_ptr<__KVRAnalyticsManager>& manager) const { return _manager.lock() == manager; }

 private:
  class SessionForwarder : public __KVRPathSessionListener {
   public:
    explicit SessionForwarder(std::weak_ptr<__KVRAnalyticsManager> manager) : _manager(std::move(manager)) {}
    // Passes on the destination and the state as an integer, so the analytics manager needs no
    // session type.
    void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session, __KVRPathSessionState state) override {
      const auto manager = _manager.lock();
      if (manager && session) manager->onPathSessionUpdatedState(session->getDestination(), static_cast<int>(state));
    }

   private:
    std::weak_ptr<__KVRAnalyticsManager> _manager;
  };

  std::weak_ptr<__KVRAnalyticsManager> _manager;
  // Kept because sessions start long after registration and their state changes must arrive on the
  // same queue as the other notifications.
  std::shared_ptr<__KVRDispatchQueue> _queue;
  // Sessions hold their listeners weakly: this one lives as long as the forwarder.
  std::shared_ptr<SessionForwarder> _sessions;
};

__KVRCoreAnalyticsSources::__KVRCoreAnalyticsSources(std::shared_ptr<__KVRAppStateRelay> appState,
                                                     std::shared_ptr<__KVRPositionRelay> positions,
                                                     __KVRAnalyticsFollowedManagers followed)
    : _appState(std::move(appState)), _positions(std::move(positions)), _followed(std::move(followed)) {}

__KVRCoreAnalyticsSources::~__KVRCoreAnalyticsSources() = default;

std::vector<std::shared_ptr<__KVRGeofence>> __KVRCoreAnalyticsSources::getInsideGeofences() {
  const auto geofences = _followed.geofenceManager.lock();
  return geofences ? geofences->getInsideGeofences() : std::vector<std::shared_ptr<__KVRGeofence>>();
}

// The app state goes through the relay, which makes and lists a forwarder of its own; a single
// forwarder made here covers the other followed managers.
void __KVRCoreAnalyticsSources::addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                                            const std::shared_ptr<__KVRDispatchQueue>& queue) {
  _appState->addListener(manager, queue);
  auto forwarder = std::make_shared<Forwarder>(manager, queue);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _forwarders.push_back(forwarder);
  }
  // The result is not examined: if the position manager is gone, the registrations below still go
  // ahead.
  _positions->addListener(forwarder, queue);
  if (const auto pois = _followed.poiManager.lock()) pois->addListener(forwarder, queue);
  if (const auto paths = _followed.pathManager.lock()) paths->addListener(forwarder, queue);
  if (const auto geofences = _followed.geofenceManager.lock()) geofences->addListener(forwarder, queue);
}

// Undoes both halves of addListener. Followed sessions need no call of their own: they hold the
// session forwarder weakly, and it goes when the last reference to its owning forwarder does.
void __KVRCoreAnalyticsSources::removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) {
  _appState->removeListener(manager);
  for (const auto& forwarder : takeForwarders(_forwarders, _mutex, manager)) {
    _positions->removeListener(forwarder);
    if (const auto pois = _followed.poiManager.lock()) pois->removeListener(forwarder);
    if (const auto paths = _followed.pathManager.lock()) paths->removeListener(forwarder);
    if (const auto geofences = _followed.geofenceManager.lock()) geofences->removeListener(forwarder);
  }
}

// Passes decoded beacon sightings to the maintenance manager for as long as that manager exists.
class __KVRCoreMaintenanceSources::SightingForwarder : public __KVRLocationDataListener {
 public:
  explicit SightingForwarder(const std::shared_ptr<__KVRMaintenanceManager>& manager) : _manager(manager) {}

  void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beaconData) override {
    if (const auto manager = _manager.lock()) manager->onLocationDataSupplierReceivedBeaconData(beaconData);
  }
  bool follows(const std::shared_ptr<__KVRMaintenanceManager>& manager) const { return _manager.lock() == manager; }

 private:
  std::weak_ptr<__KVRMaintenanceManager> _manager;
};

__KVRCoreMaintenanceSources::__KVRCoreMaintenanceSources(std::shared_ptr<__KVRPositionRelay> positions,
                                                         std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier)
    : _positions(std::move(positions)), _locationDataSupplier(std::move(locationDataSupplier)) {}

__KVRCoreMaintenanceSources::~__KVRCoreMaintenanceSources() = default;

void __KVRCoreMaintenanceSources::addListener(const std::shared_ptr<__KVRMaintenanceManager>& manager,
                                              const std::shared_ptr<__KVRDispatchQueue>& queue) {
  const auto supplier = _locationDataSupplier.lock();
  // Returns before anything is listed, so no forwarder is kept that was never registered.
  if (!supplier) return;
  auto forwarder = std::make_shared<SightingForwarder>(manager);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _forwarders.push_back(forwarder);
  }
  supplier->addListener(forwarder, queue);
}

void __KVRCoreMaintenanceSources::removeListener(const std::shared_ptr<__KVRMaintenanceManager>& manager) {
  const auto supplier = _locationDataSupplier.lock();
  // The forwarders leave the list even when the supplier is gone; only the call to unregister them
  // is skipped.
  for (const auto& forwarder : takeForwarders(_forwarders, _mutex, manager)) {
    if (supplier) supplier->removeListener(forwarder);
  }
}
