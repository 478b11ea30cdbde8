/*
 * Builds GeoJSON feature collections as text, runs them through the graph converter and checks the
 * graphs it keeps per site. The first test goes through whole documents and single nodes that are
 * accepted, dropped or refused, together with the line each one logs. The next two look inside one
 * node at its neighbour lists. The last calls one converter repeatedly, because its graphs build
 * up from call to call.
 */
#include "content/json_to_graph_converter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

constexpr const char* kA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// The site text is pasted straight after typeCode, so it must be empty or start with its own
// comma. The further properties get their comma here and must come without one.
std::string node(const char* fid, const std::string& site, const std::string& more = "") {
  return std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]},)") +
         R"( "properties": {"fid": ")" + fid + R"(", "typeCode": "corridor")" + site +
         (more.empty() ? "" : ", " + more) + "}}";
}

// Several features must already be joined by commas, since the text goes into the array unchanged.
std::string collection(const std::string& features) {
  return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

// Site identifier -> number of nodes.
std::map<int, size_t> graphSizes(const __KVRJsonToGraphConverter& converter) {
  std::map<int, size_t> sizes;
  for (const auto& [siteId, graph] : converter._siteGraphs) {
    // The site identifier is held twice, as the map key and inside the graph, and the two must
    // agree.
    EXPECT_EQ(graph->_siteId, siteId);
    sizes[siteId] = graph->_nodes.size();
  }
  return sizes;
}

TEST(JsonToGraphConverter, ReadsDocumentsByShape) {
  const std::string sid5 = R"(, "sid": 5)";
  // An empty object is accepted as no results, but a type without features is refused. A wrong
  // type refuses the document even after its features were read, and no graph is left. Faults
  // inside one feature drop only that node: with a text speed on the first of two nodes, site 5
  // ends with 1. An empty text or 0 as portal group passes, while "lift-3" does not.
  const struct {
    const char* name;
    std::string document;
    bool converted;
    std::map<int, size_t> graphs;
    const char* line;  // a line the reading logs, at this level
    KVR::LogLevel level = KVR::LogLevel::Warning;
  } cases[] = {
      {"empty object", "{}", true, {}, "Graph json has no results", KVR::LogLevel::Info},
      {"type only", R"({"type": "FeatureCollection"})", false, {}, "Features list not found while parsing graph json"},
      {"keys in any case and blanks", R"({" TYPE ": "featurecollection", "Features ": []})", true, {}, nullptr},
      {"wrong type after features", R"({"features": [)" + node(kA, sid5) + R"(], "type": "Feature"})", false, {},
       "Unexpected geojson type Feature, expected FeatureCollection"},
      {"features not an array", R"({"type": "FeatureCollection", "features": {}})", false, {},
       "Invalid json format, features is not a json array"},
      {"unknown key", R"({"type": "FeatureCollection", "crs": 1, "features": []})", true, {},
       "Unexpected key (crs) encountered", KVR::LogLevel::Verbose},
      {"two sites and none", collection(node(kA, sid5) + "," + node(kB, R"(, "sid": 6)") + "," + node(kA, "")),
       true, {{5, 1}, {6, 1}, {-999999, 1}}, nullptr},
      {"same fid in one site", collection(node(kA, sid5) + "," + node(kA, sid5)), true, {{5, 1}}, nullptr},
      {"speed as text drops the node",
       collection(node(kA, sid5, std::string(R"("neighbors": [{"fid": ")") + kB + R"(", "speed": "fast"}])") + "," +
                  node(kB, sid5)),
       true, {{5, 1}}, "An exception occurred while parsing graph node: err_json_format"},
      {"portal group not an identifier", collection(node(kA, sid5, R"("portalGroupId": "lift-3")")), true, {},
       "is set but is not valid UUID"},
      {"empty portal groups pass",
       collection(node(kA, sid5, R"("portalGroupId": "")") + "," + node(kB, sid5, R"("portalGroupId": 0)")), true,
       {{5, 2}}, nullptr},
      {"properties not an object",
       collection(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]}, "properties": 3})"),
       true, {}, "An exception occurred while parsing graph node"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    __KVRJsonToGraphConverter converter;
    // The passed site 5 is not used for nodes without a sid: those are filed under -999999. The
    // same fid may therefore stand once in site 5 and once there, while a repeat within one site
    // leaves one node.
    EXPECT_EQ(converter.convertJson(c.document, 5), c.converted) << c.name;
    EXPECT_EQ(graphSizes(converter), c.graphs) << c.name;
    if (c.line != nullptr) {
      EXPECT_TRUE(log.contains(c.level, c.line)) << c.name;
    }
  }
}

TEST(JsonToGraphConverter, BadNeighbourItemsAreSkippedOneByOne) {
  LogCapture log;
  __KVRJsonToGraphConverter converter;
  // Five neighbour entries are cut to two: the null fid and the 5 are skipped, each with its own
  // warning. The unknown "width" is only logged and its entry stays. The last entry points at the
  // node itself and is kept too.
  const std::string neighbors = std::string(R"("neighbors": [{"fid": null}, 5, {"fid": ")") + kB +
                                R"(", "speed": 0.5, "width": 2}, {"fid": ")" + kA + R"("}],)" +
                                R"( "portalNeighbors": [{"fid": ")" + kB + R"("}, {"fid": ")" + kB + R"("}, "x"])";
  ASSERT_TRUE(converter.convertJson(collection(node(kA, R"(, "sid": 5)", neighbors)), 5));
  const __KVRGraphNode& read = *converter._siteGraphs.at(5)->_nodes.begin()->second;
  ASSERT_EQ(read._neighbors.size(), 2u);
  EXPECT_EQ(read._neighbors[0]._fid, __KVRUuid::fromString(kB));
  EXPECT_EQ(read._neighbors[0]._speed, 0.5);
  // An entry without a speed gets 1.0.
  EXPECT_EQ(read._neighbors[1]._speed, 1.0);
  // The portal list names the same node twice and holds one text item, so a single neighbour
  // remains.
  EXPECT_EQ(read._portalNeighbors.size(), 1u);
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "Graph node neighbor is invalid, won't add"), 1u);
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "neighbors item is not a JSON object"), 1u);
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "portalNeighbors item is not a JSON object"), 1u);
  EXPECT_EQ(log.count(KVR::LogLevel::Verbose, "Unrecognized key 'width' in neighbors JSON"), 1u);
}

// A list of the wrong kind counts as no neighbours and costs a warning, unlike a wrong speed
// inside an entry, which drops the whole node.
TEST(JsonToGraphConverter, NeighbourListsOfTheWrongKindLeaveTheNode) {
  LogCapture log;
  __KVRJsonToGraphConverter converter;
  ASSERT_TRUE(converter.convertJson(
      collection(node(kA, R"(, "sid": 5)", R"("neighbors": {}, "portalNeighbors": "none")")), 5));
  EXPECT_TRUE(converter._siteGraphs.at(5)->_nodes.begin()->second->_neighbors.empty());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "neighbors is not a JSON array"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "portalNeighbors is not a JSON array"));
}

TEST(JsonToGraphConverter, LaterDocumentsAddUntilReset) {
  __KVRJsonToGraphConverter converter;
  ASSERT_TRUE(converter.convertJson(collection(node(kA, R"(, "sid": 5)")), 5));
  const auto first = converter._siteGraphs.at(5)->_nodes.at(__KVRUuid::fromString(kA));
  // This document brings one new node and one already known, so the site grows from 1 to 2 and not
  // to 3.
  ASSERT_TRUE(converter.convertJson(collection(node(kB, R"(, "sid": 5)") + "," + node(kA, R"(, "sid": 5)")), 5));
  EXPECT_EQ(graphSizes(converter), (std::map<int, size_t>{{5, 2}}));
  EXPECT_NE(converter._siteGraphs.at(5)->_nodes.at(__KVRUuid::fromString(kA)), first);  // the later node

  // An empty document adds nothing and removes nothing.
  ASSERT_TRUE(converter.convertJson("{}", 5));
  EXPECT_EQ(converter._siteGraphs.size(), 1u);
}

}  // namespace
