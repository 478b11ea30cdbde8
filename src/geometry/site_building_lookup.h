// __KVRSiteBuildingLookup: the seam between the location types and the site manager. Locations, features
// and path nodes resolve their cached site, building and level through it. The site and building
// manager implements it (its synchronous lookups, which run on its own queue and answer empty once that
// queue has stopped); tests use a fake.
//
// The site model lives in this folder too, but the location headers know its classes only by name, so
// that every user of a location does not compile the site model's polygons and maps. Two exceptions:
// the location constructor that takes the three objects reads `_internalIdentifier` of the site and
// the building and `_index` of the level (see location.h), and the parent links are read through this
// interface.
#pragma once

#include <memory>

class __KVRSite;
class __KVRBuilding;
class __KVRLevel;

class __KVRSiteBuildingLookup {
 public:
  virtual ~__KVRSiteBuildingLookup() = default;

  // The cached site, building, or level of that index in that building; empty when unknown.
  virtual std::shared_ptr<__KVRSite> getSite(int siteId) const = 0;
  virtual std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const = 0;
  virtual std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const = 0;

  // The site model's parent links, locked: a level's building and a building's site; empty when the
  // parent no longer exists. Reading them asks no queue.
  virtual std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& level) const = 0;
  virtual std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& building) const = 0;
};
