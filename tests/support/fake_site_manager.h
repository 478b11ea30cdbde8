// A stand-in for the site model and its manager, for the geometry tests until the site and building
// manager exists: minimal __KVRSite, __KVRBuilding and __KVRLevel with the members the location types
// read, and a lookup that answers from tables and counts its queries. Header-only and included only by
// tests that do not link the real site model, whose classes have the same names.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "geometry/site_building_lookup.h"

class __KVRSite {
 public:
  explicit __KVRSite(int internalIdentifier) : _internalIdentifier(internalIdentifier) {}
  int _internalIdentifier;
};

class __KVRBuilding {
 public:
  __KVRBuilding(int internalIdentifier, std::weak_ptr<__KVRSite> site)
      : _internalIdentifier(internalIdentifier), _site(std::move(site)) {}
  int _internalIdentifier;
  std::weak_ptr<__KVRSite> _site;
};

class __KVRLevel {
 public:
  __KVRLevel(int index, std::weak_ptr<__KVRBuilding> building)
      : _index(index), _building(std::move(building)) {}
  int _index;
  std::weak_ptr<__KVRBuilding> _building;
};

namespace KVR::test {

class FakeSiteManager : public __KVRSiteBuildingLookup {
 public:
  std::shared_ptr<__KVRSite> addSite(int id) { return _sites[id] = std::make_shared<__KVRSite>(id); }
  std::shared_ptr<__KVRBuilding> addBuilding(int id, const std::shared_ptr<__KVRSite>& site) {
    return _buildings[id] = std::make_shared<__KVRBuilding>(id, site);
  }
  std::shared_ptr<__KVRLevel> addLevel(const std::shared_ptr<__KVRBuilding>& building, int index) {
    return _levels[{building->_internalIdentifier, index}] = std::make_shared<__KVRLevel>(index, building);
  }
  // Forgets a building, as a reload of the site model without it would; levels keep their weak link.
  void dropBuilding(int id) { _buildings.erase(id); }

  std::shared_ptr<__KVRSite> getSite(int siteId) const override {
    ++lookups;
    auto found = _sites.find(siteId);
    return found == _sites.end() ? nullptr : found->second;
  }
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const override {
    ++lookups;
    auto found = _buildings.find(buildingId);
    return found == _buildings.end() ? nullptr : found->second;
  }
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const override {
    ++lookups;
    auto found = _levels.find({buildingId, levelIndex});
    return found == _levels.end() ? nullptr : found->second;
  }
  std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& level) const override {
    return level._building.lock();
  }
  std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& building) const override {
    return building._site.lock();
  }

  mutable int lookups = 0;  // synchronous lookups asked (parent links not counted)

 private:
  std::map<int, std::shared_ptr<__KVRSite>> _sites;
  std::map<int, std::shared_ptr<__KVRBuilding>> _buildings;
  std::map<std::pair<int, int>, std::shared_ptr<__KVRLevel>> _levels;
};

}  // namespace KVR::test
