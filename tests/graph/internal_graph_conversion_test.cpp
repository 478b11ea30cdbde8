/*
 * Converts site graphs with toInternalSiteGraph() and checks what becomes of positions, edges,
 * portal properties and identifiers. Source nodes are written as GeoJSON text, parsed, and
 * gathered by graphOf(), so the property reader takes part in each conversion. The small string
 * helpers return JSON members without surrounding braces, which a test joins with commas and
 * passes to node(). Expected positions are metres about kSampleCentre, the same centre that is
 * handed to the conversion.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "graph/internal_graph_helper.h"
#include "graph_samples.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::kSampleCentre;

// Fixed identifiers let a node's text name a neighbour before that neighbour has been built.
const char* const kA = "00000000-0000-4000-8000-00000000000a";
const char* const kB = "00000000-0000-4000-8000-00000000000b";
const char* const kC = "00000000-0000-4000-8000-00000000000c";
const char* const kConvertedGroup = "00000000-0000-4000-8000-0000000000ff";

// A point node with its own coordinates, type code and further properties (JSON members).
std::shared_ptr<__KVRGraphNode> node(const std::string& fid, double lat, double lon, const std::string& extra = "",
                                     const std::string& typeCode = "walkway") {
  char coordinates[96];
  // GeoJSON puts the longitude first, hence lon before lat. Seventeen significant digits identify
  // a double exactly, which the position check needs. Each number takes at most 24 characters, so
  // both fit the 96-byte buffer with brackets and separator.
  std::snprintf(coordinates, sizeof coordinates, "[%.17g, %.17g]", lon, lat);
  KVR::test::ParsedJson json(std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": )") +
                             coordinates + R"(}, "properties": {"fid": ")" + fid + R"(", "typeCode": ")" + typeCode +
                             R"(", "sid": 4, "bid": 9, "lvl": 1)" + (extra.empty() ? "" : ", " + extra) + "}}");
  return std::make_shared<__KVRGraphNode>(json.value());
}

// The reader refuses coordinates off the map; a node that reports them anyway.
class OffMapNode : public __KVRGraphNode {
 public:
  using __KVRGraphNode::__KVRGraphNode;
  // Just past the latitude limit of 90, whatever the JSON text said. The counterpart is the node
  // at latitude 90 and longitude -180, which sits exactly on the limits and has to be kept.
  __KVRLocation getLocation() const override { return __KVRLocation(__KVRGeoPoint(90.000001, 0.0), 1, 4, 9); }
};

// The text carries ordinary coordinates so that parsing succeeds; the override replaces them when
// the conversion asks for the location.
std::shared_ptr<__KVRGraphNode> offMap(const char* fid) {
  const std::string text = R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]},)"
                           R"( "properties": {"fid": ")" + std::string(fid) + R"(", "typeCode": "walkway"}})";
  KVR::test::ParsedJson json(text);
  return std::make_shared<OffMapNode>(json.value());
}

// Goes through addNode(), unlike the duplicate test at the end, which fills _nodes directly to get
// keys that differ from the nodes' identifiers.
std::shared_ptr<__KVRSiteGraph> graphOf(std::initializer_list<std::shared_ptr<__KVRGraphNode>> nodes) {
  auto graph = std::make_shared<__KVRSiteGraph>(4, __KVRSiteGraph::Nodes());
  for (const auto& n : nodes) graph->addNode(n);
  return graph;
}

std::string neighbors(const std::string& body) { return R"("neighbors": [)" + body + "]"; }
// std::to_string writes six decimals, so 0.5 becomes 0.500000. The speeds used here survive that
// exactly, which is why they can be compared with ==.
std::string edge(const char* fid, double speed) {
  return R"({"fid": ")" + std::string(fid) + R"(", "speed": )" + std::to_string(speed) + "}";
}
std::string portalGroup() { return R"("portalGroupId": ")" + std::string(kConvertedGroup) + R"(")"; }

// Gives null for a node that is missing from the portal table, so a caller can assert on it
// instead of meeting an exception from at().
std::shared_ptr<__KVRInternalPortalNode> portalOf(const __KVRInternalSiteGraph& graph, const char* id) {
  const auto found = graph._portalNodes.find(__KVRUuid::fromString(id));
  return found == graph._portalNodes.end() ? nullptr : found->second;
}

// A null graph gives null, while an empty one gives a real graph that keeps its site id.
TEST(InternalGraphConversion, NullAndEmptyGraphs) {
  EXPECT_EQ(__KVRInternalGraphHelper::toInternalSiteGraph(nullptr, kSampleCentre), nullptr);
  const auto graph =
      __KVRInternalGraphHelper::toInternalSiteGraph(std::make_shared<__KVRSiteGraph>(12, __KVRSiteGraph::Nodes()),
                                                    kSampleCentre);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->_siteId, 12);
  EXPECT_TRUE(graph->_nodes.empty());
}

TEST(InternalGraphConversion, PositionsAreMetresAboutTheCentreAndBadCoordinatesDropTheNodeAndItsEdges) {
  // 30 m east and 20 m south of the centre. The point is turned into geographic coordinates first,
  // so the conversion has to bring it back to the same metres.
  const __KVRPoint east{30.0, -20.0};
  const __KVRGeoPoint there = __KVRConversionHelper::toExternalCoordinates(east, kSampleCentre);
  KVR::test::LogCapture log;
  const auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(
      graphOf({node(kA, there.getLat(), there.getLon(), neighbors(edge(kB, 1.0) + "," + edge(kC, 1.0) + "," + edge(kA, 1.0))),
               node(kB, 90.0, -180.0), offMap(kC)}),
      kSampleCentre);
  // Three nodes go in and two come out: the one on the limits stays and the one beyond them is
  // dropped.
  ASSERT_EQ(graph->_nodes.size(), 2u);
  const auto& a = graph->_nodes.at(__KVRUuid::fromString(kA));
  EXPECT_NEAR(a->_position._point.x, 30.0, 1e-6);
  EXPECT_NEAR(a->_position._point.y, -20.0, 1e-6);
  EXPECT_EQ(a->_position._levelIndex, 1);
  EXPECT_EQ(a->_position._buildingId, 9);
  EXPECT_EQ(a->_pathfindingClass, KVR::kPathfindingClassRegular);
  // The edge to the dropped node goes; the edge to itself stays.
  EXPECT_EQ(a->_neighbors.size(), 2u);
  EXPECT_EQ(a->_neighbors.count(__KVRUuid::fromString(kC)), 0u);
  EXPECT_EQ(a->_neighbors.count(__KVRUuid::fromString(kA)), 1u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Graph node does not have valid geo-coordinates, won't convert"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, std::string("Neighbor with id ") + kC + " does not exist in graph"));
}

// Node A lists B twice, with 2.0 and then 0.5, and C with 3.0; both appear again as portal
// neighbours, which carry no speed. The first edge wins, so B keeps 2.0 and C keeps 3.0. Node B
// has only a portal neighbour, and that edge gets 1.0.
TEST(InternalGraphConversion, EdgeSpeeds) {
  const auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(
      graphOf({node(kA, 47.5, 8.5,
                    neighbors(edge(kB, 2.0) + "," + edge(kB, 0.5) + "," + edge(kC, 3.0)) + R"(, "portalNeighbors": [)" +
                        R"({"fid": ")" + kC + R"("}, {"fid": ")" + kB + R"("}])"),
               node(kB, 47.5, 8.5, R"("portalNeighbors": [{"fid": ")" + std::string(kA) + R"("}])"),
               node(kC, 47.5, 8.5)}),
      kSampleCentre);
  const auto& a = graph->_nodes.at(__KVRUuid::fromString(kA))->_neighbors;
  EXPECT_EQ(a.at(__KVRUuid::fromString(kB))._speed, 2.0);
  EXPECT_EQ(a.at(__KVRUuid::fromString(kC))._speed, 3.0);
  // Portal neighbours without a portal group: an ordinary node that keeps the edges.
  const auto& b = graph->_nodes.at(__KVRUuid::fromString(kB));
  EXPECT_FALSE(b->isPortal());
  EXPECT_EQ(b->_neighbors.at(__KVRUuid::fromString(kA))._speed, 1.0);
}

TEST(InternalGraphConversion, PortalDescriptions) {
  struct Case {
    std::string properties;
    std::string typeCode;
    double travelTime;
    bool accessible;
    bool interBuilding;
  };
  // A missing or textual travelTime gives -999999.0, and true counts as 1.0. For isAccessible, 1
  // and 1.9 are accepted but 2 is not, as when the number is cut to an integer and compared with
  // 1. A portal is inter-building when its name is exactly "Train", with case and trailing space
  // significant, or when its type code is "interbuildingportal".
  const Case cases[] = {
      {R"("name": "Lift")", "lift", -999999.0, false, false},
      {R"("name": "Lift", "travelTime": 45, "isAccessible": true)", "lift", 45.0, true, false},
      {R"("travelTime": true, "isAccessible": 1)", "lift", 1.0, true, false},
      {R"("isAccessible": 1.9, "travelTime": "soon")", "lift", -999999.0, true, false},
      {R"("isAccessible": 2)", "lift", -999999.0, false, false},
      {R"("isAccessible": false)", "lift", -999999.0, false, false},
      {R"("name": "Train")", "lift", -999999.0, false, true},
      {R"("name": "train")", "lift", -999999.0, false, false},
      {R"("name": "TRAIN")", "lift", -999999.0, false, false},
      {R"("name": "Train ")", "lift", -999999.0, false, false},
      {"", "interbuildingportal", -999999.0, false, true},
  };
  for (const Case& c : cases) {
    const auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(
        graphOf({node(kA, 47.5, 8.5, portalGroup() + ", " + c.properties, c.typeCode)}), kSampleCentre);
    // The portal table is searched rather than _nodes, so a node that was converted to an ordinary
    // one fails the next assertion.
    const auto portal = portalOf(*graph, kA);
    ASSERT_NE(portal, nullptr) << c.properties;
    EXPECT_EQ(portal->_portalInfo._typeCode, c.typeCode);
    EXPECT_EQ(portal->_portalInfo._groupId, __KVRUuid::fromString(kConvertedGroup));
    EXPECT_EQ(portal->_portalInfo._travelTime, c.travelTime) << c.properties;
    EXPECT_EQ(portal->_portalInfo._isAccessible, c.accessible) << c.properties;
    EXPECT_FALSE(portal->_portalInfo._isComfortable);
    EXPECT_EQ(portal->_isInterBuildingPortal, c.interBuilding) << c.properties;
    // Each graph holds a single node, so the size of this table repeats the flag: 1 when set, 0
    // otherwise.
    EXPECT_EQ(graph->_interBuildingPortalNodes.size(), c.interBuilding ? 1u : 0u);
  }
}

TEST(InternalGraphConversion, UnsetLevelAndBuildingAreCarriedAndIndexed) {
  // Written out by hand because node() always adds a site, building and level.
  KVR::test::ParsedJson json(std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]},)") +
                             R"( "properties": {"fid": ")" + kA + R"(", "typeCode": "walkway"}})");
  const auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(
      graphOf({std::make_shared<__KVRGraphNode>(json.value())}), kSampleCentre);
  ASSERT_EQ(graph->_nodes.size(), 1u);
  // Unset values form a key of their own, so such a node can still be found by building and level
  // instead of being left out of the index.
  EXPECT_EQ(graph->_nodesByBuildingAndLevel.count({KVR::kUnsetInteger, KVR::kUnsetInteger}), 1u);
}

TEST(InternalGraphConversion, TwoEntriesWithOneIdentifierKeepOne) {
  auto graph = std::make_shared<__KVRSiteGraph>(4, __KVRSiteGraph::Nodes());
  // The table keys are random, but both nodes carry identifier A. The internal graph is keyed by
  // the node's own identifier, so the two collide there. Which of them survives is left open, as
  // it may depend on the order of the random keys.
  graph->_nodes.emplace(__KVRUuid::generate(), node(kA, 47.5, 8.5));
  graph->_nodes.emplace(__KVRUuid::generate(), node(kA, 47.6, 8.5));
  KVR::test::LogCapture log;
  const auto internal = __KVRInternalGraphHelper::toInternalSiteGraph(graph, kSampleCentre);
  EXPECT_EQ(internal->_nodes.size(), 1u);
  // The duplicate disappears without a log line, whereas addNode() on an internal graph warns
  // about a taken identifier.
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
