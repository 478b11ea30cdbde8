/*
 * Answers queries for points of interest by place, by group title and by identifier, and lists a
 * site's types. Most public methods follow one path: reject a null place, request the load, then
 * read the shared maps inside _queue->dispatchSync. Title queries go through namedGroups, which
 * builds the place's container with getPois and keeps the matching groups. Look-ups by fid or eid
 * share indexedPoi, request no load and tell the listeners afterwards, whether or not something
 * was found.
 */
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi/poi_manager.h"

// The load is requested for the building, while the list is later picked from the records of its
// site.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPois(std::shared_ptr<__KVRBuilding> building,
                                                            const std::vector<std::string>& types,
                                                            bool sortByProximity) const {
  if (!building) {
    KVR_LOG_WARNING("building is null, cannot get pois");
    return nullptr;
  }
  requestBuildingLoad(building->_internalIdentifier);
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  _queue->dispatchSync([&] { pois = getPoiList(building, types); });
  return containerOf(std::move(pois), sortByProximity);
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPois(std::shared_ptr<__KVRLevel> level,
                                                            const std::vector<std::string>& types,
                                                            bool sortByProximity) const {
  // One check covers both failures, since buildingOf returns null for a null level as well as for
  // a level without a building.
  std::shared_ptr<__KVRBuilding> building = buildingOf(level);
  if (!building) {
    KVR_LOG_WARNING("level or doesn't have a building is null, cannot get pois");
    return nullptr;
  }
  requestBuildingLoad(building->_internalIdentifier);
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  _queue->dispatchSync([&] { pois = getPoiList(level, types); });
  return containerOf(std::move(pois), sortByProximity);
}

// The groups of all whose title is exactly name, without a POI list of their own.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::groupsWithName(std::shared_ptr<__KVRPoiContainer> all,
                                                                   const std::string& name) const {
  auto result = std::make_shared<__KVRPoiContainer>();
  // getPois returns null for a place it cannot use; that counts here as no groups.
  if (!all) return result;
  for (const std::shared_ptr<__KVRPoiGroup>& group : all->_groups) {
    if (group->title() == name) result->_groups.push_back(group);
  }
  return result;
}

// Place selects the getPois overload, so site, building and level share this code. Null means the
// site is not loaded; an empty container means it is loaded but no group has that title.
template <typename Place>
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::namedGroups(const std::shared_ptr<Place>& place, int siteId,
                                                                const std::string& name) const {
  requestSiteLoad(siteId);
  auto result = std::make_shared<__KVRPoiContainer>();
  _queue->dispatchSync([&] {
    if (!arePoisLoadedForSite(siteId)) {
      KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
      result = nullptr;
      return;
    }
    // The empty type list switches the filter off. getPois enters dispatchSync on the same queue
    // again from inside this block, so the queue has to allow nested calls.
    result = groupsWithName(getPois(place, {}, false), name);
  });
  return result;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPoisWithName(std::shared_ptr<__KVRSite> site,
                                                                    const std::string& name) const {
  if (!site) {
    KVR_LOG_WARNING("Site is null, cannot get pois");
    return nullptr;
  }
  return namedGroups(site, site->_internalIdentifier, name);
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPoisWithName(std::shared_ptr<__KVRBuilding> building,
                                                                    const std::string& name) const {
  if (!building) {
    KVR_LOG_WARNING("building is null, cannot get pois");
    return nullptr;
  }
  // A building without a known site passes kUnsetInteger as the site identifier.
  return namedGroups(building, siteIdOf(building), name);
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPoisWithName(std::shared_ptr<__KVRLevel> level,
                                                                    const std::string& name) const {
  if (!level) {
    KVR_LOG_WARNING("level is null, cannot get pois");
    return nullptr;
  }
  // The site is reached in two steps, level to building and building to site; a gap in either
  // gives kUnsetInteger.
  return namedGroups(level, siteIdOf(buildingOf(level)), name);
}

namespace {

// Overloaded on the key type so that indexedPoi can log either kind of identifier.
std::string keyText(const __KVRUuid& fid) { return "fid=" + fid.toString(); }
std::string keyText(const std::string& eid) { return "eid='" + eid + "'"; }

}  // namespace

// Must run on the queue, as it reads the shared maps. A site not loaded, a site not indexed and an
// unknown key all give null; only the log message tells them apart.
template <typename Key>
std::shared_ptr<__KVRPoi> __KVRPoiManager::indexedPoi(
    const std::unordered_map<int, std::unordered_map<Key, std::shared_ptr<__KVRPoi>>>& index, int siteId,
    const Key& key) const {
  if (!arePoisLoadedForSite(siteId)) {
    KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
    return nullptr;
  }
  auto site = index.find(siteId);
  if (site == index.end()) {
    KVR_LOG_INFO("Pois are not indexed for site=%d", siteId);
    return nullptr;
  }
  auto found = site->second.find(key);
  if (found == site->second.end()) {
    KVR_LOG_INFO("Poi with %s could not be found in site=%d", keyText(key).c_str(), siteId);
    return nullptr;
  }
  return found->second;
}

// A null site returns before any announcement. Otherwise listeners receive the requested fid even
// when the look-up fails.
std::shared_ptr<__KVRPoi> __KVRPoiManager::getPoiWithFid(std::shared_ptr<__KVRSite> site, const __KVRUuid& fid) {
  if (!site) {
    KVR_LOG_WARNING("Site is null, cannot get pois");
    return nullptr;
  }
  const int siteId = site->_internalIdentifier;
  std::shared_ptr<__KVRPoi> poi;
  // The map is named inside the block, so it is read only while the queue runs it.
  _queue->dispatchSync([&] { poi = indexedPoi(_poisByFid, siteId, fid); });
  advertiseUpdatedSearchedPoi(nullptr, fid, "<last>");
  return poi;
}

std::shared_ptr<__KVRPoi> __KVRPoiManager::getPoiWithEid(std::shared_ptr<__KVRSite> site, const std::string& eid) {
  if (!site) {
    KVR_LOG_WARNING("Site is null, cannot get pois");
    return nullptr;
  }
  const int siteId = site->_internalIdentifier;
  std::shared_ptr<__KVRPoi> poi;
  _queue->dispatchSync([&] { poi = indexedPoi(_poisByEid, siteId, eid); });
  // Announced after the block has ended. An eid that was not found is reported with the nil
  // identifier, together with the text that was asked for.
  advertiseUpdatedSearchedPoi(nullptr, poi ? poi->getFid() : __KVRUuid(), eid);
  return poi;
}

// Returns a copy of the sorted list that indexPois prepared, so no points of interest are scanned.
// A null site or one that is not loaded gives an empty list.
std::vector<std::string> __KVRPoiManager::getAllPoiTypes(std::shared_ptr<__KVRSite> site) const {
  if (!site) {
    KVR_LOG_WARNING("site is null, cannot get poi types");
    return {};
  }
  const int siteId = site->_internalIdentifier;
  requestSiteLoad(siteId);
  std::vector<std::string> types;
  _queue->dispatchSync([&] {
    if (!arePoisLoadedForSite(siteId)) {
      KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
      return;
    }
    types = _sitePois.at(siteId)._types;
  });
  return types;
}
