// A path node resolves the site, building and level of its location through the location-aware
// interface, as the path conversion does for every node of a path.
#include <gtest/gtest.h>

#include <memory>

#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "pathfinding_model/path_node.h"

namespace {

// Site 4 with building 9 and its level 1.
class OneLevelLookup : public __KVRSiteBuildingLookup {
 public:
  // Each lookup tests only the identifiers it is given, so a wrong site does not hide building 9
  // or its level.
  std::shared_ptr<__KVRSite> getSite(int siteId) const override { return siteId == 4 ? site : nullptr; }
  std::shared_ptr<__KVRBuilding> getBuilding(int buildingId) const override {
    return buildingId == 9 ? building : nullptr;
  }
  std::shared_ptr<__KVRLevel> getLevel(int buildingId, int levelIndex) const override {
    return buildingId == 9 && levelIndex == 1 ? level : nullptr;
  }
  // Levels and buildings refer to their parents weakly; the members below keep all three objects
  // alive.
  std::shared_ptr<__KVRBuilding> getParentBuilding(const __KVRLevel& of) const override { return of._building.lock(); }
  std::shared_ptr<__KVRSite> getParentSite(const __KVRBuilding& of) const override { return of._site.lock(); }

  // The order of these members matters: the building is made from the site, and the level from the
  // building.
  std::shared_ptr<__KVRSite> site = std::make_shared<__KVRSite>(4, "", "S");
  std::shared_ptr<__KVRBuilding> building = std::make_shared<__KVRBuilding>(9, "", "B", site);
  std::shared_ptr<__KVRLevel> level = std::make_shared<__KVRLevel>(1, "", "", building, "");
};

TEST(PathNodeResolution, FillsAndClearsTheCachedObjectsOfItsLocation) {
  const OneLevelLookup sites;
  __KVRPathNode node(__KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, 4, 9),
                     __KVRTransitionInfo("lift", "Lift", __KVRUuid::generate(), 20.0, true, false));
  // A copy taken before resolving. The group is freshly generated, so there is no fixed value to
  // compare with later.
  const __KVRTransitionInfo portal = node._portalInfo;
  __KVRLocationAware& aware = node;

  aware.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(node.getLocation().getLevel(), sites.level);
  EXPECT_EQ(node.getLocation().getBuilding(), sites.building);
  EXPECT_EQ(node.getLocation().getSite(), sites.site);
  EXPECT_EQ(node._portalInfo, portal);

  // All three identifiers now miss: level 2 of building 8, building 8 and site 5 each give null.
  // The second call must overwrite the pointers cached by the first one rather than keep them.
  node._location._levelIndex = 2;
  node._location._buildingId = 8;
  node._location._siteId = 5;
  aware.resolveSiteBuildingLevel(sites);
  EXPECT_EQ(node.getLocation().getLevel(), nullptr);
  EXPECT_EQ(node.getLocation().getBuilding(), nullptr);
  EXPECT_EQ(node.getLocation().getSite(), nullptr);
}

}  // namespace
