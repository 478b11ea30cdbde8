/*
 * Checks how a route is fitted to a user who has moved a little, without a new search. apply()
 * replaces the front of the metro nodes in place, or refuses and leaves them alone; refresh() then
 * derives the smoothed nodes from them and, less often, the directions from those. The first tests
 * call apply() on routes written out by hand with wall trees for each building and level, and the
 * fixture at the end goes through a path finder that brings its own trees and settings.
 */
#include "pathfinding/minor_path_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../graph/graph_samples.h"
#include "log_capture.h"
#include "pathfinding/direction_calculator.h"
#include "pathfinding/path_smoothing.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/route_instruction_templates.h"
#include "pathfinding/travel_time.h"
#include "route_samples.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::makeLevelTrees;
using KVR::test::makeRectangleObstacle;
using KVR::test::routeNode;
using Nodes = std::vector<__KVRInternalPathNode>;

__KVRInternalPosition userAt(double x, double y, int level = 0, int building = 9) {
  return routeNode(x, y, level, building)._position;
}

// Compares coordinates only; two nodes at one point on different levels look the same here, so
// levels and portals are checked separately where they matter.
std::vector<__KVRPoint> pointsOf(const Nodes& nodes) {
  std::vector<__KVRPoint> points;
  for (const auto& node : nodes) points.push_back(node._position._point);
  return points;
}

// Building 9, level 0: a far-away wall unless a case brings its own walls.
KVR::TypedBspTable wallsOfLevel0(std::vector<__KVRObstacle> walls = {}) {
  // With no walls given there is still a tree, whose one wall at (90, 90) is far from the routes.
  // That keeps "nothing in the way" apart from "no tree known", for which the cases pass an empty
  // table.
  if (walls.empty()) walls.push_back(makeRectangleObstacle("wall", 90, 90, 91, 91));
  return {{9, {{0, makeLevelTrees(std::move(walls))}}}};
}

const __KVRTransitionInfo kLift = KVR::test::portalInfo("Elevator", 21);

// The L-shaped route (0,0) - (10,0) - (10,10) - (20,10) on level 0, 30 m long.
const Nodes kRoute = {routeNode(0, 0), routeNode(10, 0), routeNode(10, 10), routeNode(20, 10)};

TEST(MinorPathUpdateTest, TheUserIsReattachedToTheNearestVisiblePointAhead) {
  struct Case {
    std::string label;
    Nodes route;
    __KVRInternalPosition user;
    KVR::TypedBspTable walls;
    bool accepted;
    std::vector<__KVRPoint> expected;  // the new metro nodes when accepted
  };
  // From (5, 5) the points (10, 5) on the second leg and (5, 10) on the third are both 5 m away,
  // and the earlier leg wins. The first leg's (5, 0) is just as near but is not taken: with more
  // than two nodes, the search begins at the second leg.
  const Nodes uShape = {routeNode(0, 0), routeNode(10, 0), routeNode(10, 10), routeNode(0, 10)};
  // The user at (9, 0.5) is only half a metre from the first leg, but no later leg on level 0 is
  // left to attach to, so the update is refused.
  const Nodes leavingTheLevel = {routeNode(0, 0), routeNode(10, 0), routeNode(10, 0, 1, 9, kLift), routeNode(20, 0, 1)};
  // A route of two nodes is judged by the distance to its end alone, without level or walls: from
  // (3, 1) it is about 7.07 m, less than the 10 m from the old start, while from (-5, 0) it is 15
  // m. On longer routes the nearest visible point wins: with (10, 3) hidden from (9, 3), the next
  // is the corner (10, 10), which appears once in the result although it is also a node of the
  // route.
  const std::vector<Case> cases = {
      {"one node", {routeNode(0, 0)}, userAt(0, 0), wallsOfLevel0(), false, {}},
      {"two nodes, closer", {routeNode(0, 0), routeNode(10, 0)}, userAt(3, 1), {}, true, {{3, 1}, {10, 0}}},
      {"two nodes, other level and no walls known",
       {routeNode(0, 0), routeNode(10, 0)},
       userAt(3, 1, 2),
       {},
       true,
       {{3, 1}, {10, 0}}},
      {"two nodes, farther", {routeNode(0, 0), routeNode(10, 0)}, userAt(-5, 0), {}, false, {}},
      {"other level", kRoute, userAt(9, 3, 1), wallsOfLevel0(), false, {}},
      {"other building", kRoute, userAt(9, 3, 0, 11), wallsOfLevel0(), false, {}},
      {"on the start, no walls needed", kRoute, userAt(0.05, 0.05), {}, true, pointsOf(kRoute)},
      {"second leg", kRoute, userAt(9, 3), wallsOfLevel0(), true, {{9, 3}, {10, 3}, {10, 10}, {20, 10}}},
      {"third leg", kRoute, userAt(15, 11), wallsOfLevel0(), true, {{15, 11}, {15, 10}, {20, 10}}},
      {"equal distances, the earlier leg",
       uShape,
       userAt(5, 5),
       wallsOfLevel0(),
       true,
       {{5, 5}, {10, 5}, {10, 10}, {0, 10}}},
      {"nearest hidden by a wall",
       kRoute,
       userAt(9, 3),
       wallsOfLevel0({makeRectangleObstacle("wall", 9.4, 2, 9.6, 4)}),
       true,
       {{9, 3}, {10, 10}, {20, 10}}},
      {"every point hidden",
       kRoute,
       userAt(9, 3),
       wallsOfLevel0({makeRectangleObstacle("wall", 8.5, 2.5, 9.5, 3.5)}),
       false,
       {}},
      {"walked backwards", kRoute, userAt(-5, 0), wallsOfLevel0(), false, {}},
      {"route leaves the level after the first leg", leavingTheLevel, userAt(9, 0.5), wallsOfLevel0(), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    __KVRInternalPath path;
    path._metroNodes = c.route;
    EXPECT_EQ(__KVRMinorPathUpdate::apply(c.user, path, c.walls), c.accepted);
    const std::vector<__KVRPoint> after = pointsOf(path._metroNodes);
    // A refused update must leave the nodes exactly as they were, so that the old route can still
    // be used.
    EXPECT_EQ(after, c.accepted ? c.expected : pointsOf(c.route));
  }
}

TEST(MinorPathUpdateTest, NewNodesTakeTheStartLevelAndCopiedNodesKeepTheirPortals) {
  const Nodes route = {routeNode(0, 0), routeNode(10, 0), routeNode(10, 10, 0, 9, kLift),
                       routeNode(10, 10, 1, 9, kLift), routeNode(20, 10, 1)};
  __KVRInternalPath path;
  path._metroNodes = route;
  __KVRInternalPosition user = userAt(9, 3);
  // Set on the user alone, so that the site found on the new nodes below shows where it was taken
  // from.
  user._siteId = 6;
  ASSERT_TRUE(__KVRMinorPathUpdate::apply(user, path, wallsOfLevel0()));
  ASSERT_EQ(path._metroNodes.size(), 5u);
  EXPECT_EQ(path._metroNodes[0]._position, user);
  // The joining point lies between two nodes of the route but takes level, site and building from
  // the user's position; it is a plain point without a portal.
  EXPECT_EQ(path._metroNodes[1]._position, __KVRInternalPosition({10, 3}, 0, 6, 9));
  EXPECT_EQ(path._metroNodes[1]._portalInfo, __KVRTransitionInfo());
  // The first two nodes gave way to two new ones, so the copied nodes keep their index: the third
  // is still the lift's lower end.
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(path._metroNodes[i]._position, route[i]._position);
    EXPECT_EQ(path._metroNodes[i]._portalInfo, route[i]._portalInfo);
  }
}

// A skywalk from building 9, level 0, to building 10, level 1, its ends 10 m apart (the location names
// either building's level on it); and a lift in building 10 from level 1 to level 2.
const __KVRTransitionInfo kSkywalk = KVR::test::portalInfo("Skywalk", 22);
const Nodes kSkywalkRoute = {routeNode(0, 0), routeNode(5, 0), routeNode(10, 0, 0, 9, kSkywalk),
                             routeNode(20, 0, 1, 10, kSkywalk), routeNode(25, 0, 1, 10)};
const __KVRTransitionInfo kSkywalkLift = KVR::test::portalInfo("Elevator", 23);
// Both nodes of the lift stand at (30, 0), so its leg has no length, unlike the skywalk's, on
// which a user can be part of the way across.
const Nodes kLiftRoute = {routeNode(25, 0, 1, 10), routeNode(30, 0, 1, 10, kSkywalkLift),
                          routeNode(30, 0, 2, 10, kSkywalkLift), routeNode(30, 10, 2, 10)};

// Both levels of building 10 get a tree, so that a refusal there comes from the route and not from
// a lack of walls: the user named level 2 on the skywalk is refused although that level has one.
KVR::TypedBspTable skywalkWalls() {
  KVR::TypedBspTable walls = wallsOfLevel0();
  for (int level : {1, 2}) walls[10][level] = makeLevelTrees({makeRectangleObstacle("wall", 90, 90, 91, 91)});
  return walls;
}

// On a portal whose ends lie apart the user is still on the route, whichever level the location names,
// and the portal is still ahead: the route starts on the level it leaves, from the point of the portal
// beside the user, and stays there after a step back. Past its far end, or out of a lift, the route
// goes on from the level it led to.
TEST(MinorPathUpdateTest, AUserOnAPortalStaysOnTheRouteAcrossIt) {
  struct Case {
    std::string label;
    Nodes route;
    __KVRInternalPosition user;
    bool accepted;
    std::vector<__KVRPoint> expected;  // the new metro nodes when accepted
    // Zero in the refused cases, where they are not read.
    int level, building;               // of the first two new nodes
    bool portalAhead;                  // the second node stands for the skywalk's near end
  };
  // After an update on the skywalk, and one beside the lift.
  const Nodes onTheSkywalk = {routeNode(13, 0.5), routeNode(13, 0, 0, 9, kSkywalk), kSkywalkRoute[3], kSkywalkRoute[4]};
  // The only leg on level 1 is the first, which offers no point, so a step back from (30, 0.2) to
  // (30, 1) is refused. On the skywalk the second leg is the portal itself, and a step back to
  // 12.5 attaches to its start at 13.
  const Nodes besideTheLift = {routeNode(30, 0.2, 1, 10), kLiftRoute[1], kLiftRoute[2], kLiftRoute[3]};
  // On the skywalk at (17, 0.5), named level 1 of building 10, the user is still put on level 0 of
  // building 9, and the point (17, 0) takes over the portal. In the lift, named level 2, the new
  // point falls on the lift's own leg, so the upper node at (30, 0) follows it and three equal
  // points come in a row, the first two on level 2 without a portal.
  const std::vector<Case> cases = {
      {"before the skywalk",
       kSkywalkRoute,
       userAt(8, 0.5),
       true,
       {{8, 0.5}, {8, 0}, {10, 0}, {20, 0}, {25, 0}},
       0,
       9,
       false},
      {"on it, named the level it leaves",
       kSkywalkRoute,
       userAt(13, 0.5),
       true,
       {{13, 0.5}, {13, 0}, {20, 0}, {25, 0}},
       0,
       9,
       true},
      {"on it, named the level it leads to",
       kSkywalkRoute,
       userAt(17, 0.5, 1, 10),
       true,
       {{17, 0.5}, {17, 0}, {20, 0}, {25, 0}},
       0,
       9,
       true},
      {"past its far end", kSkywalkRoute, userAt(22, 0.5, 1, 10), true, {{22, 0.5}, {22, 0}, {25, 0}}, 1, 10, false},
      {"named a level it does not lead to", kSkywalkRoute, userAt(17, 0.5, 2, 10), false, {}, 0, 0, false},
      {"a step back on it",
       onTheSkywalk,
       userAt(12.5, 0.5),
       true,
       {{12.5, 0.5}, {13, 0}, {20, 0}, {25, 0}},
       0,
       9,
       true},
      {"a step back from the lift", besideTheLift, userAt(30, 1, 1, 10), false, {}, 0, 0, false},
      {"out of the lift", kLiftRoute, userAt(30.5, 3, 2, 10), true, {{30.5, 3}, {30, 3}, {30, 10}}, 2, 10, false},
      {"in the lift, named the level it leads to",
       kLiftRoute,
       userAt(30, 0, 2, 10),
       true,
       {{30, 0}, {30, 0}, {30, 0}, {30, 10}},
       2,
       10,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    __KVRInternalPath path;
    path._metroNodes = c.route;
    const bool accepted = __KVRMinorPathUpdate::apply(c.user, path, skywalkWalls());
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(pointsOf(path._metroNodes), c.accepted ? c.expected : pointsOf(c.route));
    // A failed EXPECT does not end the test, so both flags are asked: the checks below hold only
    // for a route that was changed and was meant to be.
    if (!accepted || !c.accepted) continue;
    // Only the user's node and the joining point are new; those after them are copies.
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(path._metroNodes[i]._position._levelIndex, c.level) << "node " << i;
      EXPECT_EQ(path._metroNodes[i]._position._buildingId, c.building) << "node " << i;
    }
    EXPECT_EQ(path._metroNodes[0]._portalInfo, __KVRTransitionInfo());
    // Without the portal on this node, the change of building right after it would have nothing to
    // explain it.
    EXPECT_EQ(path._metroNodes[1]._portalInfo, c.portalAhead ? kSkywalk : __KVRTransitionInfo());
  }
}

TEST(MinorPathUpdateTest, AMissingWallTreeIsLogged) {
  __KVRInternalPath path;
  path._metroNodes = kRoute;
  LogCapture log;
  // The building is known but has no entry for level 0. The user is away from the start of a route
  // with four nodes, so the walls are needed and the update is refused with a warning.
  EXPECT_FALSE(__KVRMinorPathUpdate::apply(userAt(9, 3), path, {{9, {}}}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to get BSP tree for building 9, level 0"));
}

class MinorPathRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _pathfinder._bspTrees = wallsOfLevel0();
    _pathfinder._directionCalculator = std::make_shared<__KVRDirectionCalculator>(_pathfinder._configurations, nullptr);
    // The nodes that apply() leaves when a user at (9, 3) is attached to kRoute, so refresh() is
    // tested from the state in which it follows such an update.
    _path._metroNodes = {routeNode(9, 3), routeNode(10, 3), routeNode(10, 10), routeNode(20, 10)};
    _path._timestamp = _start;
    // Both times begin equal; the checks below then show that they move on separately.
    _path._directionsTimestamp = _start;
  }

  __KVRPathfinder _pathfinder{nullptr, KVR::test::routeConfigurations(), 0, nullptr};
  __KVRInternalPath _path;
  // A fixed instant instead of the clock, so that the tests can step to the interval exactly and
  // then one microsecond past it.
  const __KVRTime::TimePoint _start = __KVRTime::fromMicroseconds(1'700'000'000'000'000);
};

TEST_F(MinorPathRefreshTest, ThePathFinderUpdatesWithItsOwnWallTrees) {
  auto path = std::make_shared<__KVRInternalPath>();
  path->_metroNodes = kRoute;
  // Without a path there is nothing to update, and the call answers false.
  EXPECT_FALSE(_pathfinder.applyMinorPathUpdateIfPossible(userAt(9, 3), nullptr));
  EXPECT_TRUE(_pathfinder.applyMinorPathUpdateIfPossible(userAt(9, 3), path));
  EXPECT_EQ(pointsOf(path->_metroNodes), (std::vector<__KVRPoint>{{9, 3}, {10, 3}, {10, 10}, {20, 10}}));
  _pathfinder._bspTrees.clear();
  // The update above left (9, 3) as the first node. Without this reset the user would stand on the
  // start, which is accepted without walls, and the lack of trees would not show.
  path->_metroNodes = kRoute;
  LogCapture log;
  EXPECT_FALSE(_pathfinder.applyMinorPathUpdateIfPossible(userAt(9, 3), path));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to get BSP tree"));
}

// The directions interval is 1 s by default: they are renewed only once it has passed.
TEST_F(MinorPathRefreshTest, NodesFollowTheUserAndDirectionsOnlyAfterTheInterval) {
  // Built with the same smoothing operation and settings that the path finder holds, so the test
  // asks that refresh() applies this step and does not repeat its geometry.
  const auto expectedNodes =
      KVR::performOperation(KVR::smoothPath, _path._metroNodes, _pathfinder._bspTrees, _pathfinder._configurations);
  const __KVRTime::TimePoint atInterval = _start + std::chrono::seconds(1);
  // Exactly one second is not yet past the interval: the nodes and their time are renewed, while
  // the directions, their nodes and their time stay untouched. The heading given is the value for
  // an unknown one.
  __KVRMinorPathUpdate::refresh(_path, userAt(9, 3), atInterval, -999999.0, _pathfinder);
  EXPECT_EQ(pointsOf(_path._nodes), pointsOf(expectedNodes));
  EXPECT_EQ(_path._timestamp, atInterval);
  EXPECT_EQ(_path._directionsTimestamp, _start);
  EXPECT_TRUE(_path._directions.empty());
  EXPECT_TRUE(_path._directionalNodes.empty());

  // One microsecond more is enough to renew the directions.
  const __KVRTime::TimePoint later = atInterval + std::chrono::microseconds(1);
  const double heading = M_PI;  // facing west, away from the route
  __KVRMinorPathUpdate::refresh(_path, userAt(9, 3), later, heading, _pathfinder);
  // Simplified from the nodes that the second refresh has just smoothed, so this has to be worked
  // out after that call.
  const auto expectedDirectional =
      KVR::performOperation(KVR::simplifyPath, _path._nodes, _pathfinder._bspTrees, _pathfinder._configurations);
  EXPECT_EQ(pointsOf(_path._directionalNodes), pointsOf(expectedDirectional));
  // Given the same heading as the refresh, since the directions are calculated from it as well as
  // from the nodes.
  const auto expectedDirections =
      _pathfinder._directionCalculator->calculateDirections(expectedDirectional, heading, kPathfindingModeAllPortals);
  ASSERT_EQ(_path._directions.size(), expectedDirections.size());
  EXPECT_EQ(_path._directions.front()._directionType, expectedDirections.front()._directionType);
  EXPECT_EQ(_path._directions.back()._directionType, KVR::kDirectionDestination);
  EXPECT_EQ(_path._directionsTimestamp, later);
  EXPECT_EQ(_path._timestamp, later);
  // Distance and travel time belong to the simplified nodes that the directions use, not to the
  // smoothed ones.
  EXPECT_DOUBLE_EQ(_path._walkingDistance, KVR::pathWalkingDistance(expectedDirectional));
  EXPECT_DOUBLE_EQ(_path._travelTime, KVR::pathTravelTime(expectedDirectional, _pathfinder._configurations));
}

}  // namespace
