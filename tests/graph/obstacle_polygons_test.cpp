/*
 * Checks the two steps from grouped obstacles to spatial queries: buildObstaclePolygons merges the
 * outlines per building, level and type code, and buildBspTrees turns that table into trees that
 * segments are tested against. The configuration of a building supplies the offset that decides
 * which gaps close. The last test takes the other route, through the polygon helper, where types
 * are not kept apart.
 */
#include "graph/obstacle_polygons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "geometry/polygon_helper.h"
#include "graph_samples.h"
#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

// Rectangles and tree queries use the same metre coordinates, which works only while every build
// is given this one centre.
const __KVRGeoPoint& kCentre = KVR::test::kSampleCentre;
constexpr int kBuilding = 9;

// The level is left at the helper's default, since the tests place an obstacle by the map key it
// is stored under.
__KVRObstacle rectangle(const std::string& typeCode, double x0, double y0, double x1, double y1) {
  return KVR::test::makeRectangleObstacle(typeCode, x0, y0, x1, y1, kBuilding);
}

std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> withOffset(double offset) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  // Checked because a rejected value would leave the tests running with another offset than they
  // name.
  EXPECT_TRUE(configuration->_pathManager->setFloat("obstaclePreprocessingOffset", offset, false));
  return {{kBuilding, configuration}};
}

KVR::SiteObstacles level0(std::vector<__KVRObstacle> obstacles) { return {{kBuilding, {{0, std::move(obstacles)}}}}; }

// Two walls of one type 0.4 m apart merge only when the offset closes the gap (2 * offset > 0.4).
TEST(ObstaclePolygons, OffsetClosesOnlyGapsNarrowerThanTwiceIt) {
  const KVR::SiteObstacles walls = level0({rectangle("wall", 0, 0, 1, 5), rectangle("wall", 1.4, 0, 2.4, 5)});
  const struct {
    double offset;
    // The gap runs from x 1 to 1.4: an offset of 0.3 covers 0.6 and closes it, 0.1 covers only
    // 0.2. Zero and negative offsets merge nothing here.
    size_t polygons;
  } cases[] = {{0.3, 1}, {0.1, 2}, {0.0, 2}, {-0.3, 2}};
  for (const auto& c : cases) {
    const KVR::ObstaclePolygonTable table = KVR::buildObstaclePolygons(walls, kCentre, withOffset(c.offset));
    EXPECT_EQ(table.at(kBuilding).at(0).at("wall").getPolygons().size(), c.polygons) << c.offset;
  }
}

TEST(ObstaclePolygons, MergedOutlineKeepsTheOuterEdgesInPlace) {
  const KVR::SiteObstacles walls = level0({rectangle("wall", 0, 0, 1, 5), rectangle("wall", 1.4, 0, 2.4, 5)});
  const auto typed = KVR::buildBspTrees(KVR::buildObstaclePolygons(walls, kCentre, withOffset(0.3)));
  // Refers into the typed table, which has to outlive it.
  const __KVRTypedBspTree& tree = *typed.at(kBuilding).at(0);
  // Through the closed gap, and well clear of the outer edge.
  EXPECT_TRUE(KVR::anyBspTreeIntersectsSegment(tree, {{1.2, -1}, {1.2, 2}}));
  // x 2.6 is 0.2 beyond the wall's edge at 2.4 but within the offset of 0.3, so an outline left
  // grown to 2.7 would be hit.
  EXPECT_FALSE(KVR::anyBspTreeIntersectsSegment(tree, {{2.6, -1}, {2.6, 6}}));
}

TEST(ObstaclePolygons, EachTypeCodeGetsItsOwnTreeAndTypesNeverMerge) {
  // Wall and glass are 0.4 m apart, a gap this offset closes within one type. The last wall
  // overlaps the first one and also runs through the glass, yet may merge only with the wall.
  const KVR::SiteObstacles obstacles =
      level0({rectangle("wall", 0, 0, 1, 5), rectangle("glass", 1.4, 0, 2.4, 5), rectangle("", 5, 5, 6, 6),
              rectangle("wall", 0.5, 0.5, 3, 1)});
  const KVR::ObstaclePolygonTable table = KVR::buildObstaclePolygons(obstacles, kCentre, withOffset(0.3));
  const auto& level = table.at(kBuilding).at(0);
  ASSERT_EQ(level.size(), 3u);
  EXPECT_EQ(level.at("wall").getPolygons().size(), 1u);  // the overlapping two are one outline
  EXPECT_EQ(level.at("glass").getPolygons().size(), 1u);
  EXPECT_EQ(level.at("").getPolygons().size(), 1u);

  const auto typed = KVR::buildBspTrees(table);
  const auto& trees = typed.at(kBuilding).at(0)->getTrees();
  EXPECT_EQ(trees.size(), 3u);
  // At y 3 the segment passes above the low wall and crosses the first wall (x 0 to 1), then the
  // glass (x 1.4 to 2.4).
  const std::vector<__KVRBspLabelledSegment> pieces =
      KVR::splitSegmentByBspTrees(*typed.at(kBuilding).at(0), {{-1, 3}, {3, 3}});
  bool sawGlass = false;
  // A piece carries a set of type codes, so glass is looked for in each set.
  for (const auto& piece : pieces) sawGlass |= piece.typeCodes.count("glass") > 0;
  EXPECT_TRUE(sawGlass);
}

TEST(ObstaclePolygons, BuildingWithoutConfigurationUsesTheDefaultOffset) {
  LogCapture log;
  const KVR::SiteObstacles walls = level0({rectangle("wall", 0, 0, 1, 5), rectangle("wall", 1.4, 0, 2.4, 5)});
  const KVR::ObstaclePolygonTable table = KVR::buildObstaclePolygons(walls, kCentre, {});
  // The missing configuration costs a warning, not the building: its walls are still built, and
  // the default offset leaves the 0.4 m gap open.
  EXPECT_EQ(table.at(kBuilding).at(0).at("wall").getPolygons().size(), 2u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Configuration for buildingId 9 does not exist"));
}

TEST(ObstaclePolygons, EveryLevelGetsATypedTreeAndNoObstaclesGiveEmptyTables) {
  KVR::SiteObstacles obstacles = level0({rectangle("wall", 0, 0, 1, 1)});
  // Level 2 exists but holds no obstacles.
  obstacles[kBuilding][2] = {};
  const auto typed = KVR::buildBspTrees(KVR::buildObstaclePolygons(obstacles, kCentre, withOffset(0)));
  ASSERT_EQ(typed.at(kBuilding).size(), 2u);
  EXPECT_TRUE(typed.at(kBuilding).at(2)->getTrees().empty());
  // The empty level has a real tree object that can be queried and reports no hit, so callers need
  // no special case for it.
  EXPECT_FALSE(KVR::anyBspTreeIntersectsSegment(*typed.at(kBuilding).at(2), {{0, 0}, {1, 1}}));

  EXPECT_TRUE(KVR::buildBspTrees(KVR::buildObstaclePolygons({}, kCentre, {})).empty());
}

// Positioning's untyped per-level trees, from a building's obstacles as the obstacle manager groups them.
TEST(ObstaclePolygons, UntypedTreesPerLevelMergeEveryTypeOfTheLevel) {
  // One building's levels, without the building key. Wall and glass touch at x 1.
  const std::unordered_map<int, std::vector<__KVRObstacle>> levels = {
      {0, {rectangle("wall", 0, 0, 1, 5), rectangle("glass", 1, 0, 2, 5)}}, {1, {}}};
  const auto trees = __KVRPolygonHelper::createBspTreesPerLevel(levels, kCentre);
  ASSERT_EQ(trees.size(), 2u);
  // The point lies in the glass half (x 1 to 2), so the level's single tree covers more than the
  // wall.
  EXPECT_TRUE(trees.at(0)->isPointInside({1.5, 2.5}));
  EXPECT_FALSE(trees.at(1)->isPointInside({1.5, 2.5}));
}

}  // namespace
