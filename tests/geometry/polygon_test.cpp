/*
 * Pins how polygon contours are normalised and how their area is measured. Contours go in through
 * the constructor or addInner, and the stored points are compared exactly, so start point,
 * direction and closing point all count. Outer rings and holes follow opposite rules for
 * direction. The later tests cover the container of polygons and the area of latitude/longitude
 * rings, including degenerate ones.
 */
#include "geometry/polygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/multi_polygon.h"
#include "geometry/polygon_helper.h"
#include "log_capture.h"
#include "printers.h"

namespace {

using KVR::test::LogCapture;
using Contour = std::vector<__KVRPoint>;

TEST(Polygon, OuterContourIsClosedAndCounterClockwise) {
  struct Case {
    const char* name;
    Contour given;
    Contour stored;
  };
  // The clockwise triangle shows the order of steps: it is closed first and reversed second, so
  // (0,0) stays in front. The invalid point counts as an ordinary coordinate in the area: between
  // (0,0) and (1,0) it gives +499999.5 and the order stays, while after (1,0) it gives -499999.5
  // and the ring is reversed.
  const Case cases[] = {
      {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {0, 0}}},
      {"closed counter-clockwise square",
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
       {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"collinear, area 0: order kept", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}, {0, 0}}},
      {"with the invalid point",
       {{0, 0}, {-999999, -999999}, {1, 0}},
       {{0, 0}, {-999999, -999999}, {1, 0}, {0, 0}}},
      {"the invalid point, clockwise",
       {{0, 0}, {1, 0}, {-999999, -999999}},
       {{0, 0}, {-999999, -999999}, {1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(__KVRPolygon(c.given, {}).getOuterContour(), c.stored);
  }
}

TEST(Polygon, ShortOuterContourIsKeptUnclosedWithAWarning) {
  LogCapture log;
  const __KVRPolygon polygon({{0, 0}, {1, 1}}, {});
  EXPECT_EQ(polygon.getOuterContour(), (Contour{{0, 0}, {1, 1}}));
  // An exact count, so a second warning for the same contour would fail as well.
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "Outer contour shouldn't have less than 3 corners!"), 1u);
}

TEST(Polygon, HolesAreClosedAndClockwise) {
  __KVRPolygon polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {});
  polygon.addInner({{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.75}});  // counter-clockwise: reversed
  polygon.addInner({{0.1, 0.1}, {0.1, 0.2}, {0.2, 0.1}});       // clockwise: kept
  polygon.addInner({{0, 0}, {0.5, 0.5}, {1, 1}});               // area 0: reversed
  ASSERT_EQ(polygon.getInnerContours().size(), 3u);
  // Unlike an outer ring, a hole is reversed before it is closed, so its last given corner (0.5,
  // 0.75) becomes the first and is repeated at the end.
  EXPECT_EQ(polygon.getInnerContours()[0], (Contour{{0.5, 0.75}, {0.75, 0.25}, {0.25, 0.25}, {0.5, 0.75}}));
  EXPECT_EQ(polygon.getInnerContours()[1], (Contour{{0.1, 0.1}, {0.1, 0.2}, {0.2, 0.1}, {0.1, 0.1}}));
  EXPECT_EQ(polygon.getInnerContours()[2], (Contour{{1, 1}, {0.5, 0.5}, {0, 0}, {1, 1}}));
}

TEST(Polygon, ShortHoleIsDroppedByAddInnerButKeptByTheConstructor) {
  LogCapture log;
  __KVRPolygon polygon({{0, 0}, {1, 0}, {1, 1}}, {});
  polygon.addInner({{0.1, 0.1}, {0.2, 0.2}});
  EXPECT_TRUE(polygon.getInnerContours().empty());
  // The two ways in word their warnings differently, which lets one log tell them apart.
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "An inner contour shouldn't have less than 3 corners!"));

  const __KVRPolygon kept({{0, 0}, {1, 0}, {1, 1}}, {{{0.1, 0.1}, {0.2, 0.2}}});
  EXPECT_EQ(kept.getInnerContours(), (std::vector<Contour>{{{0.1, 0.1}, {0.2, 0.2}}}));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Inner contour shouldn't have less than 3 corners!"));
}

TEST(Polygon, SignedAreaOfOpenAndClosedContours) {
  EXPECT_DOUBLE_EQ(__KVRPolygon::signedArea({{0, 0}, {2, 0}, {2, 3}, {0, 3}}), 6.0);
  // The repeated corner only adds an edge of zero length, so the 2 x 3 rectangle keeps its area of
  // 6.
  EXPECT_DOUBLE_EQ(__KVRPolygon::signedArea({{0, 0}, {2, 0}, {2, 3}, {0, 3}, {0, 0}}), 6.0);
  EXPECT_DOUBLE_EQ(__KVRPolygon::signedArea({{0, 0}, {0, 3}, {2, 3}, {2, 0}}), -6.0);
}

TEST(MultiPolygon, HoldsPolygonsInOrder) {
  __KVRMultiPolygon multi;
  EXPECT_TRUE(multi.empty());
  multi.addPolygon(__KVRPolygon({{0, 0}, {1, 0}, {1, 1}}, {}));
  multi.addPolygon(__KVRPolygon({{5, 5}, {6, 5}, {6, 6}}, {}));
  const __KVRMultiPolygon copy = multi;
  ASSERT_EQ(copy.getPolygons().size(), 2u);
  EXPECT_EQ(copy.getPolygons()[1].getOuterContour().front(), (__KVRPoint{5, 5}));
}

TEST(PolygonHelper, AreaOfAGeographicRing) {
  // About 111 m x 75 m at latitude 47: counter-clockwise positive, clockwise negative.
  const std::vector<__KVRGeoPoint> ring = {{47, 8}, {47, 8.001}, {47.001, 8.001}, {47.001, 8}};
  const double area = __KVRPolygonHelper::getArea(ring, __KVRGeoPoint());
  // The tolerance of 30 is about 0.4% of the expected 8440 square metres.
  EXPECT_NEAR(area, 111.2 * 75.9, 30);
  const std::vector<__KVRGeoPoint> clockwise(ring.rbegin(), ring.rend());
  // The reference is now the middle of the ring instead of a default point, and the size may
  // change by no more than 0.001 square metres.
  EXPECT_NEAR(__KVRPolygonHelper::getArea(clockwise, __KVRGeoPoint(47.0005, 8.0005)), -area, 1e-3);
}

TEST(PolygonHelper, AreaOfDegenerateInput) {
  LogCapture log;
  EXPECT_EQ(__KVRPolygonHelper::getArea({{47, 8}, {47, 9}}, __KVRGeoPoint()), 0.0);
  EXPECT_TRUE(log.lines().empty());
  // Latitude 95 is beyond the pole, so this ring gives 0 with a warning, whereas the two-point
  // ring above gives 0 silently.
  EXPECT_EQ(__KVRPolygonHelper::getArea({{95, 8}, {47, 9}, {48, 9}}, __KVRGeoPoint()), 0.0);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Conversion reference is invalid, will return 0"));
}

}  // namespace
