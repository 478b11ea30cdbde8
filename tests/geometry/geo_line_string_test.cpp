// Line strings, multi-points and multi-line strings: the kinds without an inside.
#include "geometry/geo_line_string.h"

#include <gtest/gtest.h>

#include "foundation/json_helper.h"
#include "geometry/conversion_helper.h"
#include "geometry/geo_multi_line_string.h"
#include "geometry/geo_multi_point.h"
#include "geometry/geometric_algorithms.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

TEST(GeoLineString, HasNoInsideButATolerantCircle) {
  ParsedJson json(
      R"({"type": "LineString", "coordinates": [[8, 47], {"type": "Point", "coordinates": [8.001, 47]}]})");
  const __KVRGeoLineString line(json.root());
  ASSERT_EQ(line.getPoints().size(), 2u);
  const __KVRGeoCircle circle = line.getEnclosingCircle();
  EXPECT_NEAR(circle._lon, 8.0005, 1e-9);
  EXPECT_NEAR(circle._radius, __KVRGeometricAlgorithms::vincentyInverse(47, 8, 47, 8.001).distance / 2, 1e-3);
  const __KVRGeoPoint middle(circle._lat, circle._lon);
  EXPECT_FALSE(line.isInside(middle));
  EXPECT_TRUE(line.isInside(middle, 0));
  // 105 m from the centre of a 100 m circle: inside only with 10 % more.
  const __KVRGeoPoint centre(47, 8);
  auto east = [&centre](double metres) {
    return __KVRConversionHelper::toExternalCoordinates(__KVRPoint{metres, 0}, centre);
  };
  const __KVRGeoLineString wide({east(-100), east(100)});
  const __KVRGeoPoint at105 = east(105);
  EXPECT_NEAR(wide.getEnclosingCircle()._radius, 100, 1e-6);
  EXPECT_TRUE(wide.isInside(at105, 0.1));
  EXPECT_FALSE(wide.isInside(at105, 0));
}

TEST(GeoLineString, EmptyLineHasUnsetBoxAndCircle) {
  LogCapture log;
  ParsedJson json(R"({"type": "linestring", "coordinates": []})");
  const __KVRGeoLineString line(json.root());
  EXPECT_TRUE(line.getPoints().empty());
  EXPECT_EQ(line.getBoundingBox().first._lat, -999999);
  EXPECT_EQ(line.getEnclosingCircle()._radius, -999999);
  EXPECT_FALSE(line.isInside(__KVRGeoPoint(47, 8), 100));
}

TEST(GeoLineString, RepeatedCoordinatesAppend) {
  ParsedJson json(R"({"coordinates": [[8, 47]], "coordinates": [[9, 48]]})");
  EXPECT_EQ(__KVRGeoLineString(json.root()).getPoints().size(), 2u);
}

TEST(GeoMultiPoint, PointsAndEquality) {
  ParsedJson json(R"({"type": "MultiPoint", "coordinates": [[8, 47, 500]]})");
  const __KVRGeoMultiPoint one(json.root());
  ASSERT_EQ(one.getPoints().size(), 1u);
  EXPECT_EQ(one.getPoints()[0]._lat, 47);
  EXPECT_EQ(one.getEnclosingCircle()._radius, 0);
  EXPECT_FALSE(one.isInside(one.getPoints()[0], 0.5));  // a strict test against radius 0

  const __KVRGeoMultiPoint a({__KVRGeoPoint(47, 8), __KVRGeoPoint(48, 9)});
  EXPECT_TRUE(a.isEqual(__KVRGeoMultiPoint({__KVRGeoPoint(47 + 1e-11, 8), __KVRGeoPoint(48, 9 - 1e-11)})));
  EXPECT_FALSE(a.isEqual(__KVRGeoMultiPoint({__KVRGeoPoint(48, 9), __KVRGeoPoint(47, 8)})));
  EXPECT_EQ(a.toString(), R"({"coordinates":[[8.0,47.0],[9.0,48.0]],"type":"MultiPoint"})");
}

TEST(GeoMultiLineString, MembersBoxAndCircle) {
  ParsedJson json(R"({"type": "MultiLineString", "coordinates": [[[8, 47], [9, 47]],
                      {"type": "LineString", "coordinates": [[8, 48], [9, 48]]}]})");
  const __KVRGeoMultiLineString multi(json.root());
  ASSERT_EQ(multi.getLineStrings().size(), 2u);
  const auto box = multi.getBoundingBox();
  EXPECT_EQ(box.first._lat, 48);
  EXPECT_EQ(box.first._lon, 9);
  EXPECT_EQ(box.second._lat, 47);
  EXPECT_EQ(box.second._lon, 8);
  EXPECT_GT(multi.getEnclosingCircle()._radius, 60000);
  EXPECT_FALSE(multi.isInside(__KVRGeoPoint(47.5, 8.5)));
  EXPECT_EQ(multi.toString(),
            R"({"coordinates":[[[8.0,47.0],[9.0,47.0]],[[8.0,48.0],[9.0,48.0]]],"type":"MultiLineString"})");
  EXPECT_FALSE(multi.isEqual(__KVRGeoMultiLineString({multi.getLineStrings()[0]})));
}

}  // namespace
