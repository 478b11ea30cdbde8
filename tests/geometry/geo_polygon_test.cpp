/*
 * Checks polygons with holes as geographic rings, as planar contours and as members of a
 * multi-polygon. Many shapes are laid out in metres about kCentre and turned into coordinates by
 * at(), so expected results can be worked out in the local plane. Construction, from JSON or from
 * rings, fixes orientation and closure; queries, equality, JSON output and the binary form then
 * work on those stored rings. For a single polygon, holes count in the exact inside test, while a
 * non-zero tolerance, the enclosing circle and the bounding box look at the outer ring.
 */
#include "geometry/geo_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <thread>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/polygon_helper.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "printers.h"
#include "random_polygons.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using Ring = __KVRGeoPolygon::Ring;

const __KVRGeoPoint kCentre(47.3769, 8.5417);

// x is metres east and y metres north of kCentre.
__KVRGeoPoint at(double east, double north) {
  return __KVRConversionHelper::toExternalCoordinates(__KVRPoint{east, north}, kCentre);
}

// A square of the given half side about kCentre, counter-clockwise from its south-west corner.
Ring square(double half) { return {at(-half, -half), at(half, -half), at(half, half), at(-half, half)}; }

// Turns a counter-clockwise square into a clockwise hole, the orientation in which holes are
// stored, so the constructor only has to close it.
Ring reversed(Ring ring) { return Ring(ring.rbegin(), ring.rend()); }

TEST(GeoPolygon, RingsAreOrientedAndClosed) {
  ParsedJson json(R"({"type": "polygon", "coordinates": [[[0,0],[0,1],[1,1],[1,0]],
                                                         [[0.2,0.2],[0.4,0.2],[0.4,0.4]],
                                                         [[0.6,0.6],[0.6,0.8],[0.8,0.8]]]})");
  const __KVRGeoPolygon polygon(json.root());
  // The clockwise outer ring is reversed, then closed.
  EXPECT_EQ(polygon.getOuterPolygon().size(), 5u);
  // The sign of the area gives the orientation, positive for counter-clockwise. getArea manages
  // with an unset reference here, whereas toPolygon further down returns invalid points for one.
  EXPECT_GT(__KVRPolygonHelper::getArea(polygon.getOuterPolygon(), __KVRGeoPoint()), 0);
  EXPECT_TRUE(__KVRGeoPoint::isEqual(polygon.getOuterPolygon().front(), polygon.getOuterPolygon().back()));
  // The counter-clockwise hole is reversed and closed; the clockwise one only closed.
  ASSERT_EQ(polygon.getInnerPolygons().size(), 2u);
  EXPECT_EQ(polygon.getInnerPolygons()[0].size(), 4u);
  EXPECT_LT(__KVRPolygonHelper::getArea(polygon.getInnerPolygons()[0], __KVRGeoPoint()), 0);
  EXPECT_DOUBLE_EQ(polygon.getInnerPolygons()[1][1]._lat, 0.8);
  // The last vertex shows that the order was kept: reversed and closed, the ring would end at
  // longitude 0.8. The middle one of three vertices is the same either way.
  EXPECT_DOUBLE_EQ(polygon.getInnerPolygons()[1].back()._lon, 0.6);

  Ring closed = square(50);
  closed.push_back(closed.front());
  // A ring that already ends on its first vertex gets no second copy, so 4 + 1 points stay 5.
  EXPECT_EQ(__KVRGeoPolygon(closed, {}).getOuterPolygon().size(), 5u);
}

TEST(GeoPolygon, ShortRingsStayAsGivenWithAWarning) {
  LogCapture log;
  // Two vertices span no area, so these rings are not closed, and the size stays 2 where closing
  // would give 3.
  const __KVRGeoPolygon polygon({at(0, 0), at(1, 1)}, {{at(0, 0), at(0, 1)}});
  EXPECT_EQ(polygon.getOuterPolygon().size(), 2u);
  EXPECT_EQ(polygon.getInnerPolygons()[0].size(), 2u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "The outer contour shouldn't have less than 3 corners!"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "An inner contour shouldn't have less than 3 corners!"));
  EXPECT_FALSE(polygon.isInside(at(0.5, 0.5)));
}

TEST(GeoPolygon, EmptyCoordinatesGiveAnEmptyPolygon) {
  // The warning comes from the constructor, so capturing starts before it runs. An empty list does
  // not throw.
  LogCapture log;
  ParsedJson json(R"({"type": "Polygon", "coordinates": []})");
  const __KVRGeoPolygon polygon(json.root());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Polygon does not have any points"));
  EXPECT_TRUE(polygon.getOuterPolygon().empty());
  EXPECT_FALSE(polygon.isInside(kCentre));
  EXPECT_FALSE(polygon.isInside(kCentre, 0.5));
  EXPECT_EQ(polygon.getBoundingBox().first._lat, -999999);
  EXPECT_FALSE(polygon.getEnclosingCircle().isValid());
}

TEST(GeoPolygon, InsideTheOuterRingAndNoHole) {
  const __KVRGeoPolygon polygon(square(50), {reversed(square(10))});
  EXPECT_TRUE(polygon.isInside(at(30, 30)));
  EXPECT_FALSE(polygon.isInside(at(0, 0)));   // in the hole
  EXPECT_FALSE(polygon.isInside(at(60, 0)));  // outside
}

TEST(GeoPolygon, AgreesWithAWindingOracleOnRandomPolygonsWithHoles) {
  KVR::test::RandomPolygonMaker maker(77);
  for (int polygonIndex = 0; polygonIndex < 100; ++polygonIndex) {
    const KVR::test::RandomPolygon random = maker.make();
    const __KVRGeoPolygon polygon(random.outer, random.holes);
    for (int pointIndex = 0; pointIndex < 60; ++pointIndex) {
      const __KVRGeoPoint point = maker.pointNear(random.centre);
      const std::optional<bool> expected = KVR::test::oracleInside(random, point);
      // Points the oracle leaves undecided are skipped instead of counted as outside.
      if (!expected) continue;
      ASSERT_EQ(polygon.isInside(point), *expected) << "polygon " << polygonIndex << " point " << pointIndex;
      ASSERT_EQ(polygon.isInside(point, 0), *expected) << "tolerance 0, polygon " << polygonIndex;
    }
  }
}

TEST(GeoPolygon, TolerantTestScalesTheOuterRingAboutTheMeanOfItsStoredPoints) {
  // Closed, so the south-west corner counts twice: the ring grows to 56 m east and north of the centre
  // but only 54 m west and south for a tolerance of 0.1.
  const __KVRGeoPolygon polygon(square(50), {reversed(square(10))});
  // The five stored points average to (-10, -10). Scaling by 1.1 moves the east edge to -10 + 60 *
  // 1.1 = 56 and the west edge to -10 - 40 * 1.1 = -54, so 55 m is inside on one side and outside
  // on the other.
  EXPECT_TRUE(polygon.isInside(at(55, 0), 0.1));
  EXPECT_TRUE(polygon.isInside(at(0, 55), 0.1));
  EXPECT_FALSE(polygon.isInside(at(-55, 0), 0.1));
  EXPECT_FALSE(polygon.isInside(at(0, -55), 0.1));
  EXPECT_FALSE(polygon.isInside(at(55, 0)));
  EXPECT_TRUE(polygon.isInside(at(55, 0), 0.1));  // the cached ring again
  EXPECT_TRUE(polygon.isInside(at(0, 0), 0.1));   // holes are not consulted
  EXPECT_FALSE(polygon.isInside(at(0, 0), 0));    // but tolerance 0 is the exact test
  // A negative tolerance shrinks the ring: the north-east corner comes in to -10 + 60 * 0.5 = 20
  // on both axes.
  EXPECT_FALSE(polygon.isInside(at(45, 45), -0.5));
  EXPECT_FALSE(polygon.isInside(at(0, 0), std::numeric_limits<double>::quiet_NaN()));
}

TEST(GeoPolygon, TolerantTestsFromSeveralThreads) {
  const __KVRGeoPolygon polygon(square(50), {});
  std::vector<std::thread> threads;
  // One slot per thread, sized before the threads start, so the counters need no lock.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&polygon, &wrong, t] {
      for (int i = 0; i < 200; ++i) {
        // Tolerances run from 0.01 to 0.20, and adding t lets the threads ask for different ones
        // while they share one polygon and its cached ring. The east edge moves between 50.6 and
        // 62 m, so 49 stays inside and 80 outside.
        const double tolerance = 0.01 * (1 + (i + t) % 20);
        if (!polygon.isInside(at(49, 0), tolerance) || polygon.isInside(at(80, 0), tolerance)) ++wrong[t];
        if (!polygon.getEnclosingCircle().isValid()) ++wrong[t];
      }
    });
  }
  // Joining comes before wrong is read and before the locals captured by reference go away;
  // destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(GeoPolygon, EnclosingCircleAndBoundingBoxComeFromTheOuterRing) {
  const __KVRGeoPolygon polygon(square(50), {reversed(square(10))});
  const __KVRGeoCircle circle = polygon.getEnclosingCircle();
  EXPECT_NEAR(circle._radius, 50 * std::sqrt(2.0), 1e-3);
  const auto box = polygon.getBoundingBox();
  EXPECT_NEAR(box.first._lat, at(50, 50)._lat, 1e-7);
  EXPECT_NEAR(box.second._lon, at(-50, -50)._lon, 1e-7);
}

TEST(GeoPolygon, BinaryRoundTripKeepsTheRingsAsStored) {
  const __KVRGeoPolygon written(square(50), {reversed(square(10))});
  written.getEnclosingCircle();
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, written));
  __KVRGeoPolygon read;
  ASSERT_TRUE(KVR::deserialize(stream, read));
  EXPECT_TRUE(read.isEqual(written));
  EXPECT_EQ(read.getOuterPolygon().size(), 5u);

  LogCapture log;
  std::stringstream full;
  KVR::serialize(full, written);
  // Five points of two 8-byte doubles take at least 80 bytes, so a cut at 30 ends inside the outer
  // ring.
  std::stringstream cut(full.str().substr(0, 30));
  __KVRGeoPolygon partial;
  EXPECT_FALSE(partial.serialization(__KVRSerializationOperation::Deserialize, cut));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _outerPolygon"));
}

TEST(GeoPolygon, EqualityIsRingByRing) {
  const __KVRGeoPolygon a(square(50), {reversed(square(10))});
  EXPECT_TRUE(a.isEqual(__KVRGeoPolygon(square(50), {reversed(square(10))})));
  EXPECT_FALSE(a.isEqual(__KVRGeoPolygon(square(50), {})));
  EXPECT_FALSE(a.isEqual(__KVRGeoPolygon(square(51), {reversed(square(10))})));
}

TEST(GeoPolygon, ToJsonWritesTheStoredRings) {
  // Points are given as latitude, longitude and written as longitude, latitude. This ring is
  // already counter-clockwise, so only the closing vertex is added.
  const __KVRGeoPolygon polygon({{47, 8}, {47, 9}, {48, 9}}, {});
  EXPECT_EQ(polygon.toString(),
            R"({"coordinates":[[[8.0,47.0],[9.0,47.0],[9.0,48.0],[8.0,47.0]]],"type":"Polygon"})");
}

TEST(PolygonHelper, ToPolygonIntoTheLocalPlane) {
  const __KVRPolygon planar =
      __KVRPolygonHelper::toPolygon(__KVRGeoPolygon(square(50), {reversed(square(10))}), kCentre);
  ASSERT_EQ(planar.getOuterContour().size(), 5u);
  // Index 0 is the south-west corner and index 2 the north-east one, since conversion keeps the
  // stored order.
  EXPECT_NEAR(planar.getOuterContour()[0].x, -50, 1e-6);
  EXPECT_NEAR(planar.getOuterContour()[2].y, 50, 1e-6);
  ASSERT_EQ(planar.getInnerContours().size(), 1u);
  EXPECT_LT(__KVRPolygon::signedArea(planar.getInnerContours()[0]), 0);

  LogCapture log;
  const __KVRPolygon invalid =
      __KVRPolygonHelper::toPolygon(__KVRGeoPolygon(square(50), {}), __KVRGeoPoint());
  EXPECT_EQ(invalid.getOuterContour().front(), __KVRPoint::invalid());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "Conversion reference is invalid, will return invalid coordinates"));
}

TEST(GeoMultiPolygon, MembersAndTheirUnion) {
  const __KVRGeoPolygon west(Ring{at(-100, 0), at(-80, 0), at(-80, 20)}, {});
  const __KVRGeoPolygon east(square(10), {reversed(square(5))});
  const __KVRGeoMultiPolygon multi({west, east});
  EXPECT_TRUE(multi.isInside(at(-82, 5)));
  EXPECT_TRUE(multi.isInside(at(8, 8)));
  EXPECT_FALSE(multi.isInside(at(0, 0)));     // in the hole of the east polygon
  EXPECT_FALSE(multi.isInside(at(0, 0), 0));  // tolerance 0 is the exact test
  // This point lies in the gap between the members. The enclosing circle, centred near (-44.5, 0)
  // with a radius of about 55.5 m, covers the gap, so the answer turns to true once a tolerance
  // selects the circle.
  EXPECT_FALSE(multi.isInside(at(-40, 5), 0));
  EXPECT_TRUE(multi.isInside(at(-40, 5), 0.01));  // otherwise the widened enclosing circle
  const auto box = multi.getBoundingBox();
  EXPECT_NEAR(box.second._lon, at(-100, 0)._lon, 1e-7);
  EXPECT_NEAR(box.first._lat, at(-80, 20)._lat, 1e-9);
  EXPECT_NEAR(multi.getEnclosingCircle()._radius, 55, 1);

  // A member may be a bare list of rings or a complete Polygon object, and one array can mix both.
  ParsedJson json(R"({"type": "MultiPolygon", "coordinates": [[[[8,47],[9,47],[9,48]]], {"type": "Polygon",
                      "coordinates": [[[10,47],[11,47],[11,48]]]}]})");
  const __KVRGeoMultiPolygon read(json.root());
  ASSERT_EQ(read.getPolygons().size(), 2u);
  EXPECT_TRUE(read.isEqual(__KVRGeoMultiPolygon(
      std::vector<__KVRGeoPolygon>{__KVRGeoPolygon({{47, 8}, {47, 9}, {48, 9}}, {}),
                                   __KVRGeoPolygon({{47, 10}, {47, 11}, {48, 11}}, {})})));
  EXPECT_FALSE(read.isEqual(__KVRGeoMultiPolygon()));
}

}  // namespace
