/*
 * Tests the point-in-polygon, bounding box and smallest enclosing circle routines, partly on fixed
 * cases and partly against independent computations on random input. Inside tests are compared
 * with a winding oracle, enclosing circles with a brute-force search. For the circles, random
 * geographic points are converted to metres about their first point, the search runs on these, and
 * the circle under test is brought into the same plane before comparing. Fixed seeds keep the
 * input repeatable. An invalid point voids a polygon ring, but is left out of boxes and circles.
 */
#include "geometry/geometric_algorithms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/random.h"
#include "geometry/conversion_helper.h"
#include "log_capture.h"
#include "random_polygons.h"

namespace {

using KVR::test::LogCapture;
using Ring = std::vector<__KVRGeoPoint>;

// An open ring, counter-clockwise from the south-west corner, with vertices as latitude,
// longitude.
const Ring kSquare = {{47.0, 8.0}, {47.0, 8.001}, {47.001, 8.001}, {47.001, 8.0}};

TEST(PointInPolygon, EdgeCasesOfTheRing) {
  EXPECT_TRUE(__KVRGeometricAlgorithms::isPointInPolygon({47.0005, 8.0005}, kSquare));
  EXPECT_FALSE(__KVRGeometricAlgorithms::isPointInPolygon({47.0015, 8.0005}, kSquare));
  // Open and closed forms answer alike.
  Ring closed = kSquare;
  closed.push_back(kSquare.front());
  for (const __KVRGeoPoint& point : {__KVRGeoPoint(47.0005, 8.0005), __KVRGeoPoint(47.0005, 8.0015)}) {
    EXPECT_EQ(__KVRGeometricAlgorithms::isPointInPolygon(point, closed),
              __KVRGeometricAlgorithms::isPointInPolygon(point, kSquare));
  }
  // Two vertices are no ring, not even at a vertex.
  const Ring two = {{47.0, 8.0}, {47.001, 8.001}};
  EXPECT_FALSE(__KVRGeometricAlgorithms::isPointInPolygon(two.front(), two));
  // An invalid point is simply outside.
  EXPECT_FALSE(__KVRGeometricAlgorithms::isPointInPolygon(__KVRGeoPoint(), kSquare));
}

TEST(PointInPolygon, RingWithAnInvalidVertexContainsNothing) {
  LogCapture log;
  Ring broken = kSquare;
  // Latitude 95 is out of range. One such vertex rejects the ring as a whole; it is not dropped
  // with the test run on the other three.
  broken[2] = __KVRGeoPoint(95, 8.001);
  EXPECT_FALSE(__KVRGeometricAlgorithms::isPointInPolygon({47.0005, 8.0005}, broken));
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Warning,
                   "Not all vertices of the given polygon has valid geo-coordinates, will return false"));
}

TEST(PointInPolygon, AgreesWithAWindingOracleOnRandomRingsWithHoles) {
  KVR::test::RandomPolygonMaker maker(20240601);
  int decided = 0;
  for (int polygonIndex = 0; polygonIndex < 150; ++polygonIndex) {
    const KVR::test::RandomPolygon polygon = maker.make();
    for (int pointIndex = 0; pointIndex < 60; ++pointIndex) {
      const __KVRGeoPoint point = maker.pointNear(polygon.centre);
      const std::optional<bool> expected = KVR::test::oracleInside(polygon, point);
      if (!expected) continue;
      ++decided;
      // Holes are passed as rings of their own, so being inside the polygon means inside the outer
      // ring and outside each hole.
      bool inside = __KVRGeometricAlgorithms::isPointInPolygon(point, polygon.outer);
      for (const Ring& hole : polygon.holes)
        inside = inside && !__KVRGeometricAlgorithms::isPointInPolygon(point, hole);
      ASSERT_EQ(inside, *expected) << "polygon " << polygonIndex << " point " << pointIndex;
    }
  }
  // Of 150 * 60 = 9000 points more than 8000 must get a verdict, or the comparison could pass
  // while skipping nearly everything.
  EXPECT_GT(decided, 8000);
}

TEST(BoundingBox, CornersOfValidPoints) {
  const auto box =
      __KVRGeometricAlgorithms::calculateBoundingBox({{10, 20}, {12, 22}, {-999999, -999999}, {11, 19}});
  EXPECT_EQ(box.first._lat, 12);
  EXPECT_EQ(box.first._lon, 22);
  EXPECT_EQ(box.second._lat, 10);
  EXPECT_EQ(box.second._lon, 19);

  // Plain minimum and maximum would give a box from -179 to 179, 358 degrees wide. The narrow one
  // starts at 178.5 in the west and crosses the antimeridian to -179, 2.5 degrees in all.
  const auto across = __KVRGeometricAlgorithms::calculateBoundingBox({{1, 179}, {2, -179}, {3, 178.5}});
  EXPECT_EQ(across.first._lon, -179);    // east
  EXPECT_EQ(across.second._lon, 178.5);  // west
  const __KVRGeoPoint centre = __KVRGeometricAlgorithms::calculateCenter(
      __KVRGeometricAlgorithms::calculateBoundingBox({{0, 179}, {0, -179}}));
  EXPECT_NEAR(std::fabs(centre._lon), 180, 1e-9);
}

TEST(BoundingBox, NoValidPointGivesUnsetCorners) {
  LogCapture log;
  auto box = __KVRGeometricAlgorithms::calculateBoundingBox({});
  EXPECT_EQ(box.first._lat, -999999);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Given points are empty, won't calculate bounding box"));
  // One point fails on latitude, the other on longitude. The corners stay unset as for an empty
  // list, but the warning differs.
  box = __KVRGeometricAlgorithms::calculateBoundingBox({{91, 0}, {0, -181}});
  EXPECT_EQ(box.second._lon, -999999);
  EXPECT_TRUE(log.contains(
      KVR::LogLevel::Warning,
      "Given points do not include a point with valid geo-coordinates, won't calculate bounding box"));
}

TEST(BoundingBox, CentreOfABox) {
  struct Case {
    __KVRGeoPoint northEast, southWest, centre;
  };
  const Case cases[] = {
      {{12, 22}, {10, 20}, {11, 21}},        {{-10, -60}, {-20, -70}, {-15, -65}},
      {{1, -179}, {-1, 179}, {0, 180}},  // across the antimeridian: 180 or -180
      {{91, 0}, {0, 0}, {-999999, -999999}}, {{std::nan(""), 0}, {0, 0}, {-999999, -999999}},
  };
  for (const Case& c : cases) {
    const __KVRGeoPoint centre = __KVRGeometricAlgorithms::calculateCenter({c.northEast, c.southWest});
    EXPECT_NEAR(centre._lat, c.centre._lat, 1e-9);
    EXPECT_NEAR(std::fabs(centre._lon), std::fabs(c.centre._lon), 1e-9);
  }
}

// The enclosing circle, checked in the plane of the first valid point.
struct PlanarCircle {
  __KVRPoint centre;
  double radius;
};

PlanarCircle inPlane(const __KVRGeoCircle& circle, const __KVRGeoPoint& reference) {
  // The radius is in metres already, so only the centre needs converting.
  return {__KVRConversionHelper::toInternalCoordinates(circle, reference), circle._radius};
}

bool covers(const PlanarCircle& circle, const std::vector<__KVRPoint>& points) {
  for (const __KVRPoint& p : points) {
    // Points that define a circle lie on its edge, where rounding may put them just outside. The
    // relative part of the slack grows with the radius; the absolute part serves a radius of 0.
    if (std::hypot(p.x - circle.centre.x, p.y - circle.centre.y) > circle.radius * (1 + 1e-9) + 1e-9)
      return false;
  }
  return true;
}

// Every circle through two or three of the points; the smallest that covers them all.
PlanarCircle bruteForceCircle(const std::vector<__KVRPoint>& points) {
  // Starting from infinity, the first covering candidate is taken. Fewer than two points produce
  // no candidate and leave the radius infinite, so callers pass at least two.
  PlanarCircle best{{0, 0}, INFINITY};
  auto consider = [&](const PlanarCircle& candidate) {
    if (candidate.radius < best.radius && covers(candidate, points)) best = candidate;
  };
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      const __KVRPoint& a = points[i];
      const __KVRPoint& b = points[j];
      // The segment between two points is the diameter. Coinciding points give radius 0, which is
      // the answer for a set of repeats.
      consider({{(a.x + b.x) / 2, (a.y + b.y) / 2}, std::hypot(a.x - b.x, a.y - b.y) / 2});
      for (size_t k = j + 1; k < points.size(); ++k) {
        const __KVRPoint& c = points[k];
        // d is four times the signed area of the triangle. It is 0 for collinear or repeated
        // points, which have no single circle through all three; the candidates from pairs cover
        // those.
        const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        if (d == 0) continue;
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
        // Circumcentre from the squared distances to the origin. For (0, 0), (2, 0) and (0, 2), d
        // is 8 and b2 and c2 are 4, so the centre is (8 / 8, 8 / 8) = (1, 1) and the radius the
        // square root of 2.
        const __KVRPoint centre{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
        consider({centre, std::hypot(centre.x - a.x, centre.y - a.y)});
      }
    }
  }
  return best;
}

TEST(EnclosingCircle, AgreesWithABruteForceOracleOnRandomPointSets) {
  KVR::seedRandomEngine(7);
  // A separate engine draws the points, so the input does not depend on how many numbers the code
  // under test takes from the one seeded above.
  std::mt19937 engine(4242);
  std::uniform_real_distribution<double> spread(-400, 400);
  for (int trial = 0; trial < 300; ++trial) {
    // Within 70 degrees of latitude and 179 of longitude, offsets of up to 400 m per axis reach
    // neither a pole nor the antimeridian.
    const __KVRGeoPoint reference(std::uniform_real_distribution<double>(-70, 70)(engine),
                                  std::uniform_real_distribution<double>(-179, 179)(engine));
    const int count = 2 + trial % 11;
    std::vector<__KVRGeoPoint> points{reference};
    for (int i = 1; i < count; ++i) {
      // Some sets repeat points or lie on one line, the degenerate cases of the method.
      if (trial % 7 == 0 && i % 3 == 0) {
        // Copies the previous point, at i = 3, 6 and 9 in trials divisible by 7. This branch is
        // tested first, so trial 35, with 4 points, puts two on a line through the reference and
        // then repeats the last.
        points.push_back(points[i - 1]);
      } else if (trial % 5 == 0) {
        const double t = spread(engine);
        points.push_back(KVR::test::RandomPolygonMaker::offset(reference, t, 0.5 * t));
      } else {
        points.push_back(KVR::test::RandomPolygonMaker::offset(reference, spread(engine), spread(engine)));
      }
    }
    std::vector<__KVRPoint> planar;
    for (const __KVRGeoPoint& point : points)
      planar.push_back(__KVRConversionHelper::toInternalCoordinates(point, reference));

    const PlanarCircle expected = bruteForceCircle(planar);
    const PlanarCircle found = inPlane(__KVRGeometricAlgorithms::calculateEnclosingCircle(points), reference);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    EXPECT_NEAR(found.radius, expected.radius, 1e-6);
    EXPECT_NEAR(found.centre.x, expected.centre.x, 1e-5);
    EXPECT_NEAR(found.centre.y, expected.centre.y, 1e-5);
  }
}

TEST(EnclosingCircle, TheShuffleOrderDoesNotChangeTheCircle) {
  std::vector<__KVRGeoPoint> points;
  // Steps modulo 23 and 17 scatter the 40 points over a grid without repeats, since a pair of
  // remainders recurs only after 391 steps.
  for (int i = 0; i < 40; ++i)
    points.push_back({47.0 + 0.0001 * ((i * 37) % 23), 8.0 + 0.0001 * ((i * 11) % 17)});
  KVR::seedRandomEngine(1);
  const __KVRGeoCircle first = __KVRGeometricAlgorithms::calculateEnclosingCircle(points);
  KVR::seedRandomEngine(99991);
  const __KVRGeoCircle second = __KVRGeometricAlgorithms::calculateEnclosingCircle(points);
  EXPECT_NEAR(first._radius, second._radius, 1e-9);
  EXPECT_NEAR(first._lat, second._lat, 1e-12);
  EXPECT_NEAR(first._lon, second._lon, 1e-12);
}

TEST(EnclosingCircle, SmallCases) {
  EXPECT_FALSE(__KVRGeometricAlgorithms::calculateEnclosingCircle({}).isValid());
  EXPECT_EQ(__KVRGeometricAlgorithms::calculateEnclosingCircle({}).getRadius(), -999999);

  const __KVRGeoCircle one = __KVRGeometricAlgorithms::calculateEnclosingCircle({{10, 20}});
  EXPECT_EQ(one._lat, 10);
  EXPECT_EQ(one._radius, 0);

  const __KVRGeoPoint a(47, 8), b(47, 8.001);
  const __KVRGeoCircle two = __KVRGeometricAlgorithms::calculateEnclosingCircle({a, b});
  EXPECT_NEAR(two._radius, __KVRGeometricAlgorithms::vincentyInverse(47, 8, 47, 8.001).distance / 2, 1e-3);
  EXPECT_NEAR(two._lon, 8.0005, 1e-9);

  // An obtuse triangle: the circle over its longest side. Collinear points: over the outermost two.
  const __KVRGeoPoint top = KVR::test::RandomPolygonMaker::offset(a, 30, 5);
  // b lies about 76 m east of a, so top, 30 m east and 5 m north, has an angle over 90 degrees and
  // falls inside the circle over a and b.
  const __KVRGeoCircle obtuse = __KVRGeometricAlgorithms::calculateEnclosingCircle({a, top, b});
  EXPECT_NEAR(obtuse._radius, two._radius, 1e-6);
  const __KVRGeoPoint middle = KVR::test::RandomPolygonMaker::offset(a, 20, 0);
  const __KVRGeoCircle collinear = __KVRGeometricAlgorithms::calculateEnclosingCircle({middle, b, a});
  EXPECT_NEAR(collinear._radius, two._radius, 1e-6);
}

TEST(EnclosingCircle, InvalidPointsTakeNoPart) {
  const __KVRGeoPoint a(47, 8), b(47, 8.001), unset;
  const __KVRGeoCircle clean = __KVRGeometricAlgorithms::calculateEnclosingCircle({a, b});
  // The unset point comes first in one list, so a result tied to points[0] would fail here.
  for (const std::vector<__KVRGeoPoint>& points :
       {std::vector<__KVRGeoPoint>{unset, a, b}, std::vector<__KVRGeoPoint>{a, __KVRGeoPoint(200, 8), b}}) {
    const __KVRGeoCircle circle = __KVRGeometricAlgorithms::calculateEnclosingCircle(points);
    EXPECT_NEAR(circle._radius, clean._radius, 1e-6);
    EXPECT_NEAR(circle._lon, clean._lon, 1e-9);
  }
  EXPECT_FALSE(__KVRGeometricAlgorithms::calculateEnclosingCircle({unset, unset}).isValid());
  const __KVRGeoCircle lone = __KVRGeometricAlgorithms::calculateEnclosingCircle({unset, b});
  EXPECT_EQ(lone._radius, 0);
  EXPECT_EQ(lone._lon, 8.001);
}

}  // namespace
