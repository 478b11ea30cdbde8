#include "graph/graph_manager.h"

#include "content/site.h"
#include "foundation/log.h"

__KVRGraphManager::__KVRGraphManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                     std::weak_ptr<__KVRDataManager> dataManager)
    : __KVRManagerBase("GraphManager"),
      _dataStorage(std::move(dataStorage)),
      _dataManagerLink(std::move(dataManager)) {}

__KVRGraphManager::~__KVRGraphManager() { _queue->stop(); }

bool __KVRGraphManager::loadGraphFromStorage(int siteId) {
  std::shared_ptr<__KVRSiteGraph> graph = _dataStorage.getGraph(siteId);
  if (!graph || graph->_siteId == KVR::kUnsetInteger || graph->_nodes.empty()) return false;
  _graphs[siteId] = std::move(graph);
  return true;
}

std::shared_ptr<__KVRSiteGraph> __KVRGraphManager::getGraphForSite(int siteId) {
  std::shared_ptr<__KVRSiteGraph> result;
  _queue->dispatchSync([this, siteId, &result] {
    auto found = _graphs.find(siteId);
    if (found == _graphs.end() && loadGraphFromStorage(siteId)) found = _graphs.find(siteId);
    if (found != _graphs.end()) {
      result = std::make_shared<__KVRSiteGraph>(found->second->_siteId, found->second->_nodes);
    } else {
      KVR_LOG_VERBOSE("Graph for site %d not found in storage", siteId);
    }
    _dataManagerLink.requestSite(siteId);
  });
  return result;
}

bool __KVRGraphManager::hasContentForSite(int siteId) {
  bool result = false;
  _queue->dispatchSync([this, siteId, &result] { result = _graphs.count(siteId) > 0 || loadGraphFromStorage(siteId); });
  return result;
}

void __KVRGraphManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                                              bool /*online*/, bool success,
                                                              const std::vector<std::string>& /*errors*/) {
  if (type != __KVRDataType::Graph || !success || !site) return;
  // Delivered on this manager's queue, where the task runs inline.
  _queue->dispatchSync([this, site] {
    const int siteId = site->getInternalIdentifier();
    KVR_LOG_VERBOSE("Graph data updated for site %d, reloading from storage", siteId);
    resetCache(siteId);
    if (!_shouldLoadContentLazily) loadGraphFromStorage(siteId);
    advertiseChangedGraphForSite(site);
  });
}

void __KVRGraphManager::start() {
  _queue->dispatchSync([this] { _dataManagerLink.start("GraphManager", shared_from_this(), _queue); });
}

void __KVRGraphManager::stop() {
  _queue->dispatchSync([this] {
    if (!_dataManagerLink.stop(shared_from_this())) return;
    resetCache();
    KVR_LOG_VERBOSE("GraphManager stopped");
  });
}

void __KVRGraphManager::resetCache() {
  _queue->dispatchSync([this] { _graphs.clear(); });
}

void __KVRGraphManager::resetCache(int siteId) {
  _queue->dispatchSync([this, siteId] { _graphs.erase(siteId); });
}

void __KVRGraphManager::setShouldLoadContentLazily(bool shouldLoadContentLazily) {
  _queue->dispatchSync([this, shouldLoadContentLazily] { _shouldLoadContentLazily = shouldLoadContentLazily; });
}

void __KVRGraphManager::advertiseChangedGraphForSite(std::shared_ptr<__KVRSite> site) {
  advertiseToAllListeners(std::function<void(std::shared_ptr<__KVRGraphManagerListener>)>(
      [site](std::shared_ptr<__KVRGraphManagerListener> listener) {
        listener->onGraphManagerChangedGraphForSite(site);
      }));
}
