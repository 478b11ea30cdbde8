/*
 * Looks in its own maps first, asks the manager on a miss and stores whatever comes back, a null
 * pointer included.
 */
#include "content/site_building_level_cache.h"

__KVRSiteBuildingLevelCache::__KVRSiteBuildingLevelCache(std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager)
    : _siteBuildingManager(std::move(siteBuildingManager)) {}

std::shared_ptr<__KVRLevel> __KVRSiteBuildingLevelCache::getLevel(int buildingId, int levelIndex) {
  if (buildingId == KVR::kUnsetInteger || levelIndex == KVR::kUnsetInteger) return nullptr;
  const std::pair<int, int> key(buildingId, levelIndex);
  auto found = _cachedLevels.find(key);
  if (found != _cachedLevels.end()) return found->second;
  return _cachedLevels[key] = _siteBuildingManager->getLevel(buildingId, levelIndex);
}

int __KVRSiteBuildingLevelCache::getSiteIdForBuilding(int buildingId) {
  auto found = _cachedBuildings.find(buildingId);
  if (found == _cachedBuildings.end()) {
    // The stored pointer may be null for an unknown building, hence the test that follows.
    found = _cachedBuildings.emplace(buildingId, _siteBuildingManager->getBuilding(buildingId)).first;
  }
  if (!found->second) return KVR::kUnsetInteger;
  // The building refers to its site weakly, so the site can be gone while the building is still
  // cached here.
  std::shared_ptr<__KVRSite> site = found->second->_site.lock();
  return site ? site->_internalIdentifier : KVR::kUnsetInteger;
}

__KVRGeoPoint __KVRSiteBuildingLevelCache::getSiteCenter(int siteId) {
  const __KVRGeoPoint unset(KVR::kUnsetInteger, KVR::kUnsetInteger);
  if (siteId == KVR::kUnsetInteger) return unset;
  auto found = _cachedSites.find(siteId);
  // The cached site carries its centre, computed when the manager built its tables, so nothing is
  // calculated here.
  if (found == _cachedSites.end()) found = _cachedSites.emplace(siteId, _siteBuildingManager->getSite(siteId)).first;
  return found->second ? found->second->_center : unset;
}

void __KVRSiteBuildingLevelCache::clear() {
  _cachedSites.clear();
  _cachedBuildings.clear();
  _cachedLevels.clear();
}
