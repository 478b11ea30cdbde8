// __KVRSiteBuildingLevelCache: a memo in front of the site and building manager for the position
// engine, which asks for levels, the sites of buildings and site centres on every sighting. A repeated
// question is answered without waiting on the manager's queue; answers, empty ones included, stay until
// clear(), which the owner calls when the manager announces changed content. Owned by value; no lock:
// its owner uses and clears it from its own queue only.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "content/site_building_manager.h"
#include "geometry/geo_point.h"

class __KVRSiteBuildingLevelCache {
 public:
  explicit __KVRSiteBuildingLevelCache(std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);

  // Empty for -999999 in either argument, without asking the manager.
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex);
  // The internal identifier of the building's site while that site lives, else -999999.
  int getSiteIdForBuilding(int buildingId);
  // The site's centre; the unset point for -999999 (without asking) or an unknown site.
  __KVRGeoPoint getSiteCenter(int siteId);
  void clear();

 private:
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::unordered_map<int, std::shared_ptr<__KVRSite>> _cachedSites;
  std::unordered_map<int, std::shared_ptr<__KVRBuilding>> _cachedBuildings;
  std::map<std::pair<int, int>, std::shared_ptr<__KVRLevel>> _cachedLevels;
};
