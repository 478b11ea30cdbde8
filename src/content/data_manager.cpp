/*
 * Schedules the loading of content per site and reports its progress to listeners. Each load
 * request, whether for a site, a building or the global data, ends in one posting method that runs
 * loadTask on the manager's queue. The configuration section, the site manager, the sites in
 * progress and the completion times are shared state, and the methods here that change them after
 * construction do so in tasks of that queue. Construct the manager under a std::shared_ptr and
 * then call start(), which registers it for configuration changes and requests the global data.
 */
#include "content/data_manager.h"

#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/data_manager_configuration.h"
#include "content/data_retriever.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "geometry/site.h"
#include "storage/data_storage.h"
#include "storage/sqlite_storage.h"

// Passes the end of each data type on to the configuration manager in the form it knows.
class __KVRDataManager::ConfigurationDataRelay : public __KVRDataManagerListener {
 public:
  // Held weakly, so a relay does not prolong the life of the listener it serves; once that is
  // gone, events are dropped.
  explicit ConfigurationDataRelay(std::weak_ptr<__KVRConfigurationDataListener> listener)
      : _listener(std::move(listener)) {}

  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override {
    auto listener = _listener.lock();
    if (!listener) return;
    // The configuration side knows sites by number, so an event without a site is passed on as
    // -999999.
    const int siteId = site ? site->getInternalIdentifier() : KVR::kUnsetInteger;
    listener->onDataManagerEndProcessingDataForSite(siteId, static_cast<int>(type), online, success, errors);
  }

 private:
  std::weak_ptr<__KVRConfigurationDataListener> _listener;
};

// The later initializers read the members, not the parameters, which have been moved from by then.
// They therefore depend on the network coordinator, the data storage and the retriever being
// declared before the members that use them.
__KVRDataManager::__KVRDataManager(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator,
                                   std::shared_ptr<__KVRDataStorage> dataStorage,
                                   std::weak_ptr<__KVRConfigurationManager> configurationManager,
                                   const std::string& packagePath, const std::string& offlineDirectory)
    : __KVRManagerBase("DataManager"),
      _networkCoordinator(std::move(networkCoordinator)),
      _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)),
      _nonVersionedRequests(_networkCoordinator),
      _dataRetriever(std::make_shared<__KVRDataRetriever>(_networkCoordinator)),
      _dataUpdater(_dataRetriever, _dataStorage, _queue, __KVRDataUpdater::contentParsers()),
      _configuration(std::make_shared<__KVRDataManagerConfiguration>(true)) {
  installResetReaction();
  // Offline directories are set up only when both paths are given; either one alone has no effect.
  if (!packagePath.empty() && !offlineDirectory.empty()) {
    initOfflineDataDirectories(packagePath, offlineDirectory, false);
  }
}

__KVRDataManager::~__KVRDataManager() {
  // Stopped before the members go away, because the queued tasks hold a raw pointer to this
  // object.
  _queue->stop();
  if (_dataStorage) {
    // The reset callback runs under this mutex, so holding it here means that no callback is under
    // way while it is removed, and none can start later with a dangling pointer.
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _dataStorage->sqliteStorage().setResetCallback(nullptr);
  }
}

// After the database was deleted and re-created, every site with a known completion time loads again,
// without the cache-age check. The callback runs with the storage mutex held, so it only posts: a task
// of this queue may be waiting for that mutex.
void __KVRDataManager::installResetReaction() {
  if (!_dataStorage) return;
  // A raw pointer, because shared_from_this() cannot be used while the constructor is still
  // running. The destructor removes the callback in return.
  __KVRDataManager* self = this;
  std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
  _dataStorage->sqliteStorage().setResetCallback([self] {
    self->_queue->dispatchAsync([self] {
      // The identifiers are copied out first, so the loop below does not depend on the completion
      // times staying unchanged. Each site's load is posted as a task of its own.
      std::set<int> sites;
      for (const auto& entry : self->_lastCompletedTimes) sites.insert(entry.first);
      for (int siteId : sites) self->loadDataForSite(siteId, false);
    });
  });
}

// Gives null when the manager is gone or has no global configuration yet; callers then keep the
// section they already have.
std::shared_ptr<__KVRConfigurationSection> __KVRDataManager::currentConfiguration() const {
  auto manager = _configurationManager.lock();
  if (!manager) return nullptr;
  auto global = manager->getGlobalConfiguration();
  return global ? global->_dataManager : nullptr;
}

int __KVRDataManager::cacheMaxAgeSeconds() const {
  // Without a section the age is 900 seconds, or 15 minutes, the same figure that is passed to the
  // bounded read below.
  if (!_configuration) return 900;
  return static_cast<int>(KVR::boundedIntegerItem(*_configuration,
                                                  __KVRDataManagerConfiguration::kDataCacheMaxAgeSeconds, 900, 0,
                                                  static_cast<long long>(KVR::kLongestSettingSeconds)));
}

void __KVRDataManager::start() {
  _queue->dispatchSync([this] {
    if (auto manager = _configurationManager.lock()) {
      // Listening begins before the section is read, so a change that falls between the two steps
      // still arrives as a notification.
      manager->addListener(shared_from_this(), _queue);
      if (auto section = currentConfiguration()) _configuration = section;
    }
  });
  // Posted after the synchronous block, so the first load already finds the adopted section. It
  // calls the two-argument overload because the public one ignores -999999. The load itself may
  // still be running when start() returns.
  loadDataForSite(KVR::kUnsetInteger, true);
}

void __KVRDataManager::onConfigurationManagerChangedGlobalConfiguration() {
  _queue->dispatchSync([this] {
    // The section is replaced only when there is a new one, so _configuration does not become null
    // here.
    if (auto section = currentConfiguration()) _configuration = section;
  });
}

bool __KVRDataManager::isRunning() const {
  bool running = false;
  // Capturing the local by reference works because dispatchSync returns only after the task has
  // run.
  _queue->dispatchSync([this, &running] { running = !_sitesInProgress.empty(); });
  return running;
}

void __KVRDataManager::setClientInternalIdentifier(const std::string& identifier) {
  _queue->dispatchSync([this, identifier] { _dataRetriever->setClientInternalIdentifier(identifier); });
}

void __KVRDataManager::resetCache() {
  // Forgetting the completion times also means that a database reset finds no site to load again
  // until one has completed anew.
  _queue->dispatchSync([this] {
    _sitesInProgress.clear();
    _lastCompletedTimes.clear();
  });
}

void __KVRDataManager::loadDataForSite(int siteId) {
  // The value -999999 means the global data, which is requested through loadGlobalData() instead,
  // so an unset identifier does not start a global load by accident.
  if (siteId == KVR::kUnsetInteger) return;
  loadDataForSite(siteId, true);
}

void __KVRDataManager::loadDataForBuilding(int buildingId) {
  std::shared_ptr<__KVRSiteBuildingManager> manager;
  // Only the pointer is fetched on the queue. The building is resolved on the caller's thread,
  // with the local copy keeping the manager alive meanwhile.
  _queue->dispatchSync([this, &manager] { manager = _siteBuildingManager; });
  if (!manager) return;
  // Goes through the one-argument overload, so a building that resolves to -999999 loads nothing.
  loadDataForSite(manager->resolveSiteFromBuilding(buildingId));
}

void __KVRDataManager::loadGlobalData() { loadDataForSite(KVR::kUnsetInteger, true); }

void __KVRDataManager::loadDataForSite(int siteId, bool checkCacheAge) {
  // Returns at once; the arguments are captured by value because the task outlives this call.
  _queue->dispatchAsync([this, siteId, checkCacheAge] { loadTask(siteId, checkCacheAge); });
}

void __KVRDataManager::addConfigurationDataListener(std::shared_ptr<__KVRConfigurationDataListener> listener,
                                                    std::shared_ptr<__KVRDispatchQueue> queue) {
  if (!listener) return;
  auto relay = std::make_shared<ConfigurationDataRelay>(listener);
  {
    // The lock covers only the list of relays and is released before addListener runs, so the two
    // are never held up by each other.
    std::lock_guard<std::mutex> lock(_relaysMutex);
    _configurationRelays.push_back(relay);
  }
  addListener(relay, std::move(queue));
}

void __KVRDataManager::setSiteBuildingManager(std::shared_ptr<__KVRSiteBuildingManager> manager) {
  _queue->dispatchSync([this, &manager] { _siteBuildingManager = std::move(manager); });
}

void __KVRDataManager::setConfigurationManager(std::weak_ptr<__KVRConfigurationManager> manager) {
  // Only exchanges the pointer. Registering as listener and adopting the section happen in
  // start(), so set the manager before that call.
  _queue->dispatchSync([this, &manager] { _configurationManager = std::move(manager); });
}

// Gives listeners a site in every case: if the site manager is absent or does not know the
// identifier, a new site carrying just that identifier stands in, as for -999999. It reads
// _siteBuildingManager directly, so it belongs on the queue, where that member is set.
std::shared_ptr<__KVRSite> __KVRDataManager::siteFor(int siteId) const {
  std::shared_ptr<__KVRSite> site = _siteBuildingManager ? _siteBuildingManager->getSite(siteId) : nullptr;
  if (site) return site;
  site = std::make_shared<__KVRSite>();
  site->_internalIdentifier = siteId;
  return site;
}

void __KVRDataManager::advertise(int siteId,
                                 std::function<void(__KVRDataManagerListener*, std::shared_ptr<__KVRSite>)> call) {
  // Looked up once before the fan-out, so all listeners receive the same site object, and the
  // captured shared pointer keeps it alive until the last call is done.
  std::shared_ptr<__KVRSite> site = siteFor(siteId);
  advertiseToAllListeners(std::function<void(__KVRDataManagerListener*)>(
      [site, call = std::move(call)](__KVRDataManagerListener* listener) { call(listener, site); }));
}

void __KVRDataManager::advertiseReadyForSite(int siteId) {
  advertise(siteId, [](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
    listener->onDataManagerReadyForSite(std::move(site));
  });
}

void __KVRDataManager::advertiseStartDataManagementForSite(int siteId, bool online) {
  advertise(siteId, [online](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
    listener->onDataManagerStartDataManagementForSite(std::move(site), online);
  });
}

// Here success comes before online, while advertiseEndProcessingDataForSite takes online first.
// Both are bool, so swapped arguments would compile unnoticed.
void __KVRDataManager::advertiseCompleteAllForSite(int siteId, bool success, bool online,
                                                   const std::vector<std::string>& errors) {
  advertise(siteId, [success, online, errors](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
    listener->onDataManagerCompleteAllForSite(std::move(site), success, online, errors);
  });
}

void __KVRDataManager::advertiseBeginProcessingDataForSite(int siteId, __KVRDataType type, bool online) {
  advertise(siteId, [type, online](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
    listener->onDataManagerBeginProcessingDataForSite(std::move(site), type, online);
  });
}

// This is the event that ConfigurationDataRelay translates for the configuration listeners. The
// errors are copied into the callback, so the caller's vector need not outlive the call.
void __KVRDataManager::advertiseEndProcessingDataForSite(int siteId, __KVRDataType type, bool online, bool success,
                                                         const std::vector<std::string>& errors) {
  advertise(siteId,
            [type, online, success, errors](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
              listener->onDataManagerEndProcessingDataForSite(std::move(site), type, online, success, errors);
            });
}

void __KVRDataManager::advertiseVersionsRetrieved(int siteId, bool online, const __KVRDataTypeVersions& versions) {
  // The versions are captured by value, so listeners see them as they were at this moment, even if
  // the caller changes its own record afterwards.
  advertise(siteId, [online, versions](__KVRDataManagerListener* listener, std::shared_ptr<__KVRSite> site) {
    listener->onDataManagerVersionsRetrieved(std::move(site), online, versions);
  });
}
