#include "positioning/building_in_force.h"

#include <gtest/gtest.h>

#include <memory>

#include "geometry/conversion_helper.h"

namespace {

constexpr int kCampus = 42;
constexpr int kNorthHall = 101;
constexpr int kSouthHall = 102;
constexpr int kOtherCampus = 43;
constexpr int kAnnex = 201;

const __KVRGeoPoint kCampusCentre(46.5225, 6.6290);
const __KVRGeoPoint kOtherCampusCentre(46.6, 6.7);

void expectIn(const __KVRBuildingInForce& building, int buildingId, int siteId, const __KVRGeoPoint& centre) {
  EXPECT_EQ(building.buildingId(), buildingId);
  EXPECT_EQ(building.siteId(), siteId);
  EXPECT_EQ(building.siteCenter().getLat(), centre.getLat());
  EXPECT_EQ(building.siteCenter().getLon(), centre.getLon());
}

// The building, its site and the centre move together, and each entrance tells what it replaced.
TEST(BuildingInForceTest, BuildingSiteAndCentreChangeTogether) {
  const __KVRGeoPoint unset(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
  __KVRBuildingInForce building;
  expectIn(building, KVR::kUnsetInteger, KVR::kUnsetInteger, __KVRGeoPoint());
  const struct {
    int buildingId, siteId;
    __KVRGeoPoint centre;
    int leftBuilding, leftSite;
  } entrances[] = {
      {kNorthHall, kCampus, kCampusCentre, KVR::kUnsetInteger, KVR::kUnsetInteger},
      {kSouthHall, kCampus, kCampusCentre, kNorthHall, kCampus},
      {kAnnex, kOtherCampus, kOtherCampusCentre, kSouthHall, kCampus},
  };
  for (const auto& entrance : entrances) {
    const __KVRBuildingInForce::Left left = building.enter(entrance.buildingId, entrance.siteId, entrance.centre);
    EXPECT_EQ(left.buildingId, entrance.leftBuilding) << "into " << entrance.buildingId;
    EXPECT_EQ(left.siteId, entrance.leftSite) << "into " << entrance.buildingId;
    expectIn(building, entrance.buildingId, entrance.siteId, entrance.centre);
  }
  // The names an owner holds stay on the object and follow it.
  const int& named = building.buildingId();
  building.leave();
  expectIn(building, KVR::kUnsetInteger, KVR::kUnsetInteger, unset);
  EXPECT_EQ(named, KVR::kUnsetInteger);
}

// The campus's portals in local metres about its centre: a bridge joins the north hall's level 2 to the
// south hall's level 1; from the north hall's level 1 a ramp in the south leads to the south hall's
// level 0 and stairs in the north to its level 1.
class BuildingInForceLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add(1, kNorthHall, 2, {27, 7}, 10);
    add(2, kSouthHall, 1, {41, 7}, 10);
    add(3, kNorthHall, 1, {28, 2}, 11);
    add(4, kSouthHall, 0, {40, 2}, 11);
    add(5, kNorthHall, 1, {28, 12}, 12);
    add(6, kSouthHall, 1, {40, 12}, 12);
    graph = std::make_shared<__KVRInternalSiteGraph>(kCampus, nodes);
  }
  void add(uint64_t id, int buildingId, int level, __KVRPoint point, uint64_t group) {
    const __KVRUuid uuid(1, id);
    const __KVRTransitionInfo info("portal", "", __KVRUuid(9, group), 10, true, true);
    nodes[uuid] =
        std::make_shared<__KVRInternalPortalNode>(uuid, __KVRInternalPosition(point, level, kCampus, buildingId),
                                                  __KVRInternalGraphNode::Neighbors(), 0, info, true);
  }
  // The last location processed: on the level of the building, at the local point.
  static __KVRCalculatedLocation lastAt(int buildingId, int level, __KVRPoint point) {
    return __KVRCalculatedLocation(
        __KVRLocation(__KVRConversionHelper::toExternalCoordinates(point, kCampusCentre), level, kCampus, buildingId),
        __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0, 0.0, 0.5, __KVRHeadingAccuracyClass::High);
  }

  __KVRInternalSiteGraph::Nodes nodes;
  std::shared_ptr<__KVRInternalSiteGraph> graph;
};

// The level comes from the portals of the level left, the nearest where two lead on; the graph is asked
// only when the user comes on a level from a building of the same site.
TEST_F(BuildingInForceLevelTest, TheLevelLeftIsCarriedIntoABuildingOfTheSameSite) {
  const struct {
    const char* name;
    int from, fromSite;  // in force before the south hall; unset: none
    __KVRCalculatedLocation last;
    bool hasGraph;
    int expected;
    int graphAsked;
  } cases[] = {
      {"over the bridge", kNorthHall, kCampus, lastAt(kNorthHall, 2, {30, 7}), true, 1, 1},
      {"up the northern stairs", kNorthHall, kCampus, lastAt(kNorthHall, 1, {29, 11}), true, 1, 1},
      {"down the southern ramp", kNorthHall, kCampus, lastAt(kNorthHall, 1, {29, 3}), true, 0, 1},
      {"a level with no way across", kNorthHall, kCampus, lastAt(kNorthHall, 0, {1, 7}), true, KVR::kUnsetInteger, 1},
      {"no graph", kNorthHall, kCampus, lastAt(kNorthHall, 2, {30, 7}), false, KVR::kUnsetInteger, 1},
      {"from no building", KVR::kUnsetInteger, KVR::kUnsetInteger, lastAt(kNorthHall, 2, {30, 7}), true,
       KVR::kUnsetInteger, 0},
      {"from another site", kAnnex, kOtherCampus, lastAt(kAnnex, 2, {30, 7}), true, KVR::kUnsetInteger, 0},
      {"last seen in another building", kNorthHall, kCampus, lastAt(kAnnex, 2, {30, 7}), true, KVR::kUnsetInteger, 0},
      {"last seen on no level", kNorthHall, kCampus, lastAt(kNorthHall, KVR::kUnsetInteger, {30, 7}), true,
       KVR::kUnsetInteger, 0},
  };
  for (const auto& c : cases) {
    __KVRBuildingInForce building;
    if (c.from != KVR::kUnsetInteger)
      building.enter(c.from, c.fromSite, c.fromSite == kCampus ? kCampusCentre : kOtherCampusCentre);
    const __KVRBuildingInForce::Left left = building.enter(kSouthHall, kCampus, kCampusCentre);
    int asked = 0;
    const int level = building.levelCarriedFrom(left, c.last, [&] {
      ++asked;
      return c.hasGraph ? graph : nullptr;
    });
    EXPECT_EQ(level, c.expected) << c.name;
    EXPECT_EQ(asked, c.graphAsked) << c.name;
  }
}

}  // namespace
