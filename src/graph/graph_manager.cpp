/*
 * Supplies what is particular to graphs in the site cache: which stored graphs are usable, what a
 * reload logs and how listeners hear of a change. Reads go through useSite, whose callback wraps
 * the cached nodes in a new graph object.
 */
#include "graph/graph_manager.h"

#include "foundation/log.h"
#include "geometry/site.h"

__KVRGraphManager::__KVRGraphManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                     std::weak_ptr<__KVRDataManager> dataManager)
    : __KVRSiteCacheManager("GraphManager", __KVRDataType::Graph, std::move(dataStorage), std::move(dataManager)) {}

std::optional<std::shared_ptr<__KVRSiteGraph>> __KVRGraphManager::readStored(__KVRGraphStorage& storage, int siteId) {
  std::shared_ptr<__KVRSiteGraph> graph = storage.getGraph(siteId);
  // The null test has to stay first, since the others read through the pointer.
  if (!graph || graph->_siteId == KVR::kUnsetInteger || graph->_nodes.empty()) return std::nullopt;
  return graph;
}

void __KVRGraphManager::logReloading(int siteId) {
  KVR_LOG_VERBOSE("Graph data updated for site %d, reloading from storage", siteId);
}

std::shared_ptr<__KVRSiteGraph> __KVRGraphManager::getGraphForSite(int siteId) {
  std::shared_ptr<__KVRSiteGraph> result;
  // The callback writes to a local by reference, so it must finish before useSite returns; if it
  // never runs, the result stays null.
  useSite(siteId, [siteId, &result](const std::shared_ptr<__KVRSiteGraph>* cached) {
    if (cached) {
      result = std::make_shared<__KVRSiteGraph>((*cached)->_siteId, (*cached)->_nodes);
    } else {
      KVR_LOG_VERBOSE("Graph for site %d not found in storage", siteId);
    }
  });
  return result;
}

void __KVRGraphManager::advertiseChangedGraphForSite(std::shared_ptr<__KVRSite> site) {
  // Capturing the site by value keeps it alive until the posted calls have run.
  advertiseToAllListeners(std::function<void(std::shared_ptr<__KVRGraphManagerListener>)>(
      [site](std::shared_ptr<__KVRGraphManagerListener> listener) {
        listener->onGraphManagerChangedGraphForSite(site);
      }));
}
