/*
 * Joins free nodes to the corridor edges of one level and checks the links this creates. The
 * fixture writes walls, configuration and edges straight into the processor's members.
 * connectNodeToGraph then links the node to an edge's end or to a new split node on the edge, past
 * obstacles if need be. The processor remembers the edges of a level and their splits in _edges
 * between joins, so several tests depend on the order of joins. The last tests cover a source and
 * destination added for a search and removed again, and how a level's edges are gathered.
 */
#include "pathfinding/graph_processor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../graph/graph_samples.h"
#include "graph/internal_portal_node.h"
#include "log_capture.h"
#include "pathfinding/graph_processor_helper.h"

namespace {

using KVR::test::makeLevelTrees;
using KVR::test::makeRectangleObstacle;
using Node = std::shared_ptr<__KVRInternalGraphNode>;

Node graphNode(double x, double y, int32_t pathfindingClass = KVR::kPathfindingClassRegular) {
  return std::make_shared<__KVRInternalGraphNode>(__KVRInternalPosition({x, y}, 0, 4, 9), pathfindingClass);
}

// Looks at one direction only; a two-way link needs a second call with the nodes swapped.
bool linked(const Node& from, const Node& to) { return from->_neighbors.count(to->_id) != 0; }

// Level 0 of building 9: corridor edges between node pairs, walls as given.
class GraphProcessorTest : public ::testing::Test {
 protected:
  // Some tests call this again in mid-test to start over. It replaces processor, graph and
  // configuration, so edges, walls and settings made before are gone and have to be set up again.
  void SetUp() override {
    _processor = std::make_unique<__KVRGraphProcessor>(
        KVR::TypedBspTable(), std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>(),
        std::make_shared<__KVRInternalSiteGraph>(4, __KVRInternalSiteGraph::Nodes()));
    _configuration = std::make_shared<__KVRConfiguration>(true);
    _processor->_configurations[9] = _configuration;
    // A small wall far from the corridors gives the level an obstacle tree without standing in any
    // way.
    setWalls({makeRectangleObstacle("wall", 90, 90, 91, 91)});
  }

  // Replaces all walls of the level, including the default one.
  void setWalls(std::vector<__KVRObstacle> walls) { _processor->_bspTrees[9][0] = makeLevelTrees(std::move(walls)); }

  // The graph holds the same node objects that are returned, so links the processor adds later can
  // be seen through a and b.
  std::pair<Node, Node> edge(double x0, double y0, double x1, double y1, bool twoWay = true) {
    Node a = graphNode(x0, y0);
    Node b = graphNode(x1, y1);
    a->addNeighbor({b->_id, 1.0});
    if (twoWay) b->addNeighbor({a->_id, 1.0});
    _processor->_processedGraph->addNode(a);
    _processor->_processedGraph->addNode(b);
    return {a, b};
  }

  // The result follows the order of the node table, not of creation, so callers must not take the
  // first entry for the oldest.
  std::vector<Node> ofClass(int32_t pathfindingClass) const {
    std::vector<Node> nodes;
    for (const auto& [id, node] : _processor->_processedGraph->_nodes)
      if (node->_pathfindingClass == pathfindingClass) nodes.push_back(node);
    return nodes;
  }

  std::unique_ptr<__KVRGraphProcessor> _processor;
  std::shared_ptr<__KVRConfiguration> _configuration;
};

TEST_F(GraphProcessorTest, StraightConnectionSplitsTheEdgeAtTheClosestPoint) {
  const auto [a, b] = edge(0, 0, 20, 0);
  // Straight below (5, 3) the edge passes through (5, 0), which is where the split has to appear.
  const Node source = graphNode(5, 3, KVR::kPathfindingClassSource);
  ASSERT_TRUE(_processor->connectNodeToGraph(source, true));
  ASSERT_EQ(_processor->_processedGraph->_nodes.count(source->_id), 1u);
  const auto splits = ofClass(KVR::kPathfindingClassConnectionNode);
  ASSERT_EQ(splits.size(), 1u);
  const Node& split = splits[0];
  EXPECT_NEAR(split->_position._point.x, 5.0, 1e-9);
  EXPECT_NEAR(split->_position._point.y, 0.0, 1e-9);
  EXPECT_TRUE(linked(source, split) && linked(split, source));
  EXPECT_TRUE(linked(a, split) && linked(split, b) && linked(b, split) && linked(split, a));
  // The split adds links beside the original edge and does not replace it.
  EXPECT_TRUE(linked(a, b));
  // The new links take over the speed of the edge they lie on.
  EXPECT_EQ(split->_neighbors.at(a->_id)._speed, 1.0);
  // Split nodes are no ordinary edges.
  EXPECT_EQ(__KVRGraphProcessorHelper::getEdges(_processor->_processedGraph, 9, 0).size(), 1u);
}

TEST_F(GraphProcessorTest, ClosestPointAtAnEndLinksThatEnd) {
  const auto [a, b] = edge(0, 0, 20, 0);
  // The source lies left of the edge's start, so the closest point is the end (0, 0) itself. Node
  // a is linked directly, and a split there would only double it.
  const Node source = graphNode(-3, 0.005, KVR::kPathfindingClassSource);
  ASSERT_TRUE(_processor->connectNodeToGraph(source, true));
  EXPECT_TRUE(ofClass(KVR::kPathfindingClassConnectionNode).empty());
  EXPECT_TRUE(linked(source, a) && linked(a, source));

  // Two edges from one end: both ways end at it, only one is kept.
  SetUp();
  const auto [end, east] = edge(0, 0, 20, 0);
  const Node north = graphNode(0, 20);
  end->addNeighbor({north->_id, 1.0});
  north->addNeighbor({end->_id, 1.0});
  _processor->_processedGraph->addNode(north);
  // From (-3, -3) the closest point of both the eastward and the northward edge is their shared
  // end (0, 0).
  const Node corner = graphNode(-3, -3, KVR::kPathfindingClassDestination);
  ASSERT_TRUE(_processor->connectNodeToGraph(corner, true));
  EXPECT_EQ(corner->_neighbors.size(), 1u);
  EXPECT_TRUE(linked(corner, end));
}

TEST_F(GraphProcessorTest, NearestEdgeBeyondTheRadiusIsTheOnlyCandidate) {
  edge(0, 0, 20, 0);
  edge(0, 30, 20, 30);
  // The node is 12 m from the lower edge and 18 m from the upper one. Even so the join succeeds,
  // with the nearer edge alone.
  ASSERT_TRUE(_processor->connectNodeToGraph(graphNode(5, 12), true));
  const auto splits = ofClass(KVR::kPathfindingClassConnectionNode);
  ASSERT_EQ(splits.size(), 1u);
  EXPECT_NEAR(splits[0]->_position._point.y, 0.0, 1e-9);
}

TEST_F(GraphProcessorTest, MaximumEdgeCountZeroTriesTheNearestEdgeAlone) {
  edge(0, 0, 20, 0);
  edge(0, 6, 20, 6);
  ASSERT_TRUE(_configuration->_pathManager->setInteger("nodeConnectionMaximumEdgeCount", 0, false));
  // The edges are 2 m and 4 m away. A maximum of zero still leaves the nearest one to try, so the
  // join does not fail.
  ASSERT_TRUE(_processor->connectNodeToGraph(graphNode(5, 2), true));
  const auto splits = ofClass(KVR::kPathfindingClassConnectionNode);
  ASSERT_EQ(splits.size(), 1u);
  EXPECT_NEAR(splits[0]->_position._point.y, 0.0, 1e-9);
}

TEST_F(GraphProcessorTest, SecondSplitOfAnEdgeLinksTheEarlierOneAlongTheEdge) {
  for (const bool twoWay : {true, false}) {
    SetUp();
    // The first split lands at x = 5 and the second at x = 10, both on the way from a to b. The
    // link from first to second therefore always exists, and the one back only if the edge runs
    // both ways.
    const auto [a, b] = edge(0, 0, 20, 0, twoWay);
    ASSERT_TRUE(_processor->connectNodeToGraph(graphNode(5, 3), true));
    const Node first = ofClass(KVR::kPathfindingClassConnectionNode).at(0);
    ASSERT_TRUE(_processor->connectNodeToGraph(graphNode(10, 3), true));
    const auto splits = ofClass(KVR::kPathfindingClassConnectionNode);
    ASSERT_EQ(splits.size(), 2u);
    // The table's order says nothing about age, so the second split is whichever is not the first.
    const Node second = splits[0] == first ? splits[1] : splits[0];
    EXPECT_TRUE(linked(first, second)) << twoWay;
    EXPECT_EQ(linked(second, first), twoWay);
    EXPECT_TRUE(linked(a, second) && linked(second, b));
    EXPECT_EQ(linked(b, second), twoWay);
    // Both splits are kept under the one edge they lie on, which is how a later split finds the
    // earlier ones.
    EXPECT_EQ(_processor->_edges.begin()->second.size(), 2u);
  }
}

TEST_F(GraphProcessorTest, NodeInsideAnObstacleLeavesItAndKeepsAlternativesWithinTheMargin) {
  // The source at (5, 4.5) is inside the pillar: 1.5 m of obstacle lie below it and 2.5 m above
  // it. The ways to the two edges thus differ by 1.0 m, which a margin of 2.0 accepts. With -1.0
  // no alternative qualifies and the best way alone remains.
  const struct {
    double margin;
    size_t connections;
  } cases[] = {{2.0, 2}, {-1.0, 1}};
  for (const auto& c : cases) {
    SetUp();
    edge(0, 0, 20, 0);
    edge(0, 10, 20, 10);
    setWalls({makeRectangleObstacle("pillar", 3, 3, 7, 7)});
    ASSERT_TRUE(_configuration->_pathManager->setFloat("nodeConnectionMaximumObstacleDifferenceForAlternatives",
                                                       c.margin, false));
    const Node source = graphNode(5, 4.5, KVR::kPathfindingClassSource);
    ASSERT_TRUE(_processor->connectNodeToGraph(source, true)) << c.margin;
    EXPECT_EQ(ofClass(KVR::kPathfindingClassConnectionNode).size(), c.connections) << c.margin;
    EXPECT_EQ(source->_neighbors.size(), c.connections) << c.margin;
  }
}

TEST_F(GraphProcessorTest, WayAroundAWallGoesOverGridNodes) {
  const auto [a, b] = edge(-10, 5, 10, 5);
  // The walls leave a gap from x = 3 to 5. Straight up from (0, 0) to the edge the first wall is
  // in the way, so the connection has to bend through the gap.
  setWalls({makeRectangleObstacle("wall", -12, 2, 3, 2.5), makeRectangleObstacle("wall", 5, 2, 12, 2.5)});
  const Node source = graphNode(0, 0, KVR::kPathfindingClassSource);
  ASSERT_TRUE(_processor->connectNodeToGraph(source, true));
  const auto gridNodes = ofClass(KVR::kPathfindingClassVirtualGridNode);
  ASSERT_FALSE(gridNodes.empty());
  for (const Node& node : gridNodes) EXPECT_EQ(node->_position._buildingId, 9);
  EXPECT_EQ(source->_neighbors.size(), 1u);
}

TEST_F(GraphProcessorTest, FailuresLeaveTheNodeOut) {
  KVR::test::LogCapture log;
  edge(0, -5, 20, -5);
  // Walled in: every way penetrates a wall and nothing is in straight sight.
  setWalls({makeRectangleObstacle("wall", 2, -1, 8, -0.5), makeRectangleObstacle("wall", 2, 6, 8, 6.5),
            makeRectangleObstacle("wall", 2, -1, 2.5, 6.5), makeRectangleObstacle("wall", 7.5, -1, 8, 6.5)});
  // The four walls close a ring from x = 2 to 8 and y = -1 to 6.5 around this node, while the only
  // edge runs outside at y = -5.
  const Node walledIn = graphNode(5, 3);
  EXPECT_FALSE(_processor->connectNodeToGraph(walledIn, true));
  // A failed join must not leave an unconnected node behind in the graph.
  EXPECT_EQ(_processor->_processedGraph->_nodes.count(walledIn->_id), 0u);

  // A level without nodes, first without obstacle trees, then with empty ones.
  const Node elsewhere = std::make_shared<__KVRInternalGraphNode>(__KVRInternalPosition({5, 3}, 3, 4, 9), 1);
  EXPECT_FALSE(_processor->connectNodeToGraph(elsewhere, true));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Failed to get nodes on building 9, level 3"));
  _processor->_bspTrees[9][3] = makeLevelTrees({});
  EXPECT_FALSE(_processor->connectNodeToGraph(elsewhere, true));
  EXPECT_EQ(_processor->_processedGraph->_nodes.count(elsewhere->_id), 0u);
  // Dropped last, because the checks above still read the graph.
  _processor->_processedGraph.reset();
  EXPECT_FALSE(_processor->connectNodeToGraph(walledIn, true));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Cannot add connection to graph, processed graph does not exist"));
}

}  // namespace

namespace {

TEST_F(GraphProcessorTest, DestinationJoinsTheEdgeItsSourceMadeAndBothLeaveAgain) {
  const auto [a, b] = edge(0, 0, 20, 0);
  // Prime the level's edges before the search, as the portal joins of graph processing do.
  ASSERT_TRUE(_processor->connectNodeToGraph(graphNode(10, -4), true));
  // Counted after the priming join, so its node and split belong to the state that must come back
  // after the removal.
  const size_t nodes = _processor->_processedGraph->_nodes.size();
  const size_t aEdges = a->_neighbors.size();
  // This is a copy; a reference would change along with _edges and make the comparison at the end
  // meaningless.
  const auto splits = _processor->_edges;
  // The source ends on a, so (source, a) is an ordinary edge; the destination lies nearest to it.
  const auto ends = _processor->addSourceDestination(__KVRInternalPosition({-3, 0.005}, 0, 4, 9),
                                                     __KVRInternalPosition({-1.5, 1}, 0, 4, 9));
  ASSERT_TRUE(ends.source && ends.destination);
  EXPECT_TRUE(linked(ends.source, a) && linked(a, ends.source));
  bool onTheSourcesEdge = false;
  // The destination may be joined to several edges, so one split linked to the source is enough.
  // The lookup by id has to happen before the removal takes the splits out of the graph.
  for (const auto& [id, neighbor] : ends.destination->_neighbors) {
    const Node& split = _processor->_processedGraph->_nodes.at(id);
    onTheSourcesEdge = onTheSourcesEdge ||
                       (split->_pathfindingClass == KVR::kPathfindingClassConnectionNode && linked(split, ends.source));
  }
  EXPECT_TRUE(onTheSourcesEdge);
  // Taken after the destination has joined, so it includes the source's link to the split on their
  // common edge.
  const auto sourceEdges = ends.source->_neighbors.size();
  _processor->removeSourceDestination();
  // The ends stay as they were joined for whoever holds them.
  EXPECT_EQ(ends.source->_neighbors.size(), sourceEdges);
  EXPECT_TRUE(linked(ends.source, a));
  // The graph and the remembered splits must be as they were before the search, or each search
  // would leave nodes and links behind for the next.
  EXPECT_EQ(_processor->_processedGraph->_nodes.size(), nodes);
  EXPECT_EQ(a->_neighbors.size(), aEdges);
  EXPECT_EQ(_processor->_edges.size(), splits.size());
  EXPECT_EQ(_processor->_edges.begin()->second, splits.begin()->second);
  EXPECT_EQ(__KVRGraphProcessorHelper::getEdges(_processor->_processedGraph, 9, 0).size(), 1u);
}

}  // namespace

namespace {

TEST_F(GraphProcessorTest, BlockedCandidateFallsBackToTheNearestEdgeInStraightSight) {
  // The only candidate lies behind a wall wider than the grid; the edges below are no candidates
  // and the nearest of them in sight is taken.
  edge(-30, 5, 30, 5);
  // Eight edges at y = -7, -9 and so on down to -21, all in free sight of the source.
  for (int row = 0; row < 8; ++row) edge(-30, -7.0 - 2.0 * row, 30, -7.0 - 2.0 * row);
  setWalls({makeRectangleObstacle("wall", -40, 2, 40, 3)});
  // The edge at y = 5 is nearer than the one at y = -7, so with a maximum of one it takes the only
  // place and the fallback has to find the others.
  ASSERT_TRUE(_configuration->_pathManager->setInteger("nodeConnectionMaximumEdgeCount", 1, false));
  const Node source = graphNode(0, 0, KVR::kPathfindingClassSource);
  ASSERT_TRUE(_processor->connectNodeToGraph(source, true));
  const auto splits = ofClass(KVR::kPathfindingClassConnectionNode);
  ASSERT_EQ(splits.size(), 1u);
  EXPECT_NEAR(splits[0]->_position._point.y, -7.0, 1e-9);
  EXPECT_TRUE(linked(source, splits[0]));
}

}  // namespace

namespace {

// The level's edges are first gathered while a search has its source attached, so the kept edges
// leave the source's edge out; later joins must still measure each kept edge by its own ends. The
// edges lie farther apart than the grid's radius, so each node has one candidate.
TEST_F(GraphProcessorTest, EdgesKeptDuringASearchJoinLaterNodesToTheirNearestEdge) {
  // The edges are 30 m apart, so a node 1 m from one of them is at least 29 m from the rest.
  const auto low = edge(0, 0, 20, 0);
  const auto middle = edge(0, 30, 20, 30);
  const auto high = edge(0, 60, 20, 60);
  // This is the first join on the level, with no priming join before it, so the edges are gathered
  // in the middle of the search.
  const auto ends = _processor->addSourceDestination(__KVRInternalPosition({-3, 0.005}, 0, 4, 9),
                                                     __KVRInternalPosition({-1.5, 1}, 0, 4, 9));
  ASSERT_TRUE(ends.source && ends.destination);
  _processor->removeSourceDestination();

  const struct {
    double x, y;
    std::pair<Node, Node> nearest;
  } cases[] = {{10, 1, low}, {12, 29, middle}, {10, 61, high}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "node at " << c.x << ", " << c.y);
    const Node node = graphNode(c.x, c.y);
    ASSERT_TRUE(_processor->connectNodeToGraph(node, true));
    bool onNearest = false;
    for (const auto& [id, neighbor] : node->_neighbors) {
      const Node& split = _processor->_processedGraph->_nodes.at(id);
      // A split on the right edge is linked to both of its ends. If a kept edge were measured by
      // the ends of another, the node would join elsewhere and this would stay false.
      onNearest = onNearest || (linked(split, c.nearest.first) && linked(split, c.nearest.second));
    }
    EXPECT_TRUE(onNearest);
  }
}

// A level's ordinary edges: each once in the edges' order, whichever way it was entered; the far node
// may lie on another level (then it is found in the graph's own table), and edges to portals, to
// connection and grid nodes and to identifiers of no node are none.
TEST_F(GraphProcessorTest, LevelEdgesAreTheOrdinaryOnesOnceInOrderWhereverTheirFarNodeLies) {
  __KVRInternalSiteGraph& graph = *_processor->_processedGraph;
  std::vector<Node> corridor;
  for (int k = 0; k < 6; ++k) corridor.push_back(graphNode(4.0 * k, 0));
  // Five links lead forward; the next line adds the way back for the pairs 0-1, 2-3 and 4-5. Those
  // pairs are entered twice but may be listed once.
  for (int k = 0; k + 1 < 6; ++k) corridor[k]->addNeighbor({corridor[k + 1]->_id, 1.0});
  for (int k = 0; k + 1 < 6; k += 2) corridor[k + 1]->addNeighbor({corridor[k]->_id, 1.0});  // some both ways
  const Node upstairs =
      std::make_shared<__KVRInternalGraphNode>(__KVRInternalPosition({0, 0}, 1, 4, 9), KVR::kPathfindingClassRegular);
  // The portal has the regular class, so it must be recognised as a portal by something other than
  // its pathfinding class.
  const Node portal = std::make_shared<__KVRInternalPortalNode>(
      __KVRUuid::generate(), __KVRInternalPosition({0, 4}, 0, 4, 9), __KVRInternalGraphNode::Neighbors(),
      KVR::kPathfindingClassRegular, __KVRTransitionInfo(), false);
  const Node split = graphNode(2, 0, KVR::kPathfindingClassConnectionNode);
  const Node gridNode = graphNode(2, 2, KVR::kPathfindingClassVirtualGridNode);
  for (const Node& far : {upstairs, portal, split, gridNode}) corridor[0]->addNeighbor({far->_id, 1.0});
  // This identifier belongs to no node of the graph, so the lookup of the far end finds nothing
  // and the link must be passed over.
  corridor[0]->addNeighbor({__KVRUuid::generate(), 1.0});
  // A link that starts at a connection node is no ordinary edge either, even though it ends at a
  // corridor node.
  split->addNeighbor({corridor[1]->_id, 1.0});
  for (const Node& node : corridor) graph.addNode(node);
  for (const Node& node : {upstairs, portal, split, gridNode}) graph.addNode(node);

  // One edge upstairs and five along the corridor make six.
  std::vector<GraphEdge> expected{GraphEdge(corridor[0], upstairs)};
  for (int k = 0; k + 1 < 6; ++k) expected.emplace_back(corridor[k], corridor[k + 1]);
  // The test does not choose the nodes' identifiers, so the expected order is left to the
  // comparison of GraphEdge itself.
  std::sort(expected.begin(), expected.end());
  const std::vector<GraphEdge> edges = __KVRGraphProcessorHelper::getEdges(_processor->_processedGraph, 9, 0);
  // Sizes must match before the loop indexes both lists in step.
  ASSERT_EQ(edges.size(), expected.size());
  for (size_t k = 0; k < edges.size(); ++k) {
    EXPECT_EQ(edges[k].firstNode, expected[k].firstNode) << k;
    EXPECT_EQ(edges[k].secondNode, expected[k].secondNode) << k;
  }
}

}  // namespace
