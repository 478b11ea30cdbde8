/*
 * Checks the internal site graph as a set of tables that must agree: one table holds all nodes,
 * and others find the same node objects by building, level, portal and portal group. Tests build
 * nodes with regular() and portal(), hand some to the constructor through table() and add others
 * later, then look into the tables directly. Cloning, equality and the text forms are checked on
 * the same small graphs. Because the tables share node pointers, a change made to a node through
 * one of them is visible through the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graph/internal_site_graph.h"
#include "log_capture.h"

namespace {

using Node = __KVRInternalSiteGraph::Node;

const __KVRUuid kGroup = __KVRUuid::fromString("00000000-0000-4000-8000-0000000000aa");

// Each call generates a new identifier, so two nodes with equal arguments still count as different
// nodes.
Node regular(int building, int level, double x = 1.0, double y = 2.0) {
  return std::make_shared<__KVRInternalGraphNode>(__KVRUuid::generate(),
                                                  __KVRInternalPosition({x, y}, level, 4, building),
                                                  __KVRInternalGraphNode::Neighbors(), KVR::kPathfindingClassRegular);
}

std::shared_ptr<__KVRInternalPortalNode> portal(int building, int level, const __KVRUuid& group, bool interBuilding) {
  return std::make_shared<__KVRInternalPortalNode>(
      __KVRUuid::generate(), __KVRInternalPosition({0.0, 0.0}, level, 4, building), __KVRInternalGraphNode::Neighbors(),
      KVR::kPathfindingClassRegular, __KVRTransitionInfo("lift", "Lift", group, 30.0, true, false), interBuilding);
}

// Keys each node by its own _id, the key under which the tests look it up later. emplace would
// silently skip a second node with the same identifier.
__KVRInternalSiteGraph::Nodes table(std::initializer_list<Node> nodes) {
  __KVRInternalSiteGraph::Nodes result;
  for (const Node& node : nodes) result.emplace(node->_id, node);
  return result;
}

TEST(InternalSiteGraph, IndicesHoldTheSameNodesByBuildingLevelPortalAndGroup) {
  const Node plain = regular(9, 1);
  const Node unset = regular(KVR::kUnsetInteger, KVR::kUnsetInteger);
  const auto lift = portal(9, 1, kGroup, false);
  const auto train = portal(7, 0, __KVRUuid(), true);
  // Three nodes enter through the constructor and the fourth through addNode(), so both ways of
  // filling the tables have to index alike.
  __KVRInternalSiteGraph graph(4, table({plain, unset, lift}));
  EXPECT_TRUE(graph.addNode(train));

  EXPECT_EQ(graph._nodes.size(), 4u);
  // The ordinary node and the lift. A portal is listed among the plain nodes of its building as
  // well as in the portal tables.
  EXPECT_EQ(graph._nodesByBuilding.at(9).size(), 2u);
  EXPECT_EQ(graph._nodesByBuildingAndLevel.at({9, 1}).at(plain->_id), plain);
  EXPECT_EQ(graph._nodesByBuildingAndLevel.at({KVR::kUnsetInteger, KVR::kUnsetInteger}).at(unset->_id), unset);
  EXPECT_EQ(graph._portalNodes.size(), 2u);
  EXPECT_EQ(graph._portalNodesByBuilding.at(9).at(lift->_id), lift);
  EXPECT_EQ(graph._portalNodesByBuildingAndLevel.at({7, 0}).at(train->_id), train);
  EXPECT_EQ(graph._portalNodesByGroup.at(kGroup).size(), 1u);
  EXPECT_EQ(graph._portalNodesByGroup.at(__KVRUuid()).at(train->_id), train);
  EXPECT_EQ(graph._interBuildingPortalNodes.size(), 1u);
  // The lift in building 9 is a portal but not an inter-building one, so the building has no entry
  // here at all, not even an empty one.
  EXPECT_EQ(graph._interBuildingPortalNodesByBuilding.count(9), 0u);
  EXPECT_EQ(graph._interBuildingPortalNodesByBuildingAndLevel.at({7, 0}).at(train->_id), train);
}

TEST(InternalSiteGraph, AddNodeRefusesATakenIdentifierAndChangesNothing) {
  const Node first = regular(9, 1);
  __KVRInternalSiteGraph graph(4, table({first}));
  // Differs from the first node in building, level, kind and group, so any table written before
  // the identifier check would show a trace of it.
  const auto impostor = portal(3, 2, kGroup, true);
  // Set before the node is offered to the graph, since the tables use the identifier as their key.
  impostor->_id = first->_id;
  KVR::test::LogCapture log;
  EXPECT_FALSE(graph.addNode(impostor));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Node cannot be added, a node with the same id already exists"));
  EXPECT_EQ(graph._nodes.at(first->_id), first);
  EXPECT_EQ(graph._nodesByBuilding.size(), 1u);
  EXPECT_TRUE(graph._portalNodes.empty());
  EXPECT_TRUE(graph._portalNodesByGroup.empty());
}

TEST(InternalSiteGraph, AddNeighborKeepsTheFirstEdge) {
  const Node node = regular(9, 1);
  // Names no node at all: the edge table of a node does not check that its target exists.
  const __KVRUuid far = __KVRUuid::generate();
  node->addNeighbor({far, 2.0});
  node->addNeighbor({far, 0.5});
  ASSERT_EQ(node->_neighbors.size(), 1u);
  // The second edge is ignored rather than replacing the first or being merged with it, so 2.0
  // stays and 0.5 is lost.
  EXPECT_EQ(node->_neighbors.at(far)._speed, 2.0);
}

// A clone copies the nodes and builds its tables over the copies. A table that still pointed at
// source nodes would let a change in the copy reach the source, and would make the copy's own
// tables disagree.
TEST(InternalSiteGraph, CloneSharesNothingWithItsSource) {
  const Node plain = regular(9, 1);
  const auto lift = portal(9, 1, kGroup, true);
  plain->addNeighbor({lift->_id, 1.5});
  const __KVRInternalSiteGraph source(4, table({plain, lift}));
  const auto copy = source.clone();

  EXPECT_TRUE(__KVRInternalSiteGraph::isEqual(source, *copy));
  EXPECT_NE(copy->_nodes.at(plain->_id), plain);
  EXPECT_EQ(copy->_nodesByBuildingAndLevel.at({9, 1}).at(plain->_id), copy->_nodes.at(plain->_id));
  const auto copiedLift = copy->_interBuildingPortalNodes.at(lift->_id);
  // The portal table and the node table of the copy must hold one and the same object, and it must
  // still be a portal after cloning.
  EXPECT_EQ(std::static_pointer_cast<__KVRInternalGraphNode>(copiedLift), copy->_nodes.at(lift->_id));
  EXPECT_EQ(copiedLift->_portalInfo, lift->_portalInfo);

  // Changes the copy in both ways, by an edge on an existing node and by a new node. The source
  // must keep its single edge and its two nodes.
  copy->_nodes.at(plain->_id)->addNeighbor({__KVRUuid::generate(), 1.0});
  EXPECT_TRUE(copy->addNode(regular(9, 1)));
  EXPECT_EQ(plain->_neighbors.size(), 1u);
  EXPECT_EQ(source._nodes.size(), 2u);
  EXPECT_EQ(source._nodesByBuilding.at(9).size(), 2u);

  const auto empty = __KVRInternalSiteGraph(11, {}).clone();
  EXPECT_EQ(empty->_siteId, 11);
  EXPECT_TRUE(empty->_nodes.empty());
}

TEST(InternalSiteGraph, Equality) {
  const Node a = regular(9, 1);
  const Node b = regular(9, 1);
  a->addNeighbor({b->_id, 1.0});
  const __KVRInternalSiteGraph base(4, table({a, b}));
  struct Case {
    const char* change;
    // A plain function pointer, so the lambdas cannot capture anything; the identifiers of the two
    // nodes are therefore passed in as arguments.
    void (*apply)(__KVRInternalSiteGraph&, const __KVRUuid&, const __KVRUuid&);
    bool equal;
  };
  // Each row makes one change to a fresh clone. The rows for position, level and class write
  // straight to the node and leave the clone's tables as they were, so only a comparison of the
  // nodes' own fields can notice them.
  const Case cases[] = {
      {"none", [](__KVRInternalSiteGraph&, const __KVRUuid&, const __KVRUuid&) {}, true},
      {"site", [](__KVRInternalSiteGraph& g, const __KVRUuid&, const __KVRUuid&) { g._siteId = 5; }, false},
      {"speed",
       [](__KVRInternalSiteGraph& g, const __KVRUuid& x, const __KVRUuid& y) {
         // The next double above 1.0, the smallest possible increase. It must already count as
         // different, so speeds are compared exactly, without a tolerance.
         g._nodes.at(x)->_neighbors.at(y)._speed = std::nextafter(1.0, 2.0);
       },
       false},
      {"x", [](__KVRInternalSiteGraph& g, const __KVRUuid& x, const __KVRUuid&) { g._nodes.at(x)->_position._point.x += 1e-12; },
       false},
      {"level", [](__KVRInternalSiteGraph& g, const __KVRUuid& x, const __KVRUuid&) { g._nodes.at(x)->_position._levelIndex = 2; },
       false},
      {"class",
       [](__KVRInternalSiteGraph& g, const __KVRUuid& x, const __KVRUuid&) {
         g._nodes.at(x)->_pathfindingClass = KVR::kPathfindingClassSource;
       },
       false},
      {"extra node", [](__KVRInternalSiteGraph& g, const __KVRUuid&, const __KVRUuid&) { g.addNode(regular(9, 1)); }, false},
  };
  for (const Case& c : cases) {
    // Since clones share no nodes with their source, the change of one row reaches neither base
    // nor the rows after it.
    const auto other = base.clone();
    c.apply(*other, a->_id, b->_id);
    EXPECT_EQ(__KVRInternalSiteGraph::isEqual(base, *other), c.equal) << c.change;
  }
  // Portal descriptions take no part.
  const auto liftA = portal(9, 1, kGroup, false);
  // clone() returns the base type; the cast holds because the clone of a portal is a portal. The
  // identifier is copied too, so only the two fields set below differ.
  auto liftB = std::static_pointer_cast<__KVRInternalPortalNode>(liftA->clone());
  liftB->_portalInfo._isAccessible = false;
  liftB->_isInterBuildingPortal = true;
  // Equal despite the different accessibility and inter-building flags. Code that has to notice
  // such a difference must compare those fields itself.
  EXPECT_TRUE(__KVRInternalSiteGraph::isEqual(__KVRInternalSiteGraph(4, table({liftA})),
                                              __KVRInternalSiteGraph(4, table({liftB}))));
}

TEST(InternalSiteGraph, TextForms) {
  const __KVRUuid id = __KVRUuid::fromString("00000000-0000-4000-8000-000000000001");
  const __KVRUuid far = __KVRUuid::fromString("00000000-0000-4000-8000-000000000002");
  // Class 7 has no name and prints as N/A. Coordinates print without trailing zeros, so -2.0
  // becomes -2.
  __KVRInternalGraphNode node(id, __KVRInternalPosition({1.5, -2.0}, 1, 4, 9), {}, 7);
  EXPECT_EQ(node.toString(),
            "{__KVRInternalGraphNode: id=00000000-0000-4000-8000-000000000001, position={__KVRInternalPosition: "
            "point=(1.5,-2), levelIndex=1, siteId=4, buildingId=9}, neighbors={}, pathfindingClass=N/A}");
  node.addNeighbor({far, 0.25});
  node._pathfindingClass = KVR::kPathfindingClassVirtualGridNode;
  // An edge prints its identifier twice, once as the key of the table and once inside the
  // neighbour's own text.
  EXPECT_NE(node.toString().find("neighbors={00000000-0000-4000-8000-000000000002: {__KVRInternalGraphNeighbor: "
                                 "id=00000000-0000-4000-8000-000000000002, speed=0.25}}, "
                                 "pathfindingClass=VirtualGridNode}"),
            std::string::npos);
  const __KVRInternalPortalNode lift(id, __KVRInternalPosition({0, 0}, 0, 4, 9), {}, 0,
                                     __KVRTransitionInfo("lift", "Lift", __KVRUuid(), 30.0, true, false), true);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // portal's text wraps that of the base class after the slash, which is why the whole ends in two
  // braces.
  EXPECT_EQ(lift.toString().rfind("{__KVRInternalPortalNode: portalInfo.getTypeCode()=lift, portalInfo.getName()=Lift, "
                                  "portalInfo.getGroupId()=00000000-0000-0000-0000-000000000000, "
                                  "portalInfo.getTravelTime()=30, portalInfo.isAccessible()=1, "
                                  "portalInfo.isComfortable()=0, isInterBuildingPortal=1,  / {__KVRInternalGraphNode: ",
                                  0),
            0u);
  EXPECT_EQ(lift.toString().substr(lift.toString().size() - 2), "}}");
}

}  // namespace
