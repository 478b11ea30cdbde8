#include "graph/obstacle_manager.h"

#include "content/site.h"
#include "foundation/log.h"

__KVRObstacleManager::__KVRObstacleManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                           std::weak_ptr<__KVRDataManager> dataManager)
    : __KVRManagerBase("ObstacleManager"),
      _dataStorage(std::move(dataStorage)),
      _dataManagerLink(std::move(dataManager)) {}

__KVRObstacleManager::~__KVRObstacleManager() { _queue->stop(); }

bool __KVRObstacleManager::loadObstaclesFromStorage(int siteId) {
  std::vector<__KVRObstacle> stored = _dataStorage.getObstacles(siteId);
  if (stored.empty()) {
    KVR_LOG_VERBOSE("Obstacles for siteId = %d not found in storage", siteId);
    return false;
  }
  SiteObstacles grouped;
  for (__KVRObstacle& obstacle : stored) {
    const __KVRLocation location = obstacle.getLocation();
    grouped[location.getBuildingId()][location.getLevelIndex()].push_back(std::move(obstacle));
  }
  _obstacles[siteId] = std::move(grouped);
  return true;
}

__KVRObstacleManager::SiteObstacles __KVRObstacleManager::getObstaclesForSite(int siteId) {
  SiteObstacles result;
  _queue->dispatchSync([this, siteId, &result] {
    auto found = _obstacles.find(siteId);
    if (found == _obstacles.end() && loadObstaclesFromStorage(siteId)) found = _obstacles.find(siteId);
    if (found != _obstacles.end()) result = found->second;
    _dataManagerLink.requestSite(siteId);
  });
  return result;
}

__KVRObstacleManager::LevelObstacles __KVRObstacleManager::getObstaclesForBuilding(int siteId, int buildingId) {
  SiteObstacles site = getObstaclesForSite(siteId);
  if (site.empty()) {
    KVR_LOG_VERBOSE("Could not find obstacles for buildingId = %d, site obstacles are empty", buildingId);
    return {};
  }
  auto found = site.find(buildingId);
  if (found == site.end()) {
    KVR_LOG_WARNING("Could not find obstacles for buildingId = %d, building does not exist among site obstacles",
                    buildingId);
    return {};
  }
  return std::move(found->second);
}

bool __KVRObstacleManager::hasContentForSite(int siteId) {
  bool result = false;
  _queue->dispatchSync(
      [this, siteId, &result] { result = _obstacles.count(siteId) > 0 || loadObstaclesFromStorage(siteId); });
  return result;
}

void __KVRObstacleManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site,
                                                                 __KVRDataType type, bool /*online*/, bool success,
                                                                 const std::vector<std::string>& /*errors*/) {
  if (type != __KVRDataType::Obstacles || !success || !site) return;
  // Delivered on this manager's queue, where the task runs inline.
  _queue->dispatchSync([this, site] {
    const int siteId = site->getInternalIdentifier();
    KVR_LOG_VERBOSE("Obstacle data updated for siteId = %d, reloading from storage", siteId);
    resetCache(siteId);
    if (!_shouldLoadContentLazily) loadObstaclesFromStorage(siteId);
    advertiseChangedObstaclesForSite(site);
  });
}

void __KVRObstacleManager::start() {
  _queue->dispatchSync([this] { _dataManagerLink.start("ObstacleManager", shared_from_this(), _queue); });
}

void __KVRObstacleManager::stop() {
  _queue->dispatchSync([this] {
    if (!_dataManagerLink.stop(shared_from_this())) return;
    resetCache();
    KVR_LOG_VERBOSE("ObstacleManager stopped");
  });
}

void __KVRObstacleManager::resetCache() {
  _queue->dispatchSync([this] { _obstacles.clear(); });
}

void __KVRObstacleManager::resetCache(int siteId) {
  _queue->dispatchSync([this, siteId] { _obstacles.erase(siteId); });
}

void __KVRObstacleManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
  _queue->dispatchSync([this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

void __KVRObstacleManager::advertiseChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) {
  advertiseToAllListeners(std::function<void(__KVRObstacleManagerListener*)>(
      [site](__KVRObstacleManagerListener* listener) { listener->onObstacleManagerChangedObstaclesForSite(site); }));
}
