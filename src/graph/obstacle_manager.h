// __KVRObstacleManager: the obstacles of the sites in memory, per site grouped by building and level in
// stored order. A site is read from the local store on first use and cached; callers get copies
// (obstacles share their geometry objects). Every site request also asks the data manager to bring the
// site up to date; when the data manager reports a successful obstacle update of a site, the entry is
// dropped, reloaded (unless loading is lazy) and the listeners hear of it.
//
// Made once by the core object (std::make_shared), which starts and stops it. The cache and the flags
// live on "ObstacleManagerQueue": every operation that touches them is a synchronous task there (inline
// from that queue, not at all once it has stopped), and the data manager delivers its notifications
// there, so no lock guards them.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/data_manager.h"
#include "foundation/manager_base.h"
#include "graph/data_manager_link.h"
#include "graph_model/graph_storage.h"
#include "graph/obstacle_manager_listener.h"

class __KVRDataStorage;

class __KVRObstacleManager : public __KVRManagerBase<__KVRObstacleManager, __KVRObstacleManagerListener>,
                             public __KVRDataManagerListener {
 public:
  // level index -> the level's obstacles
  using LevelObstacles = std::unordered_map<int, std::vector<__KVRObstacle>>;
  // building identifier -> its levels
  using SiteObstacles = std::unordered_map<int, LevelObstacles>;

  // Either may be empty: without a storage nothing is stored, without a data manager nothing is asked.
  __KVRObstacleManager(std::shared_ptr<__KVRDataStorage> dataStorage, std::weak_ptr<__KVRDataManager> dataManager);
  // Stops the queue first, so no task outlives the manager.
  ~__KVRObstacleManager() override;

  // Whether the site is cached, else whether it loads from the store (caching it); false once the queue
  // has stopped. Asks the data manager nothing.
  virtual bool hasContentForSite(int siteId);
  // A successful obstacle update of the site drops its entry, reloads it unless loading is lazy, and
  // advertises the change; anything else is ignored.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;

  // Registers with the data manager (on this manager's queue); a second start only warns.
  void start();
  // Unregisters and empties the cache; nothing when not started.
  void stop();
  void resetCache();
  void resetCache(int siteId);
  void setShouldLoadContentLazily(bool shouldLoadContentLazily);

  // A copy of the site's obstacles; empty when none are stored or the queue has stopped. Asks the data
  // manager to load the site in every case.
  SiteObstacles getObstaclesForSite(int siteId);
  // The building's levels, through getObstaclesForSite on the caller's thread; empty (logged) when the
  // site or the building has none.
  LevelObstacles getObstaclesForBuilding(int siteId, int buildingId);

 private:
  // On the queue: caches the site when the store holds at least one obstacle for it.
  bool loadObstaclesFromStorage(int siteId);
  void advertiseChangedObstaclesForSite(std::shared_ptr<__KVRSite> site);

  __KVRGraphStorage _dataStorage;
  __KVRDataManagerLink _dataManagerLink;
  std::unordered_map<int, SiteObstacles> _obstacles;
  bool _shouldLoadContentLazily = false;
};
