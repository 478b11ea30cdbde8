/*
 * Builds small hand-made graphs for site 4, building 9, runs them through graph processing and
 * searching, and checks the outcome through log lines and the path finder's own fields. Small
 * builders supply nodes, two-way edges, a graph, a configuration table and obstacle trees. Tests
 * that need a ready path finder assign _bspTrees themselves after construction and only then call
 * processGraph, since readiness needs configurations, trees and a graph with nodes. Processing
 * leaves its result in _graphProcessor->_processedGraph, which is where joins and added edges are
 * looked for. Other tests call the elevator, lookup and processor helpers directly, without a path
 * finder.
 */
#include "pathfinding/pathfinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../graph/graph_samples.h"
#include "log_capture.h"
#include "pathfinding/graph_processor_helper.h"
#include "pathfinding/pathfinder_helper.h"
#include "pathfinding/travel_time.h"

namespace {

using Node = std::shared_ptr<__KVRInternalGraphNode>;
using Portal = std::shared_ptr<__KVRInternalPortalNode>;
using KVR::LogLevel;
using KVR::test::LogCapture;

// Default group of the portals built below, so portals made without naming a group belong to one
// shaft. Tests that need separate shafts pass a group of their own.
const __KVRUuid kShaft(21, 1);

Node ordinary(double x, double y, int level = 0) {
  return std::make_shared<__KVRInternalGraphNode>(__KVRInternalPosition({x, y}, level, 4, 9),
                                                  KVR::kPathfindingClassRegular);
}

// The node id is generated anew on each call, so two portals with equal name, place and group are
// still different nodes; tests address them by _id. The portal starts without neighbours, and
// edges come from linkBoth.
Portal portal(const std::string& name, double x, double y, int level, const __KVRUuid& group = kShaft) {
  return std::make_shared<__KVRInternalPortalNode>(__KVRUuid::generate(), __KVRInternalPosition({x, y}, level, 4, 9),
                                                   __KVRInternalGraphNode::Neighbors(), KVR::kPathfindingClassRegular,
                                                   __KVRTransitionInfo("portal", name, group, 0.0, true, true), false);
}

// An edge is stored only on the node it leaves, so a two-way link takes two entries. Both
// directions get the same speed.
void linkBoth(const Node& a, const Node& b, double speed = 1.0) {
  a->addNeighbor({b->_id, speed});
  b->addNeighbor({a->_id, speed});
}

// The graph refers to the same node objects as the caller, so what connectElevatorNodes adds to a
// graph can be read from the test's own pointers. processGraph, by contrast, leaves these nodes
// alone, and its result has to be read from the processed graph.
std::shared_ptr<__KVRInternalSiteGraph> graphOf(const std::vector<Node>& nodes) {
  auto graph = std::make_shared<__KVRInternalSiteGraph>(4, __KVRInternalSiteGraph::Nodes());
  for (const Node& node : nodes) graph->addNode(node);
  return graph;
}

// Each call makes a new configuration object with equal content. Two tables from here therefore
// match only when compared by value, which the "equal" row of the reprocessing test relies on.
KVR::ConfigurationTable configurations() { return {{9, std::make_shared<__KVRConfiguration>(true)}}; }

// Only level 0 of building 9 has an entry, and it holds no obstacles. Level 1 is absent from the
// table, which is a different case from a level that is present but empty.
KVR::TypedBspTable trees() { return {{9, {{0, KVR::test::makeLevelTrees({})}}}}; }

TEST(PathfinderTest, ReadinessLogsOnlyTheFirstMissingPieceWhenAsked) {
  const auto graph = graphOf({ordinary(0, 0)});
  const auto empty = graphOf({});
  // The rows follow the order of the checks: configurations, then obstacles, then graph. The first
  // row lacks all three and still expects just the configuration message. A graph without nodes is
  // reported like a null one.
  const struct {
    std::string name;
    KVR::ConfigurationTable configurations;
    KVR::TypedBspTable trees;
    std::shared_ptr<__KVRInternalSiteGraph> graph;
    const char* reason;  // null when ready
  } cases[] = {
      {"nothing", {}, {}, nullptr, "Configurations are not set, pathfinding won't work"},
      {"no obstacles", configurations(), {}, graph, "Obstacles do not exist, pathfinding won't work"},
      {"no graph", configurations(), trees(), nullptr, "Pathfinding graph does not exist, pathfinding won't work"},
      {"empty graph", configurations(), trees(), empty, "Pathfinding graph does not exist, pathfinding won't work"},
      {"ready", configurations(), trees(), graph, nullptr},
  };
  for (const auto& c : cases) {
    __KVRPathfinder pathfinder(c.graph, c.configurations, 0, nullptr);
    pathfinder._bspTrees = c.trees;
    LogCapture log;
    // The silent call comes first, so the log can be seen to be empty before the logging call adds
    // its single line.
    EXPECT_EQ(pathfinder.isReady(false), c.reason == nullptr) << c.name;
    EXPECT_TRUE(log.lines().empty()) << c.name;
    EXPECT_EQ(pathfinder.isReady(true), c.reason == nullptr) << c.name;
    ASSERT_EQ(log.lines().size(), c.reason ? 1u : 0u) << c.name;
    if (c.reason) {
      EXPECT_TRUE(log.contains(LogLevel::Warning, c.reason)) << c.name;
      // Processing leaves a path finder that is not ready as it was, and a search fails at once.
      pathfinder.processGraph();
      EXPECT_FALSE(pathfinder._graphProcessor) << c.name;
      EXPECT_FALSE(pathfinder.findPath({}, {}, -999999.0, __KVRTime::TimePoint())) << c.name;
      // One warning is from isReady(true) above. Processing and searching together add just one
      // more, which makes two.
      EXPECT_EQ(log.count(LogLevel::Warning, c.reason), 2u) << c.name;
    }
  }
}

TEST(PathfinderTest, ElevatorsOfAShaftAreJoinedDirectlyOnEveryProcessing) {
  // Four levels, each elevator joined only to the levels right above and below (speed 0.5).
  std::vector<Node> nodes;
  std::vector<Portal> elevators;
  for (int level = 0; level < 4; ++level) {
    const Node corridor = ordinary(0, 0, level);
    const Portal elevator = portal(level % 2 == 0 ? "Elevator" : "LIFT", 0, 0, level);
    linkBoth(corridor, elevator);
    // Linking has to come before the push_back below: back() is then still the elevator one level
    // down. After the push it would be this elevator itself, and the shaft would fall apart into
    // separate levels.
    if (!elevators.empty()) linkBoth(elevator, elevators.back(), 0.5);
    elevators.push_back(elevator);
    nodes.push_back(corridor);
    nodes.push_back(elevator);
  }
  __KVRPathfinder pathfinder(graphOf(nodes), configurations(), 0, nullptr);
  pathfinder._bspTrees = trees();
  // The second round starts again from the unchanged internal graph, so it has to find the same
  // edges missing and add the same number as the first.
  for (int round = 0; round < 2; ++round) {
    LogCapture log;
    pathfinder.processGraph();
    ASSERT_TRUE(pathfinder._graphProcessor);
    const auto& graph = *pathfinder._graphProcessor->_processedGraph;
    for (size_t from = 0; from < elevators.size(); ++from) {
      const auto& neighbors = graph._nodes.at(elevators[from]->_id)->_neighbors;
      for (size_t to = 0; to < elevators.size(); ++to) {
        if (to == from) continue;
        // Written with additions on both sides because the indices are unsigned: from - 1 would
        // wrap around for from = 0. Existing edges keep their 0.5, and edges added by the
        // processing get 1.0.
        const bool adjacent = to + 1 == from || from + 1 == to;
        ASSERT_EQ(neighbors.count(elevators[to]->_id), 1u) << from << " -> " << to;
        EXPECT_EQ(neighbors.at(elevators[to]->_id)._speed, adjacent ? 0.5 : 1.0) << from << " -> " << to;
      }
    }
    // Four elevators give 12 ordered pairs. Six of them are neighbouring levels and already
    // linked, which leaves 0-2, 0-3 and 1-3 in both directions, so six new edges.
    EXPECT_EQ(log.count(LogLevel::Verbose, "Connecting elevator node"), 6u) << round;
    EXPECT_TRUE(log.contains(LogLevel::Verbose, "Started connecting portal nodes"));
    EXPECT_TRUE(
        log.contains(LogLevel::Verbose, "Finished connecting portal nodes, pathfinding is ready for siteId = 4"));
  }
  // The internal graph itself is never changed.
  EXPECT_EQ(elevators[0]->_neighbors.size(), 2u);
}

TEST(PathfinderTest, ElevatorNamesMatchWholeWithLettersFolded) {
  // The match covers the whole name: a plural, a missing letter or a space at either end is enough
  // to fail. The last name begins with a byte outside ASCII, which is not folded to a plain "e".
  const struct {
    const char* name;
    bool elevator;
  } cases[] = {{"elevator", true}, {"Elevator", true},   {"ELEVATOR", true},   {"lift", true},
               {"LiFt", true},     {"elevators", false}, {"lift ", false},     {" lift", false},
               {"lif", false},     {"", false},          {"escalator", false}, {"\xc9levator", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRGraphProcessorHelper::isElevatorName(c.name), c.elevator) << c.name;
  }
  // Only elevators gain edges; a stairs portal of the shaft is reached but gets none of its own.
  const Portal stairs = portal("Stairs", 0, 0, 0);
  const Portal middle = portal("Stairs", 0, 0, 1);
  const Portal lift = portal("lift", 0, 0, 2);
  // An elevator too, but of another group. It is linked to the lift, so only the group check keeps
  // it from being joined to the stairs portals behind the lift.
  const Portal other = portal("elevator", 0, 0, 3, __KVRUuid(22, 1));
  linkBoth(stairs, middle);
  linkBoth(middle, lift);
  linkBoth(lift, other);
  const auto graph = graphOf({stairs, middle, lift, other});
  __KVRGraphProcessorHelper::connectElevatorNodes(graph);
  // The stairs portal is two steps away, through the middle one, so the search passes portals that
  // are not elevators. The new edge runs from the lift only: the stairs portal still has just its
  // link to the middle.
  EXPECT_EQ(lift->_neighbors.count(stairs->_id), 1u);
  EXPECT_EQ(stairs->_neighbors.size(), 1u);
  EXPECT_EQ(middle->_neighbors.size(), 2u);
  EXPECT_EQ(other->_neighbors.size(), 1u);  // the traversal stays within the group
}

TEST(PathfinderTest, OnlyPortalsWithoutAnOrdinaryNeighbourAreConnected) {
  const Node west = ordinary(0, 0);
  const Node east = ordinary(20, 0);
  linkBoth(west, east);
  const Portal loose = portal("Stairs", 5, 3, 0);
  const Portal upstairs = portal("Stairs", 5, 3, 1);
  linkBoth(loose, upstairs);
  // An edge to an id that is not in the graph must neither break the processing nor count as an
  // ordinary neighbour; otherwise this portal would be taken for attached and get no join.
  loose->addNeighbor({__KVRUuid(99, 99), 1.0});  // names no node
  const Portal attached = portal("Escalator", 15, -3, 0, __KVRUuid(23, 1));
  linkBoth(attached, east);
  __KVRPathfinder pathfinder(graphOf({west, east, loose, upstairs, attached}), configurations(), 0, nullptr);
  pathfinder._bspTrees = trees();
  LogCapture log;
  pathfinder.processGraph();
  const auto& graph = *pathfinder._graphProcessor->_processedGraph;
  // The three are the upstairs portal, the id without a node and the new join, so the dangling
  // edge is carried over into the processed graph.
  EXPECT_EQ(graph._nodes.at(loose->_id)->_neighbors.size(), 3u);  // gained its join
  EXPECT_EQ(graph._nodes.at(attached->_id)->_neighbors.size(), 1u);
  // Level 1 has no walkway: that portal stays with its portal edges.
  EXPECT_TRUE(log.contains(LogLevel::Warning,
                           "Portal node " + upstairs->_id.toString() + " could not be connected to the graph"));
  EXPECT_EQ(graph._nodes.at(upstairs->_id)->_neighbors.size(), 1u);
}

TEST(PathfinderTest, ALevelWithoutObstaclesIsOpenSpace) {
  // Level 0 has (empty) obstacle trees, level 1 none at all; stairs join them away from the walkways.
  const Node west = ordinary(0, 0);
  const Node east = ordinary(20, 0);
  linkBoth(west, east);
  const Node upperWest = ordinary(0, 10, 1);
  const Node upperEast = ordinary(20, 10, 1);
  linkBoth(upperWest, upperEast);
  const Portal down = portal("Stairs", 5, 4, 0, __KVRUuid(24, 1));
  const Portal up = portal("Stairs", 5, 4, 1, __KVRUuid(24, 1));
  linkBoth(down, up);
  __KVRPathfinder pathfinder(graphOf({west, east, upperWest, upperEast, down, up}), configurations(), 0, nullptr);
  pathfinder._bspTrees = trees();
  pathfinder.processGraph();
  // The reference is taken before the searches and read again after them, so the node count at the
  // end shows what the searches left behind in this same graph.
  const auto& graph = *pathfinder._graphProcessor->_processedGraph;
  EXPECT_EQ(graph._nodes.at(up->_id)->_neighbors.size(), 2u);  // joined straight to the upper walkway

  struct Case {
    const char* name;
    __KVRInternalPosition source;
    __KVRInternalPosition destination;
    bool usesStairs;
  };
  // The ends lie off the walkways at y = 0 and y = 10, so each search has to join them to the
  // graph first. The path must still begin and end at the exact points asked for.
  const Case cases[] = {
      {"along the open level", {{2, 13}, 1, 4, 9}, {{18, 13}, 1, 4, 9}, false},
      {"up onto it", {{15, -3}, 0, 4, 9}, {{18, 13}, 1, 4, 9}, true},
      {"down from it", {{2, 13}, 1, 4, 9}, {{15, -3}, 0, 4, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = pathfinder.findPath(c.source, c.destination, -999999.0, __KVRTime::TimePoint());
    ASSERT_TRUE(path);
    ASSERT_GE(path->_metroNodes.size(), 2u);
    EXPECT_EQ(path->_metroNodes.front()._position._point, c.source._point);
    EXPECT_EQ(path->_metroNodes.back()._position._point, c.destination._point);
    const bool usesStairs = std::any_of(path->_metroNodes.begin(), path->_metroNodes.end(),
                                        [](const auto& node) { return node._portalInfo._name == "Stairs"; });
    EXPECT_EQ(usesStairs, c.usesStairs);
  }
  // Six nodes were built and each stairs portal added one join on its level's walkway. Had any of
  // the three searches left its source or destination in the graph, the count would be above
  // eight.
  EXPECT_EQ(graph._nodes.size(), 6u + 2u);  // the stairs' joins stay, the ends leave
}

TEST(PathfinderTest, ConfigurationsReprocessOnlyWhenTheyChange) {
  __KVRPathfinder pathfinder(graphOf({ordinary(0, 0)}), configurations(), 0, nullptr);
  pathfinder._bspTrees = trees();
  pathfinder.processGraph();
  const auto first = pathfinder._graphProcessor;
  const auto changed = std::make_shared<__KVRConfiguration>(true);
  // Asserted because a rejected value would leave this configuration equal to the default, and the
  // "changed item" row would then have no change to detect.
  ASSERT_TRUE(changed->_pathManager->setFloat("typicalWalkingSpeed", 80.0, false));
  // The rows run in order on one path finder, each compared with the table the last accepted
  // update left. An empty table counts as no change and does not clear the present one. The last
  // row keeps the same entry for building 9, so only the added building 10 makes it differ.
  const struct {
    std::string name;
    KVR::ConfigurationTable table;
    bool reprocessed;
  } cases[] = {
      {"equal", configurations(), false},
      {"empty", {}, false},
      {"changed item", {{9, changed}}, true},
      {"another building", {{9, changed}, {10, changed}}, true},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const auto before = pathfinder._graphProcessor;
    pathfinder.updateConfigurations(c.table);
    EXPECT_EQ(pathfinder._graphProcessor != before, c.reprocessed) << c.name;
    EXPECT_EQ(log.contains(LogLevel::Verbose, "Configurations did not change, won't update"), !c.reprocessed) << c.name;
    if (c.reprocessed) {
      EXPECT_EQ(pathfinder._configurations.size(), c.table.size()) << c.name;
    }
  }
  EXPECT_NE(pathfinder._graphProcessor, first);
}

TEST(PathfinderTest, HelperLooksUpTreesAndFallsBackToADefaultConfiguration) {
  const auto table = trees();
  EXPECT_EQ(__KVRPathfinderHelper::getBspTree(table, 9, 0), table.at(9).at(0));
  // A missing level and a missing building both give a null tree, so callers have to check the
  // result before using it.
  EXPECT_FALSE(__KVRPathfinderHelper::getBspTree(table, 9, 1));
  EXPECT_FALSE(__KVRPathfinderHelper::getBspTree(table, 8, 0));

  const auto known = configurations();
  EXPECT_EQ(__KVRPathfinderHelper::getConfiguration(known, 9), known.at(9));
  LogCapture log;
  const auto first = __KVRPathfinderHelper::getConfiguration(known, 3);
  const auto second = __KVRPathfinderHelper::getConfiguration(known, 3);
  ASSERT_TRUE(first && second);
  // The fallback is made anew for each lookup and not stored, so the two results are equal in
  // content but separate objects, and the warning is logged both times.
  EXPECT_NE(first, second);
  EXPECT_TRUE(*first == __KVRConfiguration(true));
  EXPECT_EQ(
      log.count(LogLevel::Warning, "Configuration for buildingId 3 does not exist, returning default configuration"),
      2u);
}

}  // namespace

namespace {

TEST(PathfinderTest, ProcessorWithoutGraphJoinsNothing) {
  __KVRGraphProcessor processor(trees(), configurations(), nullptr);
  LogCapture log;
  processor.connectDisconnectedPortalsToGraph();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Cannot connect portal nodes, processed graph does not exist"));
  const auto ends = processor.addSourceDestination({}, {});
  EXPECT_FALSE(ends.source || ends.destination);
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "Cannot add source/destination to graph, processed graph does not exist"));
  // Removal must also be possible when nothing was added. There is no expectation here: the test
  // only needs the call to return.
  processor.removeSourceDestination();
}

}  // namespace
