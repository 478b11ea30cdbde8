#include "pathfinding/travel_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "log_capture.h"
#include "pathfinding/search_heuristic.h"

namespace {

using Node = std::shared_ptr<__KVRInternalGraphNode>;
using KVR::kNoTravelTimeEstimate;

const __KVRUuid kGroupA(1, 1);
const __KVRUuid kGroupB(2, 2);

__KVRInternalPosition positionAt(double x, double y, int level = 0, int building = 1) {
  return __KVRInternalPosition({x, y}, level, 4, building);
}

Node ordinaryNode(double x, double y, int level = 0, int building = 1) {
  return std::make_shared<__KVRInternalGraphNode>(positionAt(x, y, level, building), KVR::kPathfindingClassRegular);
}

std::shared_ptr<__KVRInternalPortalNode> portal(double x, double y, int level, int building, const __KVRUuid& group,
                                                double travelTime, bool interBuilding = false) {
  return std::make_shared<__KVRInternalPortalNode>(
      __KVRUuid::generate(), positionAt(x, y, level, building), __KVRInternalGraphNode::Neighbors(),
      KVR::kPathfindingClassRegular, __KVRTransitionInfo("portal", "Bridge", group, travelTime, true, true),
      interBuilding);
}

__KVRInternalPathNode pathNode(double x, double y, int building, const __KVRUuid& group, double travelTime) {
  return {positionAt(x, y, 0, building), __KVRTransitionInfo("", "", group, travelTime, false, false)};
}

// Buildings 1 and 2 at their defaults: 1 m/s, 60 s per level, 900 s per building.
KVR::ConfigurationTable defaults() {
  return {{1, std::make_shared<__KVRConfiguration>(true)}, {2, std::make_shared<__KVRConfiguration>(true)}};
}

TEST(TravelTimeTest, EdgeCostPricesWalksByEdgeSpeedAndHopsByPortalTime) {
  const struct {
    std::string name;
    Node from;
    Node to;
    double speed;  // of an edge from -> to; 0 for none
    double seconds;
  } cases[] = {
      {"walk without edge", ordinaryNode(0, 0), ordinaryNode(6, 8), 0.0, 10.0},
      {"walk along a faster edge", ordinaryNode(0, 0), ordinaryNode(6, 8), 2.0, 5.0},
      {"hop between levels", portal(0, 0, 0, 1, kGroupA, 0.0), portal(3, 4, 1, 1, kGroupA, 0.0), 1.0, 60.0},
      {"hop between buildings", portal(0, 0, 0, 1, kGroupA, -999999.0, true), portal(3, 4, 0, 2, kGroupA, 0.0, true),
       1.0, 900.0},
      {"hop with its own time", portal(0, 0, 0, 1, kGroupA, 42.0, true), portal(3, 4, 2, 1, kGroupA, 0.0), 1.0, 42.0},
      {"portals without group hop", portal(0, 0, 0, 1, __KVRUuid(), 0.0), portal(3, 4, 0, 1, __KVRUuid(), 0.0), 1.0,
       60.0},
      {"portals of two groups walk", portal(0, 0, 0, 1, kGroupA, 42.0), portal(3, 4, 0, 1, kGroupB, 42.0), 0.5, 10.0},
  };
  for (const auto& c : cases) {
    if (c.speed > 0.0) c.from->addNeighbor({c.to->_id, c.speed});
    EXPECT_DOUBLE_EQ(KVR::travelTimeCost(c.from, c.to, defaults()), c.seconds) << c.name;
  }
}

TEST(TravelTimeTest, PathNodesHopOnlyWithinOneNamedGroup) {
  const struct {
    std::string name;
    __KVRInternalPathNode from;
    __KVRInternalPathNode to;
    double seconds;
  } cases[] = {
      {"walk", pathNode(0, 0, 1, __KVRUuid(), 0.0), pathNode(6, 8, 1, __KVRUuid(), 0.0), 10.0},
      {"no group is a walk", pathNode(0, 0, 1, __KVRUuid(), 42.0), pathNode(6, 8, 1, __KVRUuid(), 42.0), 10.0},
      {"hop in one building", pathNode(0, 0, 1, kGroupA, 0.0), pathNode(6, 8, 1, kGroupA, 0.0), 60.0},
      {"hop across buildings", pathNode(0, 0, 1, kGroupA, -1.0), pathNode(6, 8, 2, kGroupA, 0.0), 900.0},
      {"hop with its own time", pathNode(0, 0, 1, kGroupA, 42.0), pathNode(6, 8, 2, kGroupA, 7.0), 42.0},
      {"two groups walk", pathNode(0, 0, 1, kGroupA, 42.0), pathNode(6, 8, 1, kGroupB, 42.0), 10.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(KVR::pathNodeTravelTime(c.from, c.to, defaults()), c.seconds) << c.name;
  }
  // A hop adds its time and no walk, but its horizontal offset still counts as distance.
  const std::vector<__KVRInternalPathNode> path = {pathNode(0, 0, 1, __KVRUuid(), 0.0), pathNode(3, 4, 1, kGroupA, 0.0),
                                                   pathNode(6, 8, 1, kGroupA, 0.0),
                                                   pathNode(6, 18, 1, __KVRUuid(), 0.0)};
  EXPECT_DOUBLE_EQ(KVR::pathWalkingDistance(path), 20.0);
  EXPECT_DOUBLE_EQ(KVR::pathTravelTime(path, defaults()), 5.0 + 60.0 + 10.0);
  for (const auto& shortPath : {std::vector<__KVRInternalPathNode>{}, std::vector<__KVRInternalPathNode>{path[0]}}) {
    EXPECT_EQ(KVR::pathWalkingDistance(shortPath), 0.0);
    EXPECT_EQ(KVR::pathTravelTime(shortPath, defaults()), 0.0);
  }
}

TEST(TravelTimeTest, StraightLineEstimatesAddOneLevelChangeAndReadTheBuildingsConfiguration) {
  EXPECT_DOUBLE_EQ(KVR::travelTimeHeuristic(positionAt(0, 0, 0), positionAt(30, 40, 2), defaults()), 110.0);
  EXPECT_DOUBLE_EQ(KVR::travelTimeHeuristic(positionAt(0, 0, 0), positionAt(30, 40, 0), defaults()), 50.0);
  EXPECT_DOUBLE_EQ(KVR::travelTimeHeuristic(positionAt(0, 0, 0, 1), positionAt(30, 40, 0, 2), defaults()), 50.0);

  KVR::ConfigurationTable configurations = defaults();
  ASSERT_TRUE(configurations[2]->_pathManager->setFloat("typicalWalkingSpeed", 120.0, false));
  ASSERT_TRUE(configurations[2]->_pathManager->setFloat("typicalLevelTransitionTime", 0.5, false));
  EXPECT_DOUBLE_EQ(KVR::travelTimeHeuristic(positionAt(0, 0, 0, 2), positionAt(30, 40, 1, 1), configurations),
                   25.0 + 30.0);

  KVR::test::LogCapture log;
  EXPECT_DOUBLE_EQ(KVR::travelTimeHeuristic(positionAt(0, 0, 0, 7), positionAt(30, 40, 1, 7), configurations), 110.0);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "Configuration for buildingId 7 does not exist, returning default configuration"));
}

// Building 1 with a bridge portal W at (100, 0) leading to portal N at (200, 0) in building 2, and
// building 3 without portals.
class SearchHeuristicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _bridge = portal(100, 0, 0, 1, kGroupA, 0.0, true);
    _exit = portal(200, 0, 1, 2, kGroupA, 0.0, true);
    _bridge->addNeighbor({_exit->_id, 1.0});
    _graph = std::make_shared<__KVRInternalSiteGraph>(4, __KVRInternalSiteGraph::Nodes());
    _graph->addNode(_bridge);
    _graph->addNode(_exit);
  }

  double estimate(const Node& from, const Node& destination) {
    _graph->addNode(from);
    _graph->addNode(destination);
    __KVRSearchHeuristic heuristic(_configurations, destination, _graph);
    return heuristic(from);
  }

  KVR::ConfigurationTable _configurations = defaults();
  std::shared_ptr<__KVRInternalPortalNode> _bridge;
  std::shared_ptr<__KVRInternalPortalNode> _exit;
  std::shared_ptr<__KVRInternalSiteGraph> _graph;
};

TEST_F(SearchHeuristicTest, EstimatesFollowTheDestinationsBuildingAndItsPortals) {
  const Node start = ordinaryNode(100, 30, 0, 1);
  const Node direct = ordinaryNode(0, 0, 1, 1);
  direct->addNeighbor({start->_id, 0.5});
  // A direct edge to the destination is priced exactly.
  EXPECT_DOUBLE_EQ(estimate(direct, start), std::hypot(100.0, 30.0) / 0.5);
  // Same building: straight line plus a level change.
  EXPECT_DOUBLE_EQ(estimate(ordinaryNode(100, 70, 2, 1), ordinaryNode(100, 30, 0, 1)), 40.0 + 60.0);
  // Other building: to the bridge, the bridge's facility time, and on from its far end.
  EXPECT_DOUBLE_EQ(estimate(ordinaryNode(100, 30, 0, 1), ordinaryNode(200, 50, 0, 2)), 30.0 + 900.0 + (50.0 + 60.0));
  _bridge->_portalInfo._travelTime = 12.0;
  EXPECT_DOUBLE_EQ(estimate(ordinaryNode(100, 30, 0, 1), ordinaryNode(200, 50, 1, 2)), 30.0 + 12.0 + 50.0);
}

TEST_F(SearchHeuristicTest, WithoutACrossingThePortalExitsAreAdded) {
  // No portal of building 1 leads into building 3: both buildings' cheapest exits.
  const double exitFromOne = std::hypot(100.0, 30.0) + 900.0;
  EXPECT_DOUBLE_EQ(KVR::portalExitTravelTime(positionAt(0, 30, 0, 1), _configurations, _graph), exitFromOne);
  EXPECT_EQ(KVR::portalExitTravelTime(positionAt(0, 0, 0, 3), _configurations, _graph), kNoTravelTimeEstimate);
  EXPECT_DOUBLE_EQ(estimate(ordinaryNode(0, 30, 0, 1), ordinaryNode(0, 0, 0, 3)), exitFromOne + kNoTravelTimeEstimate);
  EXPECT_EQ(estimate(ordinaryNode(0, 0, 0, 5), ordinaryNode(0, 30, 0, 3)), 2 * kNoTravelTimeEstimate);
}

// The tables one route graph keeps for its searches answer every later destination as a fresh
// numbering does: another building, another place in the same building, a building without crossing.
// So do the portal-exit terms a caller keeps per node across searches, over route graphs that keep none,
// and the shortcut that answers from a kept term where the full rule would take it (asked first, as the
// route search asks it). The last node has an edge to the first, whose building its own has no
// crossing into: towards the first its edge's cost answers, not the kept term.
TEST_F(SearchHeuristicTest, ARouteGraphServesSearchesTowardsEveryDestination) {
  const std::vector<Node> nodes{ordinaryNode(100, 30, 0, 1), ordinaryNode(0, 30, 2, 1), ordinaryNode(200, 50, 0, 2),
                                ordinaryNode(220, 10, 1, 2), ordinaryNode(0, 0, 0, 3),  ordinaryNode(50, 50, 1, 3),
                                ordinaryNode(210, 10, 0, 2)};
  nodes.back()->addNeighbor({nodes.front()->_id, 0.5});
  for (const Node& node : nodes) _graph->addNode(node);
  const auto routes = std::make_shared<__KVRRouteGraph>(_graph);
  std::vector<double> exits(nodes.size(), std::nan(""));
  bool shortcutTaken = false;
  for (const size_t destination : {2u, 4u, 3u, 0u, 5u, 2u}) {
    __KVRSearchHeuristic kept(_configurations, routes, nodes[destination], _graph);
    __KVRSearchHeuristic fresh(_configurations, nodes[destination], _graph);
    const auto bare = std::make_shared<__KVRRouteGraph>(_graph);
    __KVRSearchHeuristic keeping(_configurations, bare, nodes[destination], _graph);
    // There and back, so that the shortcut also answers in a building other than the last one met.
    for (size_t step = 0; step < 2 * nodes.size(); ++step) {
      const size_t k = step < nodes.size() ? step : 2 * nodes.size() - 1 - step;
      const Node& from = nodes[k];
      const double expected = fresh(from);
      EXPECT_EQ(kept(from), expected) << destination << " " << k;
      const uint32_t index = bare->indexOf(from->_id);
      double shortcut = 0.0;
      if (keeping.keptExitEstimate(index, from->_position._buildingId, exits[k], shortcut)) {
        EXPECT_EQ(shortcut, expected) << destination << " " << k;
        shortcutTaken = true;
      }
      EXPECT_EQ(keeping(index, from->_position, exits[k]), expected) << destination << " " << k;
    }
  }
  EXPECT_TRUE(shortcutTaken);
}

}  // namespace

namespace {

TEST(TravelTimeTest, PortalExitTakesTheCheapestPortalOfTheBuilding) {
  // A shaft of three levels at one point, a portal with its own time elsewhere, a portal of another
  // building; checked portal by portal, also with a negative level change.
  auto graph = std::make_shared<__KVRInternalSiteGraph>(4, __KVRInternalSiteGraph::Nodes());
  std::vector<std::shared_ptr<__KVRInternalPortalNode>> portals;
  for (int level = 0; level < 3; ++level) portals.push_back(portal(50, 0, level, 1, kGroupA, 10.0));
  portals.push_back(portal(60, 0, 0, 1, kGroupA, -1.0));
  portals.push_back(portal(0, 80, 1, 1, kGroupB, 20.0));
  for (const auto& node : portals) graph->addNode(node);
  graph->addNode(portal(5, 5, 0, 2, kGroupB, 1.0));
  for (const double levelMinutes : {1.0, -1.0}) {
    KVR::ConfigurationTable configurations = defaults();
    ASSERT_TRUE(configurations[1]->_pathManager->setFloat("typicalLevelTransitionTime", levelMinutes, false));
    for (const auto& position : {positionAt(0, 0, 0), positionAt(10, 70, 1), positionAt(50, 1, 2), positionAt(60, 1, 0),
                                 positionAt(0, 0, 5), positionAt(100, 100, 1)}) {
      double expected = kNoTravelTimeEstimate;
      for (const auto& node : portals) {
        const double travelTime = node->_portalInfo._travelTime > 0.0 ? node->_portalInfo._travelTime : 900.0;
        expected = std::min(expected, KVR::travelTimeHeuristic(position, node->_position, configurations) + travelTime);
      }
      EXPECT_EQ(KVR::portalExitTravelTime(position, configurations, graph), expected)
          << levelMinutes << " " << position.toString();
    }
  }
}

}  // namespace
