/*
 * Exercises geographic points and circles by three routes: parsing GeoJSON, geometric queries and
 * a binary stream form. Parsed text goes through ParsedJson into a constructor, which either fills
 * _lat, _lon and _radius or logs a line and throws. Binary reading reports failure by returning
 * false instead, and the log tells which stamp or field was at fault. Coordinates that were not
 * set hold -999999.
 */
#include "geometry/geo_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "foundation/json_helper.h"
#include "geometry/geo_circle.h"
#include "geometry/geometric_algorithms.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// Positions are longitude first, so [8.5, 47.5] becomes _lat 47.5 and _lon 8.5, and a third number
// is accepted without being kept. Keys match regardless of case and surrounding whitespace. A
// coordinate with no value keeps -999999: [8.5] fills only the longitude.
TEST(GeoPoint, ReadsGeoJsonPointsAndPositions) {
  struct Case {
    const char* json;
    double lat, lon;
  };
  const Case cases[] = {
      {R"({"type": "point", "coordinates": [8.5, 47.5, 410]})", 47.5, 8.5},
      {R"({" CoordinATES\t": [8.5, 47.5], "radius": 3})", 47.5, 8.5},
      {R"([8.5, 47.5])", 47.5, 8.5},
      {R"([8.5])", -999999, 8.5},
      {R"([])", -999999, -999999},
      {R"({"type": "Point"})", -999999, -999999},
      {R"([200, -95])", -95, 200},  // not range-checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ParsedJson json(c.json);
    const __KVRGeoPoint point(json.root());
    EXPECT_EQ(point._lat, c.lat);
    EXPECT_EQ(point._lon, c.lon);
  }
}

TEST(GeoPoint, RefusesMalformedGeoJson) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"([8.5, 47.5, 410, 1])", "More than three points in coordinates json"},
      {R"([8.5, "47.5"])", "Error in coordinates, cannot parse"},
      {R"([8.5, 47.5, 410, "x"])", "Error in coordinates, cannot parse"},  // the number test comes first
      {R"([[8.5, 47.5]])", "Error in coordinates, cannot parse"},
      {R"({"type": "LineString", "coordinates": [1, 2]})",
       "Tried to parse Point from different type: LineString"},
      {R"({"type": 5, "coordinates": [1, 2]})", "Tried to parse Point from different type: "},
      {R"({"coordinates": {"lon": 1}})", "Not array, cannot parse point coordinates"},
      {R"("8.5, 47.5")", "Cannot parse point, possibly wrong coordinates hierarchy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh capture per case makes the count of one cover this input alone.
    LogCapture log;
    ParsedJson json(c.json);
    EXPECT_THROW(__KVRGeoPoint point(json.root()), __KVRJsonDataError);
    EXPECT_EQ(log.count(KVR::LogLevel::Warning, c.message), 1u);
  }
}

TEST(GeoPoint, ValidityBounds) {
  EXPECT_TRUE(__KVRGeoPoint(90, -180).isValid());
  EXPECT_TRUE(__KVRGeoPoint(-90, 180).isValid());
  // The limits themselves are valid, and a step of 1e-7 degrees past one is already refused.
  EXPECT_FALSE(__KVRGeoPoint(-90 - 1e-7, 0).isValid());
  EXPECT_FALSE(__KVRGeoPoint(0, std::nan("")).isValid());
  EXPECT_FALSE(__KVRGeoPoint().isValid());
}

TEST(GeoPoint, PointKindOperations) {
  const __KVRGeoPoint point(47.5, 8.5);
  EXPECT_EQ(point.getType(), __KVRGeometryType::Point);
  EXPECT_EQ(point.toString(), R"({"coordinates":[8.5,47.5],"type":"Point"})");
  EXPECT_FALSE(point.isInside(point));
  EXPECT_FALSE(point.isInside(point, 0.5));  // radius 0 and a strict test
  const __KVRGeoCircle circle = point.getEnclosingCircle();
  EXPECT_EQ(circle._radius, 0);
  EXPECT_EQ(circle._lat, 47.5);
  EXPECT_EQ(point.getBoundingBox().first._lon, 8.5);
  EXPECT_EQ(point.getBoundingBox().second._lat, 47.5);
  EXPECT_EQ(__KVRGeoPoint().getEnclosingCircle()._lat, -999999);
  // Equality allows a small difference in each coordinate: 5e-11 degrees passes and 2e-10 does
  // not.
  EXPECT_TRUE(__KVRGeoPoint::isEqual(point, __KVRGeoPoint(47.5 + 5e-11, 8.5 - 5e-11)));
  EXPECT_FALSE(__KVRGeoPoint::isEqual(point, __KVRGeoPoint(47.5 + 2e-10, 8.5)));
}

TEST(GeoCircle, ReadsRadiusMembers) {
  // Both keys reduce to radius once trimmed and compared without case; the one written later, 2.5,
  // is what remains.
  ParsedJson json(R"({"type": "Point", "coordinates": [8.5, 47.5], "radius": 5, " RADIUS ": 2.5})");
  const __KVRGeoCircle circle(json.root());
  EXPECT_EQ(circle._radius, 2.5);
  EXPECT_EQ(circle._lat, 47.5);
  EXPECT_EQ(circle.getType(), __KVRGeometryType::Circle);
  EXPECT_EQ(circle.toString(),
            R"(GeoCircle { radius: 2.500000, center: {"coordinates":[8.5,47.5],"type":"Point"} })");

  LogCapture log;
  ParsedJson array(R"([8.5, 47.5])");
  EXPECT_THROW(__KVRGeoCircle fromArray(array.root()), __KVRJsonDataError);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Not a JSON object, cannot parse"));
  ParsedJson text(R"({"coordinates": [8.5, 47.5], "radius": "5"})");
  EXPECT_THROW(__KVRGeoCircle fromText(text.root()), __KVRJsonDataError);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Invalid json format, radius is not a json number"));
}

TEST(GeoCircle, InsideTests) {
  const __KVRGeoCircle zero(47.5, 8.5, 0);
  // Without a tolerance the edge counts as inside, so distance 0 passes against radius 0. The
  // overload with a tolerance excludes the edge, even for tolerance 0.
  EXPECT_TRUE(zero.isInside(__KVRGeoPoint(47.5, 8.5)));
  EXPECT_FALSE(zero.isInside(__KVRGeoPoint(47.5, 8.5), 0));  // strict

  const __KVRGeoCircle circle(47.5, 8.5, 100);
  const __KVRGeoPoint beyond(47.5, 8.5 + 0.00135);  // about 101.6 m east
  EXPECT_FALSE(circle.isInside(beyond));
  // The tolerance is a fraction of the radius: 100 * (1 + 0.1) gives 110 m, which takes in the
  // 101.6 m.
  EXPECT_TRUE(circle.isInside(beyond, 0.1));
  EXPECT_FALSE(circle.isInside(__KVRGeoPoint(47.5, 8.5 + 0.0002), -0.9));  // 15 m against 10 m
  EXPECT_TRUE(circle.isInside(__KVRGeoPoint(47.5, 8.5 + 0.0001), -0.9));

  // A negative radius excludes even the circle's own centre, and a tolerance of 10 does not change
  // that.
  const __KVRGeoCircle invalid(47.5, 8.5, -1);
  EXPECT_FALSE(invalid.isValid());
  EXPECT_FALSE(invalid.isInside(__KVRGeoPoint(47.5, 8.5)));
  EXPECT_FALSE(invalid.isInside(__KVRGeoPoint(47.5, 8.5), 10));
}

TEST(GeoCircle, BoundingBoxOnTheSphere) {
  // The first corner is north-east, the second south-west. 1000 m is 0.0089832 degrees of latitude
  // at about 111,319 m per degree; at latitude 60 the cosine is 0.5, so the longitude offset
  // doubles to 0.0179663.
  const auto box = __KVRGeoCircle(60, 10, 1000).getBoundingBox();
  EXPECT_NEAR(box.first._lat - 60, 0.0089832, 1e-6);
  EXPECT_NEAR(box.first._lon - 10, 0.0179663, 1e-6);
  EXPECT_NEAR(60 - box.second._lat, 0.0089832, 1e-6);
  EXPECT_NEAR(10 - box.second._lon, 0.0179663, 1e-6);
}

TEST(GeoPoint, BinaryFormAndItsFailures) {
  std::stringstream stream;
  __KVRGeoCircle written(47.5, 8.5, 12.25);
  ASSERT_TRUE(written.serialization(__KVRSerializationOperation::Serialize, stream));
  // A 4-byte stamp, the centre as a complete point of 20 bytes (its own stamp and two doubles),
  // then the 8-byte radius.
  EXPECT_EQ(stream.str().size(), 4u + 20u + 8u);
  __KVRGeoCircle read;
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_TRUE(__KVRGeoCircle::isEqual(read, written));

  LogCapture log;
  std::stringstream empty;
  // An empty stream is a quiet false, unlike a cut inside a field, which is logged.
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_TRUE(log.lines().empty());

  std::stringstream circleBytes;
  written.serialization(__KVRSerializationOperation::Serialize, circleBytes);
  __KVRGeoPoint point;
  EXPECT_FALSE(point.serialization(__KVRSerializationOperation::Deserialize, circleBytes));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));

  std::stringstream whole;
  __KVRGeoPoint(1, 2).serialization(__KVRSerializationOperation::Serialize, whole);
  // The cuts fall inside a coordinate: 8 bytes hold the stamp and half of _lat, 16 hold the stamp,
  // _lat and half of _lon.
  for (const auto& [length, field] : {std::pair<size_t, const char*>{8, "_lat"}, {16, "_lon"}}) {
    std::stringstream truncated(whole.str().substr(0, length));
    EXPECT_FALSE(point.serialization(__KVRSerializationOperation::Deserialize, truncated));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, std::string("Failed to de-serialize ") + field));
  }
}

TEST(GeoCircle, ACentreOfAnotherClassFailsTheCircle) {
  // A circle stamp followed by a circle where the centre should be: the centre's stamp is wrong.
  std::stringstream inner;
  __KVRGeoCircle(1, 2, 3).serialization(__KVRSerializationOperation::Serialize, inner);
  std::stringstream stream(inner.str().substr(0, 4) + inner.str());
  LogCapture log;
  __KVRGeoCircle read;
  // The leading stamp matches the circle, so reading goes on to the centre, whose failure becomes
  // the circle's result.
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));
}

}  // namespace
