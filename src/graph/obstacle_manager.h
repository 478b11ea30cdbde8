// __KVRObstacleManager: the obstacles of the sites in memory, a site cache (graph/site_cache_manager.h)
// of obstacles per site grouped by building and level in stored order. Callers get copies (obstacles
// share their geometry objects). A site is cached when the store holds at least one obstacle for it.
//
// Made once by the core object (std::make_shared), which starts and stops it. The cache and the flags
// live on "ObstacleManagerQueue": every operation that touches them is a synchronous task there (inline
// from that queue, not at all once it has stopped), and the data manager delivers its notifications
// there, so no lock guards them.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "graph/obstacle_manager_listener.h"
#include "graph/site_cache_manager.h"
#include "graph_model/graph_storage.h"

class __KVRDataStorage;

// level index -> the level's obstacles
using __KVRLevelObstacles = std::unordered_map<int, std::vector<__KVRObstacle>>;
// building identifier -> its levels
using __KVRSiteObstacles = std::unordered_map<int, __KVRLevelObstacles>;

class __KVRObstacleManager
    : public __KVRSiteCacheManager<__KVRObstacleManager, __KVRObstacleManagerListener, __KVRSiteObstacles> {
 public:
  using LevelObstacles = __KVRLevelObstacles;
  using SiteObstacles = __KVRSiteObstacles;

  // Either may be empty: without a storage nothing is stored, without a data manager nothing is asked.
  __KVRObstacleManager(std::shared_ptr<__KVRDataStorage> dataStorage, std::weak_ptr<__KVRDataManager> dataManager);

  // A copy of the site's obstacles; empty when none are stored or the queue has stopped. Asks the data
  // manager to load the site in every case.
  SiteObstacles getObstaclesForSite(int siteId);
  // The building's levels, through getObstaclesForSite on the caller's thread; empty (logged) when the
  // site or the building has none.
  LevelObstacles getObstaclesForBuilding(int siteId, int buildingId);

 private:
  friend class __KVRSiteCacheManager<__KVRObstacleManager, __KVRObstacleManagerListener, __KVRSiteObstacles>;

  // What the site cache asks of this manager.
  static std::optional<SiteObstacles> readStored(__KVRGraphStorage& storage, int siteId);
  static void logReloading(int siteId);
  void advertiseChangedContentForSite(std::shared_ptr<__KVRSite> site);
};
