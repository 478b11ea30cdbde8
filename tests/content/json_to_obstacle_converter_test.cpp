/*
 * Runs the obstacle converter over GeoJSON texts and checks how many obstacles each site receives,
 * what is logged and in which order obstacles are kept. Helper functions assemble the features, so
 * each row of the table differs only in its geometry, site or fid. Every row has its own converter
 * and log capture, which keeps counts and log lines apart.
 */
#include "content/json_to_obstacle_converter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

// The ring is closed as GeoJSON requires: its fourth position repeats the first, so the shape is a
// triangle.
const std::string kPolygon =
    R"({"type": "Polygon", "coordinates": [[[8.5, 47.5], [8.5001, 47.5], [8.5001, 47.5001], [8.5, 47.5]]]})";
// The same ring, nested one level deeper, so that only the geometry type differs from the polygon.
const std::string kMultiPolygon =
    R"({"type": "MultiPolygon", "coordinates": [[[[8.5, 47.5], [8.5001, 47.5], [8.5001, 47.5001], [8.5, 47.5]]]]})";

// The geometry is inserted as raw JSON and the site text must be empty or bring its own leading
// comma. The fid is put in quotes, which lets a row pass "bad" and get well-formed JSON with an
// unusable identifier.
std::string obstacle(const std::string& geometry, const std::string& site, const char* fid) {
  return R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": {"fid": ")" + fid +
         R"(", "typeCode": "wall")" + site + "}}";
}

constexpr const char* kObstacleA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kObstacleB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

std::map<int, size_t> sizes(const __KVRJsonToObstacleConverter& converter) {
  std::map<int, size_t> result;
  for (const auto& [siteId, obstacles] : converter._obstacles) result[siteId] = obstacles.size();
  return result;
}

TEST(JsonToObstacleConverter, ReadsDocumentsByShape) {
  const std::string site5 = R"(, "sid": 5)";
  const std::string good = obstacle(kPolygon, site5, kObstacleA);
  // A wrong type refuses the document even when a good feature came before it, and nothing is kept
  // from it. An unsuitable feature is dropped alone: a multi-polygon with a verbose line, a bad
  // fid with a warning, and the good one beside it still gives site 5 a count of 1.
  const struct {
    const char* name;
    std::string document;
    bool converted;
    std::map<int, size_t> obstacles;
    const char* line;
    KVR::LogLevel level = KVR::LogLevel::Warning;
  } cases[] = {
      {"empty object", "{}", true, {}, "Obstacle json has no results", KVR::LogLevel::Info},
      {"no features",
       R"({"type": "FeatureCollection"})",
       false,
       {},
       "Features list not found while parsing obstacle json"},
      {"lower-case type, empty features", R"({"type": "featurecollection", "features": []})", true, {}, nullptr},
      {"wrong type after features",
       R"({"features": [)" + good + R"(], "type": "Feature"})",
       false,
       {},
       "Unexpected geojson type Feature, expected FeatureCollection"},
      {"features not an array",
       R"({"type": "FeatureCollection", "features": 1})",
       false,
       {},
       "Invalid json format, 'features' first level is not json array."},
      {"two sites and none",
       R"({"type": "FeatureCollection", "features": [)" + good + "," + obstacle(kPolygon, R"(, "sid": 6)", kObstacleB) +
           "," + obstacle(kPolygon, "", kObstacleB) + "]}",
       true,
       {{5, 1}, {6, 1}, {-999999, 1}},
       nullptr},
      {"multi-polygon dropped",
       R"({"type": "FeatureCollection", "features": [)" + obstacle(kMultiPolygon, site5, kObstacleB) + "," + good +
           "]}",
       true,
       {{5, 1}},
       "Ignoring Obstacle without Polygon geometry",
       KVR::LogLevel::Verbose},
      {"malformed feature dropped",
       R"({"type": "FeatureCollection", "features": [)" + obstacle(kPolygon, site5, "bad") + "," + good + "]}",
       true,
       {{5, 1}},
       "An exception occurred while parsing obstacle: err_json_format"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    __KVRJsonToObstacleConverter converter;
    EXPECT_EQ(converter.convertJson(c.document, 5), c.converted) << c.name;
    // An obstacle without a sid lands under -999999, not under the site 5 passed in.
    EXPECT_EQ(sizes(converter), c.obstacles) << c.name;
    if (c.line != nullptr) {
      EXPECT_TRUE(log.contains(c.level, c.line)) << c.name;
    }
  }
}

// The second fid comes first in the document, so sorting by identifier would swap the two and fail
// the test. The passed site 9 has no effect here because both features name site 5.
TEST(JsonToObstacleConverter, KeepsDocumentOrderWithinASite) {
  __KVRJsonToObstacleConverter converter;
  ASSERT_TRUE(converter.convertJson(R"({"type": "FeatureCollection", "features": [)" +
                                        obstacle(kPolygon, R"(, "sid": 5)", kObstacleB) + "," +
                                        obstacle(kPolygon, R"(, "sid": 5)", kObstacleA) + "]}",
                                    9));
  const auto& obstacles = converter._obstacles.at(5);
  // Stops the test on a wrong count, since the next lines index both elements.
  ASSERT_EQ(obstacles.size(), 2u);
  EXPECT_EQ(obstacles[0].getFid(), __KVRUuid::fromString(kObstacleB));
  EXPECT_EQ(obstacles[1].getFid(), __KVRUuid::fromString(kObstacleA));
}

}  // namespace
