// A site model in memory: sites, buildings and levels added by hand and looked up as the site and
// building manager would. Header-only; not locked (fill it before handing it out).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "geometry/site_building_lookup.h"

namespace KVR::test {

class FakeSiteModel : public __KVRSiteBuildingLookup {
 public:
  // The level, with its building and site made on first use; titles only where a test reads them.
  std::shared_ptr<__KVRLevel> addLevel(int siteId, int buildingId, int index, const std::string& longTitle = "",
                                       const std::string& buildingTitle = "Building") {
    auto& site = _sites[siteId];
    if (!site) site = std::make_shared<__KVRSite>(siteId, "", "Site");
    auto& building = _buildings[buildingId];
    if (!building) building = std::make_shared<__KVRBuilding>(buildingId, "", buildingTitle, site);
    return _levels[{buildingId, index}] = std::make_shared<__KVRLevel>(index, "", longTitle, building, "");
  }

  std::shared_ptr<__KVRSite> getSite(int siteId) const override { return find(_sites, siteId); }
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const override { return find(_buildings, buildingId); }
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const override {
    return find(_levels, std::make_pair(buildingId, levelIndex));
  }
  std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& level) const override {
    return level._building.lock();
  }
  std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& building) const override {
    return building._site.lock();
  }

 private:
  template <typename Map, typename Key>
  static typename Map::mapped_type find(const Map& map, const Key& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
  }

  std::map<int, std::shared_ptr<__KVRSite>> _sites;
  std::map<int, std::shared_ptr<__KVRBuilding>> _buildings;
  std::map<std::pair<int, int>, std::shared_ptr<__KVRLevel>> _levels;
};

}  // namespace KVR::test
