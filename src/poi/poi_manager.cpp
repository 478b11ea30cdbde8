/*
 * Runs the manager's life cycle, its cache upkeep and its reactions to other managers. Cache work
 * goes through synchronous tasks on the queue; because a nested task runs inline, stop and the
 * notification handlers can call resetCache from there. New content drops one site, reloads it
 * unless loading is lazy, and is then announced. A changed language flag replaces the searcher and
 * drops every site, as does a change of the site data.
 */
#include "poi/poi_manager.h"

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/poi_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "content/data_manager.h"
#include "geometry/site.h"
#include "poi/poi_searcher.h"

// The searcher is built from _configuration, which works because the header declares
// _configuration first. Listener registration waits for start, since shared_from_this needs an
// owning shared_ptr that does not exist during construction.
__KVRPoiManager::__KVRPoiManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                 std::weak_ptr<__KVRDataManager> dataManager,
                                 std::weak_ptr<__KVRUserManager> userManager,
                                 std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                 std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                                 std::weak_ptr<__KVRLastValidLocationSource> positionManager,
                                 std::shared_ptr<__KVRApproximateDistanceSource> pathManager)
    : __KVRManagerBase("PoiManager"),
      _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)),
      _userManager(std::move(userManager)),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _positionManager(std::move(positionManager)),
      _pathManager(std::move(pathManager)),
      _configuration(std::make_shared<__KVRPoiManagerConfiguration>(true)),
      _searcher(createPoiSearcher(_configuration)) {}

// The queue's thread ends before the caches and the references it uses are released.
__KVRPoiManager::~__KVRPoiManager() { _queue->stop(); }

void __KVRPoiManager::start() {
  _queue->dispatchSync([this] {
    if (_isStarted) {
      KVR_LOG_WARNING("PoiManager already started, won't start again");
      return;
    }
    // The manager must already be owned by a shared_ptr here; otherwise shared_from_this throws.
    std::shared_ptr<__KVRPoiManager> self = shared_from_this();
    if (std::shared_ptr<__KVRDataManager> dataManager = _dataManager.lock()) dataManager->addListener(self, _queue);
    if (_configurationManager) _configurationManager->addListener(self, _queue);
    if (_siteBuildingManager) _siteBuildingManager->addListener(self, _queue);
    // Called directly to pick up the configuration that is already in place. Registering comes
    // first, so a change arriving in between is delivered as a notification instead of being
    // missed.
    onConfigurationManagerChangedGlobalConfiguration();
    _isStarted = true;
    KVR_LOG_VERBOSE("PoiManager initialized");
  });
}

void __KVRPoiManager::stop() {
  _queue->dispatchSync([this] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("PoiManager is already stopped, won't stop again");
      return;
    }
    std::shared_ptr<__KVRPoiManager> self = shared_from_this();
    // A data manager that is already gone is skipped, and the other two are still unregistered.
    if (std::shared_ptr<__KVRDataManager> dataManager = _dataManager.lock()) dataManager->removeListener(self);
    if (_configurationManager) _configurationManager->removeListener(self);
    if (_siteBuildingManager) _siteBuildingManager->removeListener(self);
    _isStarted = false;
    resetCache();
    KVR_LOG_VERBOSE("PoiManager stopped");
  });
}

void __KVRPoiManager::resetCache() {
  // The four maps are cleared in one task, so no query on the queue can meet a look-up table or
  // search index whose site list is gone.
  _queue->dispatchSync([this] {
    _sitePois.clear();
    _poisByFid.clear();
    _poisByEid.clear();
    _searchIndexes.clear();
  });
}

void __KVRPoiManager::resetCache(int siteId) {
  _queue->dispatchSync([this, siteId] {
    _sitePois.erase(siteId);
    _poisByFid.erase(siteId);
    _poisByEid.erase(siteId);
    _searchIndexes.erase(siteId);
  });
}

bool __KVRPoiManager::arePoisLoadedForSite(int siteId) const {
  if (siteId == KVR::kUnsetInteger) {
    KVR_LOG_INFO("Input siteId is invalid, won't check for loaded pois");
    return false;
  }
  // Stays false if the queue no longer runs the task. Otherwise a cached site answers at once,
  // even with an empty list, and one that is not cached is loaded from storage.
  bool loaded = false;
  _queue->dispatchSync(
      [this, siteId, &loaded] { loaded = _sitePois.count(siteId) != 0 || loadPoisFromStorage(siteId); });
  return loaded;
}

// A queue that no longer runs tasks has no content to offer, so the answer stays false then.
bool __KVRPoiManager::hasContentForSite(int siteId) const {
  bool hasContent = false;
  _queue->dispatchSync([this, siteId, &hasContent] { hasContent = arePoisLoadedForSite(siteId); });
  return hasContent;
}

void __KVRPoiManager::setShouldLoadContentLazily(bool value) {
  _queue->dispatchSync([this, value] { _shouldLoadContentLazily = value; });
}

void __KVRPoiManager::advertiseChangedPoisForSite(std::shared_ptr<__KVRSite> site) {
  // The lambda holds its own shared pointer, so the site outlives this call for as long as a
  // listener call is pending.
  advertiseToAllListeners(std::function<void(__KVRPoiManagerListener*)>(
      [site](__KVRPoiManagerListener* listener) { listener->onPoiManagerChangedPoisForSite(site); }));
}

void __KVRPoiManager::advertiseUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> container,
                                                  const __KVRUuid& poiId, const std::string& text) {
  advertiseToAllListeners(std::function<void(__KVRPoiManagerListener*)>(
      [container, poiId, text](__KVRPoiManagerListener* listener) {
        listener->onPoiManagerUpdatedSearchedPoi(container, poiId, text);
      }));
}

void __KVRPoiManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                                            bool, bool success, const std::vector<std::string>&) {
  // A failed or unrelated run leaves the cached points of interest in use.
  if (type != __KVRDataType::Poi || !success || !site) return;
  const int siteId = site->_internalIdentifier;
  // Dropping comes before loading, and the announcement comes last, so a listener that queries in
  // response gets the new content. With lazy loading that query itself triggers the load.
  resetCache(siteId);
  if (!_shouldLoadContentLazily) loadPoisFromStorage(siteId);
  advertiseChangedPoisForSite(site);
}

void __KVRPoiManager::onConfigurationManagerChangedGlobalConfiguration() {
  if (!_configurationManager) return;
  std::shared_ptr<__KVRConfiguration> global = _configurationManager->getGlobalConfiguration();
  if (!global || !global->_poiManager) return;
  const int key = __KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults;
  // Only this flag decides, and an unset value counts as true: unset against true changes nothing,
  // while true against false goes on. When the flags agree, the current section, searcher and
  // caches all stay.
  if (_configuration->get<bool, __KVRBoolean>(key, true) == global->_poiManager->get<bool, __KVRBoolean>(key, true)) {
    return;
  }
  _configuration = global->_poiManager;
  // The searcher takes its predicates from the section, so the new section has to be assigned
  // before this call.
  _searcher = createPoiSearcher(_configuration);
  resetCache();
}

// The notification names no site, so all are dropped and each is loaded again when next asked for.
void __KVRPoiManager::onSiteManagerDataChanged() { resetCache(); }
