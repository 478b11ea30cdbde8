#include "core/services_sources.h"

#include <algorithm>

#include "core/app_state_manager.h"
#include "services/analytics_manager.h"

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
  std::vector<std::shared_ptr<Forwarder>> removed;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto split = std::stable_partition(_forwarders.begin(), _forwarders.end(),
                                             [&](const auto& forwarder) { return !forwarder->follows(follower); });
    removed.assign(split, _forwarders.end());
    _forwarders.erase(split, _forwarders.end());
  }
  for (const auto& forwarder : removed) _appStateManager->removeListener(forwarder);
}

void __KVRCoreAnalyticsSources::addListener(const std::shared_ptr<__KVRAnalyticsManager>& manager,
                                            const std::shared_ptr<__KVRDispatchQueue>& queue) {
  _appState->addListener(manager, queue);
}

void __KVRCoreAnalyticsSources::removeListener(const std::shared_ptr<__KVRAnalyticsManager>& manager) {
  _appState->removeListener(manager);
}
