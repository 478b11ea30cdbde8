/*
 * Filters a site's loaded points of interest by place and type and wraps the result in a
 * container, sorted by distance when asked. The getPoiList overloads read _sitePois, so getPois
 * runs them inside _queue->dispatchSync; they return a separate list of shared pointers, which is
 * sorted and wrapped after that block. The last valid location feeds both the sort and the
 * comparison given to the container. The remaining helpers climb from level to building to site
 * and pass load requests to the data manager.
 */
#include <algorithm>
#include <unordered_set>

#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "poi/last_valid_location_source.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "content/data_manager.h"
#include "poi/poi_manager.h"
#include "poi/proximity_order.h"

namespace {

using TypeSet = std::unordered_set<std::string>;

// An empty set lets everything through; otherwise one hit is enough, on the search type or on the
// type code. The match is exact: with {"cafe"}, a type code "cafe" passes even if the search type
// reads "coffee shop".
bool passesTypes(const __KVRPoi& poi, const TypeSet& types) {
  return types.empty() || types.count(poi.getSearchType(true)) != 0 || types.count(poi.getTypeCode()) != 0;
}

}  // namespace

// Needs a non-null site. The result keeps the order of the stored list, which loading sorted by
// name.
std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiManager::getPoiList(std::shared_ptr<__KVRSite> site,
                                                                   const std::vector<std::string>& types) const {
  const TypeSet typeSet = __KVRStringHelper::keywordSet(types);
  const int siteId = site->_internalIdentifier;
  // Has to stay ahead of at(), which throws for a site that has no record.
  if (!arePoisLoadedForSite(siteId)) {
    KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
    return {};
  }
  const std::vector<std::shared_ptr<__KVRPoi>>& all = _sitePois.at(siteId)._pois;
  if (typeSet.empty()) return all;
  std::vector<std::shared_ptr<__KVRPoi>> kept;
  for (const std::shared_ptr<__KVRPoi>& poi : all) {
    if (passesTypes(*poi, typeSet)) kept.push_back(poi);
  }
  return kept;
}

// Needs a non-null building. Points of interest are stored per site, so the site's whole list is
// scanned and the building identifier picks out the matches.
std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiManager::getPoiList(std::shared_ptr<__KVRBuilding> building,
                                                                   const std::vector<std::string>& types) const {
  const TypeSet typeSet = __KVRStringHelper::keywordSet(types);
  const int siteId = siteIdOf(building);
  if (!arePoisLoadedForSite(siteId)) {
    KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
    return {};
  }
  std::vector<std::shared_ptr<__KVRPoi>> kept;
  for (const std::shared_ptr<__KVRPoi>& poi : _sitePois.at(siteId)._pois) {
    if (poi->getLocation()._buildingId == building->_internalIdentifier && passesTypes(*poi, typeSet)) {
      kept.push_back(poi);
    }
  }
  return kept;
}

// A level without a building leaves both identifiers at kUnsetInteger, so the loaded check is made
// for that value.
std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiManager::getPoiList(std::shared_ptr<__KVRLevel> level,
                                                                   const std::vector<std::string>& types) const {
  std::shared_ptr<__KVRBuilding> building = buildingOf(level);
  const int buildingId = building ? building->_internalIdentifier : KVR::kUnsetInteger;
  const int siteId = siteIdOf(building);
  if (!arePoisLoadedForSite(siteId)) {
    KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
    return {};
  }
  const TypeSet typeSet = __KVRStringHelper::keywordSet(types);
  std::vector<std::shared_ptr<__KVRPoi>> kept;
  for (const std::shared_ptr<__KVRPoi>& poi : _sitePois.at(siteId)._pois) {
    const __KVRLocation location = poi->getLocation();
    // Building and index are tested together because two buildings can share a level index: for
    // index 2 of building 7, a point of interest at index 2 of building 8 is dropped.
    if (location._buildingId == buildingId && location._levelIndex == level->_index && passesTypes(*poi, typeSet)) {
      kept.push_back(poi);
    }
  }
  return kept;
}

// Null means there was no site; a site without matches or not yet loaded gives a container made
// from an empty list.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::getPois(std::shared_ptr<__KVRSite> site,
                                                            const std::vector<std::string>& types,
                                                            bool sortByProximity) const {
  if (!site) {
    KVR_LOG_WARNING("Site is null, cannot get pois");
    return nullptr;
  }
  requestSiteLoad(site->_internalIdentifier);
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  // Capturing the locals by reference relies on dispatchSync returning only once the block has
  // run.
  _queue->dispatchSync([&] { pois = getPoiList(site, types); });
  return containerOf(std::move(pois), sortByProximity);
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::containerOf(std::vector<std::shared_ptr<__KVRPoi>> pois,
                                                                bool sortByProximity) const {
  if (sortByProximity) sortPoisByProximity(pois);
  return makePoiContainer(pois);
}

// The flag lets callers tell a missing location source from one whose last location is unusable;
// without a source the location carries unset identifiers.
__KVRLocation __KVRPoiManager::currentLocation(bool& hasPositionManager) const {
  std::shared_ptr<__KVRLastValidLocationSource> positionManager = _positionManager.lock();
  hasPositionManager = positionManager != nullptr;
  if (!positionManager) return __KVRLocation(KVR::kUnsetInteger, KVR::kUnsetInteger);
  return positionManager->getLastValidLocation();
}

// Leaves the order as it was when there is no location source or no usable location, so callers
// still get the full list.
void __KVRPoiManager::sortPoisByProximity(std::vector<std::shared_ptr<__KVRPoi>>& pois) const {
  bool hasPositionManager = false;
  const __KVRLocation location = currentLocation(hasPositionManager);
  if (!hasPositionManager) {
    KVR_LOG_WARNING("Tried to sort pois by distance but position manager is not available");
    return;
  }
  if (!__KVRProximityOrder::isUsableReference(location)) {
    KVR_LOG_WARNING("Tried to sort pois by distance but no valid location is available");
    return;
  }
  __KVRProximityOrder order(_pathManager, location);
  std::vector<std::pair<double, std::shared_ptr<__KVRPoi>>> keyed;
  keyed.reserve(pois.size());
  // Each distance is computed once, not at every comparison. The pointers are moved out, leaving
  // pois with empty entries until the last loop refills it.
  for (std::shared_ptr<__KVRPoi>& poi : pois) keyed.emplace_back(order.distanceOf(*poi), std::move(poi));
  // Nearest first: distances 12, 3.5 and 7 become 3.5, 7 and 12. std::sort is not stable, so equal
  // distances may swap places.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t index = 0; index < keyed.size(); ++index) pois[index] = std::move(keyed[index].second);
}

// The container receives a distance comparison only when there is a usable location; otherwise it
// is built from the list alone.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::makePoiContainer(
    const std::vector<std::shared_ptr<__KVRPoi>>& pois) const {
  bool hasPositionManager = false;
  const __KVRLocation location = currentLocation(hasPositionManager);
  if (hasPositionManager && __KVRProximityOrder::isUsableReference(location)) {
    return std::make_shared<__KVRPoiContainer>(pois, __KVRProximityOrder::comparison(_pathManager, location));
  }
  return std::make_shared<__KVRPoiContainer>(pois);
}

// Prefers the manager's parent look-up and falls back to the building's own link without a
// manager. A null building or an unknown site gives kUnsetInteger.
int __KVRPoiManager::siteIdOf(const std::shared_ptr<__KVRBuilding>& building) const {
  if (!building) return KVR::kUnsetInteger;
  std::shared_ptr<__KVRSite> site =
      _siteBuildingManager ? _siteBuildingManager->getParentSite(*building) : building->getSite().lock();
  return site ? site->_internalIdentifier : KVR::kUnsetInteger;
}

std::shared_ptr<__KVRBuilding> __KVRPoiManager::buildingOf(const std::shared_ptr<__KVRLevel>& level) const {
  if (!level) return nullptr;
  return _siteBuildingManager ? _siteBuildingManager->getParentBuilding(*level) : level->getBuilding().lock();
}

// The data manager is held weakly; once it is gone, the request is dropped silently and callers go
// on with what is loaded.
void __KVRPoiManager::requestSiteLoad(int siteId) const {
  if (std::shared_ptr<__KVRDataManager> dataManager = _dataManager.lock()) dataManager->loadDataForSite(siteId);
}

void __KVRPoiManager::requestBuildingLoad(int buildingId) const {
  if (std::shared_ptr<__KVRDataManager> dataManager = _dataManager.lock()) {
    dataManager->loadDataForBuilding(buildingId);
  }
}
