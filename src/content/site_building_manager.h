// __KVRSiteBuildingManager: the stored sites, buildings and levels in memory, and every lookup of them
// by internal or external identifier. It reads the list of sites from the data storage, links each
// building to its site and each level to its building, derives the bounding boxes and centres, builds
// its tables and tells its listeners when the content changed. It reloads when constructed, started,
// reset, and when the data manager reports that Sites content was stored.
//
// Owned by the core object (std::make_shared; stopQueue before release). Everything after the
// constructor's load runs on "SiteBuildingManagerQueue": lookups, start, stop and resetCache through a
// synchronous task (inline when already on that queue, so lookups may nest, also from listener
// callbacks delivered there), data-manager notifications because it registers with that queue. Bodies
// never wait for another queue, so any thread may look up, also while holding a lock of its own. Once
// the queue has stopped, lookups give their empty results. Objects handed out are shared and read-only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_site_directory.h"
#include "content/data_manager_listener.h"
#include "content/site_building_manager_listener.h"
#include "foundation/manager_base.h"
#include "geometry/site.h"
#include "geometry/site_building_lookup.h"

class __KVRBeaconStorage;
class __KVRDataStorage;

class __KVRSiteBuildingManager
    : public __KVRManagerBase<__KVRSiteBuildingManager, __KVRSiteBuildingManagerListener>,
      public __KVRDataManagerListener,
      public __KVRSiteBuildingLookup,
      public __KVRConfigurationSiteDirectory {
 public:
  // Loads what the storage holds (nothing while it is not open) on the constructing thread. The beacon
  // storage is only lent on to those who read the stored beacons.
  __KVRSiteBuildingManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                           std::weak_ptr<__KVRDataManagerAdvertiser> dataManager,
                           std::shared_ptr<__KVRBeaconStorage> beaconStorage = nullptr);
  ~__KVRSiteBuildingManager() override;

  // Reloads and registers with the data manager; a second start only logs.
  void start();
  // Unregisters from the data manager; the tables keep their content.
  void stop();
  // Reloads (after the stored content was reset).
  void resetCache();

  // Every loaded site, in no defined order.
  std::vector<std::shared_ptr<__KVRSite>> getSites() const;
  std::shared_ptr<__KVRSite> getSite(int siteId) const override;
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const override;
  // The level of exactly that index in that building, or empty.
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const override;
  // By external identifier; empty for the empty text.
  std::shared_ptr<__KVRSite> getSite(const std::string& externalIdentifier) const;
  std::shared_ptr<__KVRBuilding> getBuilding(const std::string& externalIdentifier) const;
  // The storage the sites are read from (the stored beacons are there too); never changes.
  const std::shared_ptr<__KVRDataStorage>& getDataStorage() const { return _dataStorage; }
  // The stored beacons, as the core object handed them in; null when none was. Never changes.
  const std::shared_ptr<__KVRBeaconStorage>& getBeaconStorage() const { return _beaconStorage; }
  // The site identifier of a loaded building, -999999 when unknown.
  int resolveSiteFromBuilding(int buildingId) const override;

  // The parent links, locked; no queue is asked.
  std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& level) const override;
  std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& building) const override;
  // The site's building identifiers in content order; none for an unknown site.
  std::optional<std::vector<int>> getBuildingIdentifiers(int siteId) const override;

  // A successful Sites update reloads; every other notification is ignored. On the manager's queue.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;

 private:
  // Reads the stored sites; when they differ from the loaded ones, rebuilds the tables and tells the
  // listeners. Silent without an open store.
  void loadSites();
  void rebuildTables(const std::vector<std::shared_ptr<__KVRSite>>& sites);
  void addBuilding(const std::shared_ptr<__KVRSite>& site, const std::shared_ptr<__KVRBuilding>& building);
  void advertiseChanged();

  std::unordered_map<int, int> _siteIdByBuildingId;
  std::unordered_map<std::string, int> _buildingIdByExternalId;
  std::unordered_map<std::string, int> _siteIdByExternalId;
  std::unordered_map<int, std::shared_ptr<__KVRSite>> _sitesById;
  std::unordered_map<int, std::shared_ptr<__KVRBuilding>> _buildingsById;
  std::unordered_map<int, std::map<int, std::shared_ptr<__KVRLevel>>> _levelsByBuildingId;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::weak_ptr<__KVRDataManagerAdvertiser> _dataManager;
  std::shared_ptr<__KVRBeaconStorage> _beaconStorage;
  bool _isStarted = false;
  std::vector<std::shared_ptr<__KVRSite>> _sites;  // as last loaded, in stored order
};
