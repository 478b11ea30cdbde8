// __KVRGraphManager: the routing graphs of the sites in memory. A site's graph is read from the local
// store on first use and cached; every caller gets a graph object of its own whose table points to the
// cached, read-only nodes. Every request also asks the data manager to bring the site up to date; when
// the data manager reports a successful graph update of a site, the entry is dropped, reloaded (unless
// loading is lazy) and the listeners hear of it.
//
// Made once by the core object (std::make_shared), which starts and stops it. Every public operation
// except listener registration runs as a synchronous task on "GraphManagerQueue" (inline from that
// queue, not at all once it has stopped); the data manager delivers its notifications there too, so the
// cache needs no lock.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/data_manager.h"
#include "foundation/manager_base.h"
#include "graph/data_manager_link.h"
#include "graph/graph_manager_listener.h"
#include "graph_model/graph_storage.h"

class __KVRDataStorage;

class __KVRGraphManager : public __KVRManagerBase<__KVRGraphManager, __KVRGraphManagerListener>,
                          public __KVRDataManagerListener {
 public:
  // Either may be empty: without a storage nothing is stored, without a data manager nothing is asked.
  __KVRGraphManager(std::shared_ptr<__KVRDataStorage> dataStorage, std::weak_ptr<__KVRDataManager> dataManager);
  // Stops the queue first, so no task outlives the manager.
  ~__KVRGraphManager() override;

  // Whether the site's graph is cached, else whether it loads from the store (caching it); false once
  // the queue has stopped.
  virtual bool hasContentForSite(int siteId);
  // A successful graph update of the site drops its entry, reloads it unless loading is lazy, and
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

  // A new graph sharing the cached nodes; null when the site has no usable stored graph or the queue
  // has stopped. Asks the data manager to load the site in every case.
  std::shared_ptr<__KVRSiteGraph> getGraphForSite(int siteId);
  void advertiseChangedGraphForSite(std::shared_ptr<__KVRSite> site);

 private:
  // On the queue: caches a stored graph that has a site and at least one node.
  bool loadGraphFromStorage(int siteId);

  __KVRGraphStorage _dataStorage;
  __KVRDataManagerLink _dataManagerLink;
  std::unordered_map<int, std::shared_ptr<__KVRSiteGraph>> _graphs;
  bool _shouldLoadContentLazily = false;
};
