// The location types over the real site model: construction from sites, buildings and levels, and the
// resolution of their cached objects, through a lookup that answers from tables and counts its queries.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "geometry/calculated_location.h"
#include "geometry/feature.h"
#include "geometry/location.h"
#include "geometry/site.h"
#include "parsed_json.h"

namespace {

// Stands in for the site model. Its tables own the objects, while a level refers to its building,
// and a building to its site, only weakly. An object removed from its table therefore lives on
// only as long as a test still holds it.
class CountingSiteLookup : public __KVRSiteBuildingLookup {
 public:
  // Each add method stores the object under its identifier and returns the same pointer, so a test
  // can compare identities. Adding an identifier again replaces the earlier object.
  std::shared_ptr<__KVRSite> addSite(int id) { return _sites[id] = std::make_shared<__KVRSite>(id, "", "S"); }
  std::shared_ptr<__KVRBuilding> addBuilding(int id, const std::shared_ptr<__KVRSite>& site) {
    return _buildings[id] = std::make_shared<__KVRBuilding>(id, "", "B", site);
  }
  std::shared_ptr<__KVRLevel> addLevel(const std::shared_ptr<__KVRBuilding>& building, int index) {
    // The key is the building's identifier together with the index, because an index alone is
    // unique only within one building.
    return _levels[{building->_internalIdentifier, index}] =
               std::make_shared<__KVRLevel>(index, "", "", building, "");
  }
  // Forgets a building, as a reload of the site model without it would; levels keep their weak link.
  void dropBuilding(int id) { _buildings.erase(id); }

  std::shared_ptr<__KVRSite> getSite(int siteId) const override { return find(_sites, siteId); }
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const override { return find(_buildings, buildingId); }
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const override {
    return find(_levels, std::make_pair(buildingId, levelIndex));
  }
  // Follows the level's own link and not the table, so it returns null once the building is gone,
  // even though the level can still be found.
  std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& level) const override {
    return level._building.lock();
  }
  std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& building) const override {
    return building._site.lock();
  }

  // Mutable because the lookup methods are const and still have to count.
  mutable int lookups = 0;  // lookups by identifier (parent links not counted)

 private:
  template <class Map, class Key>
  typename Map::mapped_type find(const Map& map, const Key& key) const {
    // Counts before searching, so a lookup that finds nothing is counted too.
    ++lookups;
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
  }

  std::map<int, std::shared_ptr<__KVRSite>> _sites;
  std::map<int, std::shared_ptr<__KVRBuilding>> _buildings;
  // An ordered map takes the pair as its key directly; the standard library has no hash for pairs.
  std::map<std::pair<int, int>, std::shared_ptr<__KVRLevel>> _levels;
};

TEST(LocationOverTheSiteModel, EqualityIgnoresTheCachedObjects) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  const __KVRLocation a(__KVRGeoPoint(47, 8), site, nullptr, nullptr);
  // Built from identifiers, so it holds no site object, while a holds one. The latitude is 5e-11
  // degrees off, which the comparison must tolerate. The last three arguments are level index,
  // site and building.
  const __KVRLocation b(__KVRGeoPoint(47 + 5e-11, 8), -999999, 3, -999999);
  EXPECT_TRUE(__KVRLocation::isEqual(a, b));
  EXPECT_FALSE(__KVRLocation::isEqual(a, __KVRLocation(__KVRGeoPoint(47, 8), -999999, 4, -999999)));
  // 46 is the serialized type of a plain location; this comparison goes through the base class and
  // must agree with the direct one.
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocationAware>(46, &a, &b));
}

TEST(LocationOverTheSiteModel, ConstructionFromTheSiteModel) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  const auto building = sites.addBuilding(7, site);
  const auto level = sites.addLevel(building, -1);
  const __KVRLocation location(__KVRGeoPoint(47, 8), site, building, level);
  EXPECT_EQ(location.getSiteId(), 3);
  EXPECT_EQ(location.getBuildingId(), 7);
  EXPECT_EQ(location.getLevelIndex(), -1);
  EXPECT_EQ(location.getLevel(), level);
  // The building belongs to site 3, but the constructor does not follow that link: a part passed
  // as null leaves its identifier unset.
  const __KVRLocation partial(__KVRGeoPoint(47, 8), nullptr, building, nullptr);
  EXPECT_EQ(partial.getSiteId(), -999999);
  EXPECT_EQ(partial.getLevelIndex(), -999999);
  // A copy keeps the cached objects as well as the identifiers, so it need not be resolved again.
  const __KVRLocation copy = location;
  EXPECT_EQ(copy.getBuilding(), building);
}

TEST(LocationOverTheSiteModel, ResolutionFollowsTheParentsOfAFoundLevel) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  const auto other = sites.addSite(4);
  const auto building = sites.addBuilding(7, site);
  const auto level = sites.addLevel(building, 2);

  // The level's building and that building's site win over a different site identifier.
  __KVRLocation location(__KVRGeoPoint(47, 8), 2, 4, 7);
  location.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(location.getLevel(), level);
  EXPECT_EQ(location.getBuilding(), building);
  EXPECT_EQ(location.getSite(), site);
  // The one lookup is for level (7, 2). Building and site are then reached through parent links,
  // which are not counted.
  EXPECT_EQ(sites.lookups, 1);
  // The resolved site is 3 while the identifier still says 4, so after resolving, the two may
  // disagree.
  EXPECT_EQ(location.getSiteId(), 4);  // identifiers unchanged

  // Only a site identifier: empty level and building, the site by identifier.
  __KVRLocation siteOnly(__KVRGeoPoint(47, 8), -999999, 4, -999999);
  siteOnly.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(siteOnly.getLevel(), nullptr);
  EXPECT_EQ(siteOnly.getBuilding(), nullptr);
  EXPECT_EQ(siteOnly.getSite(), other);

  // Unknown identifiers leave the cache empty, replacing what it held.
  location._buildingId = 99;
  location._siteId = 98;
  location.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(location.getLevel(), nullptr);
  EXPECT_EQ(location.getBuilding(), nullptr);
  EXPECT_EQ(location.getSite(), nullptr);
}

TEST(LocationOverTheSiteModel, ResolutionWithTheLevelsBuildingGone) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  std::shared_ptr<__KVRLevel> level;
  {
    // The pointer is local to this block. Once the block ends, the table holds the last owner, and
    // dropping the building below really destroys it and ends the level's link.
    auto building = sites.addBuilding(7, site);
    level = sites.addLevel(building, 0);
  }
  sites.dropBuilding(7);
  __KVRLocation location(__KVRGeoPoint(47, 8), 0, 3, 7);
  // The level is still in its table under (7, 0), but the way up from it is broken, so the site
  // has to come from identifier 3.
  location.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(location.getLevel(), level);
  EXPECT_EQ(location.getBuilding(), nullptr);
  EXPECT_EQ(location.getSite(), site);  // by the site identifier
}

TEST(LocationOverTheSiteModel, CalculatedLocationPartIsAPlainLocation) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  __KVRCalculatedLocation fix(__KVRLocation(__KVRGeoPoint(47, 8), site, nullptr, nullptr),
                              __KVRLocationType::Indoor, __KVRLocationState::Active, 3, 0, 0.1,
                              __KVRHeadingAccuracyClass::High);
  // Taking the location part by value yields a plain location, which must report type 46 and still
  // carry the cached site.
  const __KVRLocation plain = fix.getLocation();
  EXPECT_EQ(plain.getSerializedType(), 46);
  EXPECT_EQ(plain.getSite(), site);
  EXPECT_EQ(plain.getSiteId(), 3);
}

TEST(LocationOverTheSiteModel, FeatureResolutionGoesToTheLocation) {
  CountingSiteLookup sites;
  const auto site = sites.addSite(3);
  // GeoJSON puts longitude first, so this point lies at latitude 47.5 and longitude 8.5. The "sid"
  // property is what leads to site 3.
  KVR::test::ParsedJson json(
      R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]},
          "properties": {"fid": "0f8fad5b-d9cb-469f-a165-70867728950e", "typeCode": "shop", "sid": 3}})");
  __KVRFeature read(json.value());
  read.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(read.getLocation().getSite(), site);
}

}  // namespace
