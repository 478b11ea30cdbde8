#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/checksum.h"
#include "foundation/serialized_string.h"
#include "graph_model/site_graph.h"
#include "graph_model/transition_info.h"
#include "graph_model/type_code_display_name.h"
#include "log_capture.h"
#include "../graph/graph_samples.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

constexpr const char* kNodeA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kNodeB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
constexpr const char* kModelGroup = "16fd2706-8baf-433b-82eb-8c7fada847da";

std::shared_ptr<__KVRGraphNode> makeNode(const char* fid, const std::string& extraProperties) {
  return KVR::test::makeGraphNode(fid, extraProperties);
}

// A portal node with two neighbours and a portal neighbour, and a plain node.
__KVRSiteGraph sampleGraph() {
  __KVRSiteGraph graph;
  graph._siteId = 4;
  graph.addNode(makeNode(kNodeA, std::string(R"("portalGroupId": ")") + kModelGroup + R"(", "neighbors": [{"fid": ")" +
                                     kNodeB + R"(", "speed": 0.5}, {"fid": ")" + kNodeB +
                                     R"("}], "portalNeighbors": [{"fid": ")" + kNodeB + R"("}])"));
  graph.addNode(makeNode(kNodeB, R"("name": "Main lift")"));
  return graph;
}

std::string littleEndian(uint64_t value, size_t width) {
  std::string bytes(width, '\0');
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

std::string doubleBytes(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return littleEndian(bits, 8);
}

TEST(GraphModel, NeighborAndEmptyStoredGraphHaveTheirGoldenBytes) {
  const __KVRUuid fid = __KVRUuid::fromString(kNodeB);
  const std::string neighbor = KVR::serializeToString(__KVRGraphNeighbor(fid, 2.5));
  EXPECT_EQ(neighbor, littleEndian(KVR::checksum32("__KVRGraphNeighbor") + 5, 4) + KVR::serializeToString(fid) +
                          doubleBytes(2.5));

  __KVRSiteGraph empty(-7, {});
  const std::string blob = KVR::serializeToString(&empty);
  EXPECT_EQ(blob, littleEndian(KVR::checksum32("KVR") + 8000, 4) + littleEndian(14, 4) +
                      littleEndian(KVR::checksum32("__KVRSiteGraph") + 8, 4) + littleEndian(0xfffffff9, 4) +
                      littleEndian(KVR::checksum32("KVR") + 2000, 4) + littleEndian(0, 4));
}

TEST(GraphModel, NodeBytesAreTheFeaturePartFramedByTheNodeStampAndLists) {
  const std::shared_ptr<__KVRGraphNode> node = makeNode(kNodeA, "");
  node->_neighbors.emplace_back(__KVRUuid::fromString(kNodeB), 1.0);
  const std::string bytes = KVR::serializeToString(*node);
  const __KVRFeature plain(*node);  // the feature part alone
  const std::string featurePart = KVR::serializeToString(plain);
  EXPECT_EQ(bytes, littleEndian(KVR::checksum32("__KVRGraphNode") + 6, 4) + featurePart +
                       littleEndian(KVR::checksum32("KVR") + 1000, 4) + littleEndian(1, 4) +
                       KVR::serializeToString(node->_neighbors[0]) + littleEndian(KVR::checksum32("KVR") + 6000, 4) +
                       littleEndian(0, 4));
}

TEST(GraphModel, StoredGraphReadsBackEqualSharingNothingWithTheOriginal) {
  __KVRSiteGraph graph = sampleGraph();
  const std::string blob = KVR::serializeToString(&graph);

  __KVRSiteGraph* read = nullptr;
  ASSERT_TRUE(KVR::deserializeFromString(blob, read));
  std::unique_ptr<__KVRSiteGraph> owned(read);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(__KVRSiteGraph::isEqual(graph, *read));
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRSiteGraph>(14, &graph, read));
  const auto& portal = read->_nodes.at(__KVRUuid::fromString(kNodeA));
  EXPECT_EQ(portal->getPortalGroupId(), __KVRUuid::fromString(kModelGroup));
  EXPECT_EQ(portal->_neighbors.size(), 2u);

  read->_nodes.at(__KVRUuid::fromString(kNodeB))->_neighbors.emplace_back(__KVRUuid::fromString(kNodeA), 1.0);
  EXPECT_FALSE(__KVRSiteGraph::isEqual(graph, *read));
}

TEST(GraphModel, WrongNodeTableStampFailsTheGraphWithTheMismatchWarning) {
  __KVRSiteGraph graph = sampleGraph();
  std::string blob = KVR::serializeToString(&graph);
  const std::string tableStamp = littleEndian(KVR::checksum32("KVR") + 2000, 4);
  const size_t at = blob.find(tableStamp);
  ASSERT_NE(at, std::string::npos);
  blob[at] = static_cast<char>(blob[at] ^ 0x01);

  LogCapture log;
  __KVRSiteGraph* read = nullptr;
  EXPECT_FALSE(KVR::deserializeFromString(blob, read));
  EXPECT_EQ(read, nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _nodes"));
}

TEST(GraphModel, TruncatedNodeNamesTheListThatFailed) {
  const std::shared_ptr<__KVRGraphNode> node = makeNode(kNodeA, "");
  node->_neighbors.emplace_back(__KVRUuid::fromString(kNodeB), 1.0);
  const std::string bytes = KVR::serializeToString(*node);

  LogCapture log;
  __KVRGraphNode read;
  EXPECT_FALSE(KVR::deserializeFromString(bytes.substr(0, bytes.size() - 12), read));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _neighbors"));
}

TEST(GraphModel, TransitionInfoRoundTripsAndComparesEveryField) {
  __KVRTransitionInfo info("lift-node", "Elevator", __KVRUuid::fromString(kModelGroup), 12.5, true, false);
  __KVRTransitionInfo read;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(info), read));
  EXPECT_EQ(read, info);
  read._isComfortable = true;
  EXPECT_NE(read, info);
}

TEST(GraphModel, ToJsonReadsBackIntoEqualNeighbours) {
  for (const auto& [fid, node] : sampleGraph()._nodes) {
    ParsedJson json(node->toJson().dump());
    const __KVRGraphNode read(json.value());
    EXPECT_EQ(read._neighbors, node->_neighbors) << node->toJson().dump();
    EXPECT_EQ(read._portalNeighbors, node->_portalNeighbors);
  }
}

TEST(GraphModel, ToJsonWritesPortalNeighboursOnlyForPortals) {
  const auto plain = makeNode(kNodeA, "");
  plain->_portalNeighbors.insert(__KVRUuid::fromString(kNodeB));
  const nlohmann::json json = plain->toJson();
  EXPECT_EQ(json["properties"]["neighbors"], nlohmann::json::array());
  EXPECT_FALSE(json["properties"].contains("portalNeighbors"));
}

TEST(GraphModel, TextOfANodeWithoutNeighbours) {
  const std::string text = makeNode(kNodeA, "")->toString();
  EXPECT_EQ(text.rfind("{__KVRGraphNode: neighbors=[], portalNeighbors=[],  / {__KVRFeature: ", 0), 0u) << text;
  EXPECT_EQ(__KVRGraphNeighbor(__KVRUuid::fromString(kNodeB), 0.5).toString(),
            std::string("{__KVRGraphNeighbor: fid=") + kNodeB + ", speed=0.5}");
}

TEST(GraphModel, NameFallsBackToTheTypeCodesDisplayName) {
  const struct {
    const char* typeCode;
    const char* name;
  } cases[] = {
      {"lift-node", "Elevator"},
      {"SERVICE-LIFT", "Elevator"},
      {"inter-building-portal-node", "Inter-Building Portal"},
      {"escalator-node", "Escalator"},
      {"moving-ramp", "Moving Ramp"},
      {"RAMP", "RAMP"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KVR::typeCodeDisplayName(c.typeCode), c.name) << c.typeCode;

  EXPECT_EQ(makeNode(kNodeA, R"("name": "North lift")")->getName(), "North lift");
  EXPECT_EQ(makeNode(kNodeA, R"("name": "")")->getName(), "Elevator");
}

TEST(GraphModel, AddNodeReplacesTheSameIdentifierAndIgnoresNull) {
  __KVRSiteGraph graph;
  graph.addNode(nullptr);
  graph.addNode(makeNode(kNodeA, ""));
  const auto later = makeNode(kNodeA, R"("name": "later")");
  graph.addNode(later);
  ASSERT_EQ(graph._nodes.size(), 1u);
  EXPECT_EQ(graph._nodes.begin()->second, later);
}

}  // namespace
