#include "core/services_sources.h"

#include <algorithm>

#include "core/app_state_manager.h"
#include "positioning/position_manager.h"
#include "services/analytics_manager.h"

namespace {

// Takes the forwarders that deliver to the follower out of the list, under the list's mutex.
template <typename Forwarder, typename Follower>
std::vector<std::shared_ptr<Forwarder>> takeForwarders(std::vector<std::shared_ptr<Forwarder>>& forwarders,
                                                       std::mutex& mutex, const Follower& follower) {
  std::vector<std::shared_ptr<Forwarder>> taken;
  std::lock_guard<std::mutex> lock(mutex);
  const auto split = std::stable_partition(forwarders.begin(), forwarders.end(),
                                           [&](const auto& forwarder) { return !forwarder->follows(follower); });
  taken.assign(split, forwarders.end());
  forwarders.erase(split, forwarders.end());
  return taken;
}

}  // namespace

class __KVRAppStateRelay::Forwarder : public __KVRAppStateManagerListener {
 public:
  explicit Forwarder(const std::shared_ptr<__KVRAppStateFollower>& follower) : _follower(follower) {}

  void onAppStateManagerChangeState(__KVRAppState appState, __KVRPerformanceMode performanceMode) override {
    if (const auto follower = _follower.lock()) follower->onAppStateManagerChangeState(appState, static_cast<int>(performanceMode));
  }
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
  auto forwarder = std::make_shared<Forwarder>(follower);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _forwarders.push_back(forwarder);
  }
  _appStateManager->addListener(forwarder, queue);
}

void __KVRAppStateRelay::removeListener(const std::shared_ptr<__KVRAppStateFollower>& follower) {
  for (const auto& forwarder : takeForwarders(_forwarders, _mutex, follower)) {
    _appStateManager->removeListener(forwarder);
  }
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
  return manager ? manager->addListener(std::move(listener), std::move(queue)) : Result(false, 0);
}

__KVRPositionRelay::Result __KVRPositionRelay::removeListener(std::shared_ptr<__KVRPositionManagerListener> listener) {
  const auto manager = _positionManager.lock();
  return manager ? manager->removeListener(std::move(listener)) : Result(false, 0);
}

class __KVRCoreAnalyticsSources::LocationForwarder : public __KVRPositionManagerListener {
 public:
  explicit LocationForwarder(const std::shared_ptr<__KVRAnalyticsManager>& manager) : _manager(manager) {}

  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override {
    if (const auto manager = _manager.lock()) manager->onPositionManagerCalculatedLocation(location);
  }
  bool follows(const std::shared_ptr<__KVRAnalyticsManager>& manager) const { return _manager.lock() == manager; }

 private:
  std::weak_ptr<__KVRAnalyticsManager> _manager;
};

__KVRCoreAnalyticsSources::__KVRCoreAnalyticsSources(std::shared_ptr<__KVRAppStateRelay> appState,
                                                     std::shared_ptr<__KVRPositionRelay> positions)
    : _appState(std::move(appState)), _positions(std::move(positions)) {}

__KVRCoreAnalyticsSources::~__KVRCoreAnalyticsSources() = default;

void __KVRCoreAnalyticsSources::addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                                            const std::shared_ptr<__KVRDispatchQueue>& queue) {
  _appState->addListener(manager, queue);
  auto forwarder = std::make_shared<LocationForwarder>(manager);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _forwarders.push_back(forwarder);
  }
  _positions->addListener(forwarder, queue);
}

void __KVRCoreAnalyticsSources::removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) {
  _appState->removeListener(manager);
  for (const auto& forwarder : takeForwarders(_forwarders, _mutex, manager)) _positions->removeListener(forwarder);
}
