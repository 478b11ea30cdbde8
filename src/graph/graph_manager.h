// __KVRGraphManager: the routing graphs of the sites in memory, a site cache (graph/site_cache_manager.h)
// of graphs. Every caller gets a graph object of its own whose table points to the cached, read-only
// nodes. Only a stored graph that has a site and at least one node is cached.
//
// Made once by the core object (std::make_shared), which starts and stops it. Every public operation
// except listener registration runs as a synchronous task on "GraphManagerQueue" (inline from that
// queue, not at all once it has stopped); the data manager delivers its notifications there too, so the
// cache needs no lock.
#pragma once

#include <memory>
#include <optional>

#include "graph/graph_manager_listener.h"
#include "graph/site_cache_manager.h"
#include "graph_model/graph_storage.h"

class __KVRDataStorage;

class __KVRGraphManager
    : public __KVRSiteCacheManager<__KVRGraphManager, __KVRGraphManagerListener, std::shared_ptr<__KVRSiteGraph>> {
 public:
  // Either may be empty: without a storage nothing is stored, without a data manager nothing is asked.
  __KVRGraphManager(std::shared_ptr<__KVRDataStorage> dataStorage, std::weak_ptr<__KVRDataManager> dataManager);

  // A new graph sharing the cached nodes; null when the site has no usable stored graph or the queue
  // has stopped. Asks the data manager to load the site in every case.
  std::shared_ptr<__KVRSiteGraph> getGraphForSite(int siteId);
  void advertiseChangedGraphForSite(std::shared_ptr<__KVRSite> site);

 private:
  friend class __KVRSiteCacheManager<__KVRGraphManager, __KVRGraphManagerListener, std::shared_ptr<__KVRSiteGraph>>;

  // What the site cache asks of this manager.
  static std::optional<std::shared_ptr<__KVRSiteGraph>> readStored(__KVRGraphStorage& storage, int siteId);
  static void logReloading(int siteId);
  void advertiseChangedContentForSite(std::shared_ptr<__KVRSite> site) {
    advertiseChangedGraphForSite(std::move(site));
  }
};
