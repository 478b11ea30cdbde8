/*
 * Serves obstacles by site or building from the cache of the base class, which calls readStored on
 * a miss and advertiseChangedContentForSite after an update. Building queries go through the site
 * query, so they too copy the whole site and cause a load request.
 */
#include "graph/obstacle_manager.h"

#include "foundation/log.h"
#include "geometry/site.h"

__KVRObstacleManager::__KVRObstacleManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                           std::weak_ptr<__KVRDataManager> dataManager)
    : __KVRSiteCacheManager("ObstacleManager", __KVRDataType::Obstacles, std::move(dataStorage),
                            std::move(dataManager)) {}

std::optional<__KVRObstacleManager::SiteObstacles> __KVRObstacleManager::readStored(__KVRGraphStorage& storage,
                                                                                    int siteId) {
  std::vector<__KVRObstacle> stored = storage.getObstacles(siteId);
  // No value, rather than an empty table, keeps the site out of the cache, so the next query reads
  // the store again.
  if (stored.empty()) {
    KVR_LOG_VERBOSE("Obstacles for siteId = %d not found in storage", siteId);
    return std::nullopt;
  }
  SiteObstacles grouped;
  for (__KVRObstacle& obstacle : stored) {
    // The location is taken before the obstacle is moved from.
    const __KVRLocation location = obstacle.getLocation();
    grouped[location.getBuildingId()][location.getLevelIndex()].push_back(std::move(obstacle));
  }
  return grouped;
}

void __KVRObstacleManager::logReloading(int siteId) {
  KVR_LOG_VERBOSE("Obstacle data updated for siteId = %d, reloading from storage", siteId);
}

__KVRObstacleManager::SiteObstacles __KVRObstacleManager::getObstaclesForSite(int siteId) {
  SiteObstacles result;
  // The pointer leads into the cache, so the content is copied while still on the queue. The call
  // is synchronous, which makes capturing result by reference sound; on a stopped queue the
  // callback does not run and result stays empty.
  useSite(siteId, [&result](const SiteObstacles* cached) {
    if (cached) result = *cached;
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
  // The site table is this call's own copy, so moving the building out of it leaves the cache
  // untouched.
  return std::move(found->second);
}

void __KVRObstacleManager::advertiseChangedContentForSite(std::shared_ptr<__KVRSite> site) {
  advertiseToAllListeners(std::function<void(__KVRObstacleManagerListener*)>(
      [site](__KVRObstacleManagerListener* listener) { listener->onObstacleManagerChangedObstaclesForSite(site); }));
}
