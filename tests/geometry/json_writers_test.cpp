// The nlohmann writers of the geometry values that the GeoJSON writers and the uploads build on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "geometry/geo_line_string.h"
#include "geometry/geo_polygon.h"

namespace {

using nlohmann::json;

TEST(JsonWriters, PointsAreLongitudeFirstAndUnchecked) {
  EXPECT_EQ(json(__KVRGeoPoint(47.5, 8.5)), json::parse("[8.5, 47.5]"));
  EXPECT_EQ(json(__KVRGeoPoint()), json::parse("[-999999, -999999]"));
  EXPECT_EQ(json(std::vector<__KVRGeoPoint>{{1, 2}, {3, 4}}), json::parse("[[2, 1], [4, 3]]"));
  EXPECT_EQ(json(std::vector<__KVRGeoPoint>{}), json::array());
}

TEST(JsonWriters, LineStringsAndPolygonsWriteTheirCoordinates) {
  EXPECT_EQ(json(__KVRGeoLineString({{1, 2}, {3, 4}})), json::parse("[[2, 1], [4, 3]]"));
  // The rings as stored: oriented and closed by the constructor, nothing added by the writer.
  const __KVRGeoPolygon polygon({{0, 0}, {0, 1}, {1, 1}}, {{{0.2, 0.6}, {0.4, 0.6}, {0.4, 0.8}}});
  EXPECT_EQ(
      json(polygon),
      json::parse("[[[0, 0], [1, 0], [1, 1], [0, 0]], [[0.6, 0.2], [0.6, 0.4], [0.8, 0.4], [0.6, 0.2]]]"));
  EXPECT_EQ(json(__KVRGeoPolygon()), json::parse("[[]]"));
}

}  // namespace
