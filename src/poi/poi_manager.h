// __KVRPoiManager: the points of interest of every site in memory. It loads a site's stored points of
// interest on demand (or as soon as new content was stored, unless told to load lazily), gives them
// a translator chain that follows the user's preferred language, and answers the lists, proximity
// orderings, look-ups and ranked text searches of the Java layer.
//
// Owned by the core object (std::make_shared; stopQueue before release). The per-site caches, the
// configuration section, the searcher and the lazy flag belong to "PoiManagerQueue": every public
// operation runs its reads there as one synchronous task (inline when already on that queue), and the
// content, configuration and site notifications arrive there. Argument checks, load requests, proximity
// sorting and container building run on the caller's thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "content/data_manager_listener.h"
#include "content/site_building_manager_listener.h"
#include "foundation/manager_base.h"
#include "foundation/uuid.h"
#include "geometry/location.h"
#include "poi/poi_manager_listener.h"
#include "poi/poi_searcher.h"
#include "poi/site_pois.h"

class __KVRApproximateDistanceSource;
class __KVRBuilding;
class __KVRConfigurationManager;
class __KVRConfigurationSection;
class __KVRDataManager;
class __KVRDataStorage;
class __KVRLastValidLocationSource;
class __KVRLevel;
class __KVRPoi;
class __KVRPoiContainer;
class __KVRPoiSearcher;
class __KVRSite;
class __KVRSiteBuildingManager;
class __KVRUserManager;

class __KVRPoiManager : public __KVRManagerBase<__KVRPoiManager, __KVRPoiManagerListener>,
                        public __KVRDataManagerListener,
                        public __KVRConfigurationManagerListener,
                        public __KVRSiteBuildingManagerListener {
 public:
  __KVRPoiManager(std::shared_ptr<__KVRDataStorage> dataStorage, std::weak_ptr<__KVRDataManager> dataManager,
                  std::weak_ptr<__KVRUserManager> userManager,
                  std::shared_ptr<__KVRConfigurationManager> configurationManager,
                  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                  std::weak_ptr<__KVRLastValidLocationSource> positionManager,
                  std::shared_ptr<__KVRApproximateDistanceSource> pathManager);
  ~__KVRPoiManager() override;

  // Registers with the content, configuration and site managers and takes the global configuration;
  // a second start only logs.
  void start();
  // Unregisters and drops every site; queries still work and load on demand.
  void stop();
  void resetCache();
  void resetCache(int siteId);
  // Loads the site when it has stored points of interest; false for -999999 or a stopped queue.
  bool arePoisLoadedForSite(int siteId) const;
  bool hasContentForSite(int siteId) const;
  void setShouldLoadContentLazily(bool value);

  // Lists (filtered by type; an empty request filters nothing) and containers; null for a null
  // argument. With sortByProximity, nearest first from the last valid location.
  std::shared_ptr<__KVRPoiContainer> getPois(std::shared_ptr<__KVRSite> site, const std::vector<std::string>& types,
                                             bool sortByProximity) const;
  std::shared_ptr<__KVRPoiContainer> getPois(std::shared_ptr<__KVRBuilding> building,
                                             const std::vector<std::string>& types, bool sortByProximity) const;
  std::shared_ptr<__KVRPoiContainer> getPois(std::shared_ptr<__KVRLevel> level, const std::vector<std::string>& types,
                                             bool sortByProximity) const;
  // The groups titled exactly name (no POI list of their own); null when the site cannot be loaded.
  std::shared_ptr<__KVRPoiContainer> getPoisWithName(std::shared_ptr<__KVRSite> site, const std::string& name) const;
  std::shared_ptr<__KVRPoiContainer> getPoisWithName(std::shared_ptr<__KVRBuilding> building,
                                                     const std::string& name) const;
  std::shared_ptr<__KVRPoiContainer> getPoisWithName(std::shared_ptr<__KVRLevel> level, const std::string& name) const;
  // Reported to the listeners, found or not.
  std::shared_ptr<__KVRPoi> getPoiWithFid(std::shared_ptr<__KVRSite> site, const __KVRUuid& fid);
  std::shared_ptr<__KVRPoi> getPoiWithEid(std::shared_ptr<__KVRSite> site, const std::string& eid);
  // One type code per normalised type, sorted.
  std::vector<std::string> getAllPoiTypes(std::shared_ptr<__KVRSite> site) const;
  // Ranked text search; never null. Each search is reported to the listeners.
  std::shared_ptr<__KVRPoiContainer> searchPois(std::shared_ptr<__KVRSite> site, const std::string& text,
                                                const std::vector<std::string>& types, bool matchAllWordsOnly);
  std::shared_ptr<__KVRPoiContainer> searchPois(std::shared_ptr<__KVRBuilding> building, const std::string& text,
                                                const std::vector<std::string>& types, bool matchAllWordsOnly);

  void advertiseChangedPoisForSite(std::shared_ptr<__KVRSite> site);
  void advertiseUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> container, const __KVRUuid& poiId,
                                   const std::string& text);

  // The title, word, fuzzy, keyword, description and type predicates; the default-language ones only
  // when the section's shouldIncludeDefaultLanguageInPoiResults is true.
  static std::shared_ptr<__KVRPoiSearcher> createPoiSearcher(const std::shared_ptr<__KVRConfigurationSection>& section);

  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;
  void onConfigurationManagerChangedGlobalConfiguration() override;
  void onSiteManagerDataChanged() override;

 private:
  // On the queue.
  bool loadPoisFromStorage(int siteId) const;
  void indexPois(int siteId) const;
  std::vector<std::shared_ptr<__KVRPoi>> getPoiList(std::shared_ptr<__KVRSite> site,
                                                    const std::vector<std::string>& types) const;
  std::vector<std::shared_ptr<__KVRPoi>> getPoiList(std::shared_ptr<__KVRBuilding> building,
                                                    const std::vector<std::string>& types) const;
  std::vector<std::shared_ptr<__KVRPoi>> getPoiList(std::shared_ptr<__KVRLevel> level,
                                                    const std::vector<std::string>& types) const;
  std::shared_ptr<__KVRPoiContainer> searchPois(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                                                const std::string& text, bool matchAllWordsOnly);
  // The search core over an index (limited to selection when given): ordered by proximity inside a
  // rank when a location is known, then reported.
  std::shared_ptr<__KVRPoiContainer> searchIndex(const std::shared_ptr<const __KVRPoiSearchIndex>& index,
                                                 const __KVRPoiSearchIndex::Set* selection, const std::string& text,
                                                 bool matchAllWordsOnly);
  // The search index of the site's points of interest in load order, made again after a language change.
  std::shared_ptr<const __KVRPoiSearchIndex> siteIndex(int siteId) const;
  // Those of the index's points of interest that getPoiList keeps for the place and types; null for all.
  std::unique_ptr<__KVRPoiSearchIndex::Set> selectionFor(const std::shared_ptr<__KVRSite>& site,
                                                         const __KVRPoiSearchIndex& index,
                                                         const std::vector<std::string>& types) const;
  std::unique_ptr<__KVRPoiSearchIndex::Set> selectionFor(const std::shared_ptr<__KVRBuilding>& building,
                                                         const __KVRPoiSearchIndex& index,
                                                         const std::vector<std::string>& types) const;
  std::shared_ptr<__KVRPoiContainer> groupsWithName(std::shared_ptr<__KVRPoiContainer> all,
                                                    const std::string& name) const;
  // The bodies shared by the site, building and level forms of the name and search queries.
  template <typename Place>
  std::shared_ptr<__KVRPoiContainer> namedGroups(const std::shared_ptr<Place>& place, int siteId,
                                                 const std::string& name) const;
  template <typename Place>
  std::shared_ptr<__KVRPoiContainer> searchTask(const std::shared_ptr<Place>& place, int siteId,
                                                const std::string& text, const std::vector<std::string>& types,
                                                bool matchAllWordsOnly);
  // The indexed point of interest of a site, or null with the log line of what is missing.
  template <typename Key>
  std::shared_ptr<__KVRPoi> indexedPoi(
      const std::unordered_map<int, std::unordered_map<Key, std::shared_ptr<__KVRPoi>>>& index, int siteId,
      const Key& key) const;

  // On the caller's thread.
  std::shared_ptr<__KVRPoiContainer> containerOf(std::vector<std::shared_ptr<__KVRPoi>> pois,
                                                 bool sortByProximity) const;
  void sortPoisByProximity(std::vector<std::shared_ptr<__KVRPoi>>& pois) const;
  std::shared_ptr<__KVRPoiContainer> makePoiContainer(const std::vector<std::shared_ptr<__KVRPoi>>& pois) const;
  // The last valid location, or an invalid one when the position manager is gone.
  __KVRLocation currentLocation(bool& hasPositionManager) const;
  int siteIdOf(const std::shared_ptr<__KVRBuilding>& building) const;
  std::shared_ptr<__KVRBuilding> buildingOf(const std::shared_ptr<__KVRLevel>& level) const;
  void requestSiteLoad(int siteId) const;
  void requestBuildingLoad(int buildingId) const;

  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::weak_ptr<__KVRDataManager> _dataManager;
  std::weak_ptr<__KVRUserManager> _userManager;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::weak_ptr<__KVRLastValidLocationSource> _positionManager;
  std::shared_ptr<__KVRApproximateDistanceSource> _pathManager;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  std::atomic<bool> _isStarted{false};
  mutable std::unordered_map<int, __KVRSitePois> _sitePois;
  mutable std::unordered_map<int, std::unordered_map<__KVRUuid, std::shared_ptr<__KVRPoi>>> _poisByFid;
  mutable std::unordered_map<int, std::unordered_map<std::string, std::shared_ptr<__KVRPoi>>> _poisByEid;
  // The search index of each loaded site (see siteIndex).
  mutable std::unordered_map<int, std::shared_ptr<const __KVRPoiSearchIndex>> _searchIndexes;
  bool _shouldLoadContentLazily = false;
  std::shared_ptr<__KVRPoiSearcher> _searcher;
};
