// __KVRDataManager brings site content into the local data storage and tells the rest of the system
// what changed. It owns the content retriever and updater, runs every step of a load on its serial
// queue "DataManagerQueue", remembers which sites are loading and when each was last brought up to
// date, and announces each step to its __KVRDataManagerListener listeners.
//
// The components that cache site content register with it and ask it to bring a site up to date; the
// loads only queue work and return at once, and a site updated less than the configured cache age ago
// is not loaded again. Held by the core object and, weakly, by the caches. The core object never stops
// its queue: the destructor does.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_data_source.h"
#include "configuration/configuration_manager_listener.h"
#include "content/data_management_error.h"
#include "content/data_manager_listener.h"
#include "content/data_type_versions.h"
#include "content/data_updater.h"
#include "foundation/manager_base.h"
#include "network/non_versioned_requests.h"

class __KVRConfigurationManager;
class __KVRConfigurationSection;
class __KVRDataRetriever;
class __KVRDataStorage;
class __KVRNetworkCoordinator;
class __KVRSiteBuildingManager;

class __KVRDataManager : public __KVRManagerBase<__KVRDataManager, __KVRDataManagerListener>,
                         public __KVRConfigurationManagerListener,
                         public __KVRConfigurationDataSource {
 public:
  using VersionsMap = std::unordered_map<int, __KVRDataTypeVersions>;
  using BatchCompletion = std::function<void(const std::vector<__KVRDataManagementError>&)>;

  // Any argument may be empty. With both paths given the package is unpacked at once; the core
  // object passes none and initialises the offline content when parameters are applied.
  __KVRDataManager(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator,
                   std::shared_ptr<__KVRDataStorage> dataStorage,
                   std::weak_ptr<__KVRConfigurationManager> configurationManager, const std::string& packagePath,
                   const std::string& offlineDirectory);
  ~__KVRDataManager() override;

  // Nothing for -999999; otherwise a cache-age checked load of the site.
  virtual void loadDataForSite(int siteId);
  // The load of the building's site; nothing for a building that is not known.
  void loadDataForBuilding(int buildingId) override;
  // The load of the client-level content.
  virtual void loadGlobalData();
  void onConfigurationManagerChangedGlobalConfiguration() override;

  // Registers with the configuration manager, takes its configuration and posts the client-level load.
  void start();
  // Whether any site is still loading.
  bool isRunning() const;
  void setClientInternalIdentifier(const std::string& identifier);
  // Forgets the loads in progress and the completion times; the stored times stay.
  void resetCache();
  // Posts the load of the site (-999999: the client level); with checkCacheAge a site completed less
  // than the cache age ago is skipped.
  void loadDataForSite(int siteId, bool checkCacheAge);
  // Whether the stored versions hold Poi, Obstacles and Graph for every building of the site. Any thread.
  bool isContentForSiteReady(int siteId) const;
  // Verifies and unpacks the package and preloads its configuration and sites; returns once they are
  // stored or have failed. A missing package leaves the offline directory as it was.
  void initOfflineDataDirectories(const std::string& packagePath, const std::string& offlineDirectory,
                                  bool required);

  void addConfigurationDataListener(std::shared_ptr<__KVRConfigurationDataListener> listener,
                                    std::shared_ptr<__KVRDispatchQueue> queue) override;

  void setSiteBuildingManager(std::shared_ptr<__KVRSiteBuildingManager> manager);
  void setConfigurationManager(std::weak_ptr<__KVRConfigurationManager> manager);

  // For the components that upload outside versioned content; never changes.
  __KVRNonVersionedRequests& nonVersionedRequests() { return _nonVersionedRequests; }
  // Content updates not yet finished; any thread. The stop sequence waits for 0.
  int updatesInProgress() const { return _dataUpdater.updatesInProgress(); }

 private:
  class ConfigurationDataRelay;

  void installResetReaction();
  std::shared_ptr<__KVRConfigurationSection> currentConfiguration() const;
  int cacheMaxAgeSeconds() const;

  // The load flow (data_manager_flow.cpp), on the queue.
  void loadTask(int siteId, bool checkCacheAge);
  bool isFresh(int siteId);
  void startOfflineManagement(int siteId);
  void startOnlineManagement(int siteId);
  void offlineVersionsArrived(int siteId, const VersionsMap& versions);
  void onlineVersionsArrived(int siteId, const VersionsMap& versions);
  void onlinePassEnded(int siteId, const std::vector<__KVRDataManagementError>& errors);
  void startDataUpdatesWithVersions(int siteId, bool online, const VersionsMap& versions,
                                    const BatchCompletion& completion);
  void updateType(__KVRDataType type, int siteId, bool online, const __KVRDataTypeVersions& versions,
                  const BatchCompletion& completion, std::shared_ptr<std::atomic<int>> remaining,
                  std::shared_ptr<std::vector<__KVRDataManagementError>> errors,
                  std::shared_ptr<std::mutex> errorsMutex);
  void markSiteAsCompleted(int siteId);
  // The preload of the client-level configuration and sites (data_manager_offline.cpp).
  void preloadOfflineContent(const VersionsMap& versions);

  // Advertising: the site object (a placeholder with only its identifier when unknown) to every listener.
  std::shared_ptr<__KVRSite> siteFor(int siteId) const;
  void advertise(int siteId, std::function<void(__KVRDataManagerListener*, std::shared_ptr<__KVRSite>)> call);
  void advertiseReadyForSite(int siteId);
  void advertiseStartDataManagementForSite(int siteId, bool online);
  void advertiseCompleteAllForSite(int siteId, bool success, bool online, const std::vector<std::string>& errors);
  void advertiseBeginProcessingDataForSite(int siteId, __KVRDataType type, bool online);
  void advertiseEndProcessingDataForSite(int siteId, __KVRDataType type, bool online, bool success,
                                         const std::vector<std::string>& errors);
  void advertiseVersionsRetrieved(int siteId, bool online, const __KVRDataTypeVersions& versions);

  std::shared_ptr<__KVRNetworkCoordinator> _networkCoordinator;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::weak_ptr<__KVRConfigurationManager> _configurationManager;
  __KVRNonVersionedRequests _nonVersionedRequests;
  std::shared_ptr<__KVRDataRetriever> _dataRetriever;
  __KVRDataUpdater _dataUpdater;
  std::set<int> _sitesInProgress;
  std::unordered_map<int, double> _lastCompletedTimes;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  // The configuration manager's relays; the registry holds listeners weakly.
  std::vector<std::shared_ptr<ConfigurationDataRelay>> _configurationRelays;
  std::mutex _relaysMutex;
};
