/*
 * Checks union, intersection, difference and offset of polygons in metres, and the conversion of
 * obstacles into polygons and into one BSP tree per level. Inputs are built from rectangles, and
 * results are judged by the number of polygons and holes, the signed area and sample points inside
 * and outside, because the starting corner of a contour isn't fixed. Where exact corners matter,
 * they are sorted first. Failures in the polygon library show up as an empty result with one
 * warning, so several tests capture the log as well.
 */
#include "geometry/polygon_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/geo_polygon.h"
#include "log_capture.h"
#include "printers.h"

namespace {

using KVR::test::LogCapture;
using Contour = std::vector<__KVRPoint>;
using Ops = __KVRPolygonOperations;

// Runs counterclockwise for x0 < x1 and y0 < y1, which gives a positive signed area. The first
// corner isn't repeated at the end.
Contour rectangle(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

__KVRMultiPolygon multi(const std::vector<Contour>& outers) {
  __KVRMultiPolygon polygons;
  for (const Contour& outer : outers) polygons.addPolygon(__KVRPolygon(outer, {}));
  return polygons;
}

// The square [0, 4] x [0, 4] with the hole [1, 3] x [1, 3].
__KVRMultiPolygon ring() {
  __KVRPolygon polygon(rectangle(0, 0, 4, 4), {});
  polygon.addInner(rectangle(1, 1, 3, 3));
  return __KVRMultiPolygon({polygon});
}

// Holes count negative, as they are stored clockwise.
double area(const __KVRMultiPolygon& polygons) {
  // For the ring this gives 16 - 4 = 12. The sum is the covered area only as long as the polygons
  // don't overlap, so it suits results and not arbitrary inputs.
  double sum = 0;
  for (const __KVRPolygon& polygon : polygons.getPolygons()) {
    sum += __KVRPolygon::signedArea(polygon.getOuterContour());
    for (const Contour& inner : polygon.getInnerContours()) sum += __KVRPolygon::signedArea(inner);
  }
  return sum;
}

// Even-odd over every contour of every polygon: true inside the area the polygons cover.
bool covers(const __KVRMultiPolygon& polygons, const __KVRPoint& p) {
  bool inside = false;
  const auto cross = [&](const Contour& contour) {
    // Walks the edges from the previous corner j to corner i, beginning with the one from the last
    // corner to the first. It therefore works for open and closed contours alike: a repeated
    // closing corner gives an edge of no height, which the test below skips. An empty contour
    // never enters the loop, so the wrapped value of j isn't used.
    for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
      const __KVRPoint& a = contour[i];
      const __KVRPoint& b = contour[j];
      // An edge counts if its ends lie on different sides of the point's height, which also keeps
      // the divisor from being zero, and if it crosses that height to the right of the point. A
      // corner at exactly that height belongs to one side only, so it isn't counted twice.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
  };
  for (const __KVRPolygon& polygon : polygons.getPolygons()) {
    cross(polygon.getOuterContour());
    for (const Contour& inner : polygon.getInnerContours()) cross(inner);
  }
  return inside;
}

size_t holes(const __KVRMultiPolygon& polygons) {
  size_t count = 0;
  for (const __KVRPolygon& polygon : polygons.getPolygons()) count += polygon.getInnerContours().size();
  return count;
}

// The corners of a closed contour, without the closing one, in a fixed order.
Contour corners(Contour contour) {
  EXPECT_FALSE(contour.empty());
  // EXPECT_FALSE lets the test run on, and front() on an empty contour is undefined, so the
  // function has to leave here.
  if (contour.empty()) return contour;
  EXPECT_EQ(contour.front(), contour.back()) << "not closed";
  contour.pop_back();
  // Sorts by x, then by y, so the leftmost corner comes first and the rightmost last. The order
  // along the contour is lost, so two shapes with the same corners compare equal.
  std::sort(contour.begin(), contour.end(), [](const __KVRPoint& a, const __KVRPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  return contour;
}

struct Expected {
  size_t polygons;
  size_t holes;
  double area;  // square metres
  std::vector<__KVRPoint> covered;
  std::vector<__KVRPoint> uncovered;
};

void expectShape(const __KVRMultiPolygon& result, const Expected& expected) {
  // The number of polygons and holes separates shapes that the area alone can't, such as two
  // squares from one rectangle of the same size.
  EXPECT_EQ(result.getPolygons().size(), expected.polygons);
  EXPECT_EQ(holes(result), expected.holes);
  EXPECT_NEAR(area(result), expected.area, 1e-9);
  for (const __KVRPoint& p : expected.covered) EXPECT_TRUE(covers(result, p)) << ::testing::PrintToString(p);
  for (const __KVRPoint& p : expected.uncovered) EXPECT_FALSE(covers(result, p)) << ::testing::PrintToString(p);
  for (const __KVRPolygon& polygon : result.getPolygons()) {
    // The direction is part of the result: outer contours run counterclockwise and holes
    // clockwise. The comparisons are strict, so a contour without area fails too.
    EXPECT_GT(__KVRPolygon::signedArea(polygon.getOuterContour()), 0);
    for (const Contour& inner : polygon.getInnerContours()) EXPECT_LT(__KVRPolygon::signedArea(inner), 0);
  }
}

TEST(PolygonOperations, Union) {
  struct Case {
    const char* name;
    __KVRMultiPolygon input;
    Expected expected;
  };
  // Expected areas count an overlap once. Two unit squares that share half give 1 + 1 - 0.5 = 1.5,
  // the cross gives 3 + 3 - 1 = 5, and the four bars fill a 3 by 3 square except its middle, 9 - 1
  // = 8.
  const Case cases[] = {
      {"nothing", {}, {0, 0, 0, {}, {{0, 0}}}},
      {"overlapping squares", multi({rectangle(0, 0, 1, 1), rectangle(0.5, 0, 1.5, 1)}),
       {1, 0, 1.5, {{0.25, 0.5}, {0.75, 0.5}, {1.25, 0.5}}, {{1.75, 0.5}}}},
      {"disjoint squares", multi({rectangle(0, 0, 1, 1), rectangle(2, 0, 3, 1)}), {2, 0, 2, {{0.5, 0.5}, {2.5, 0.5}}, {{1.5, 0.5}}}},
      {"a cross", multi({rectangle(0, 1, 3, 2), rectangle(1, 0, 2, 3)}), {1, 0, 5, {{1.5, 1.5}, {0.5, 1.5}}, {{0.5, 0.5}}}},
      {"four bars around a hole",
       multi({rectangle(0, 0, 3, 1), rectangle(0, 2, 3, 3), rectangle(0, 0, 1, 3), rectangle(2, 0, 3, 3)}),
       {1, 1, 8, {{0.5, 0.5}, {2.5, 2.5}}, {{1.5, 1.5}}}},
      {"a ring with a hole", ring(), {1, 1, 12, {{0.5, 2}}, {{2, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectShape(Ops::getUnion(c.input), c.expected);
  }
}

TEST(PolygonOperations, UnionOfOverlappingSquaresIsTheirBoundingRectangle) {
  const __KVRMultiPolygon result = Ops::getUnion(multi({rectangle(0, 0, 1, 1), rectangle(0.5, 0, 1.5, 1)}));
  ASSERT_EQ(result.getPolygons().size(), 1u);
  // Only the four outer corners remain. The points at x = 0.5 and x = 1, where the squares began
  // and ended, lie on straight edges and are dropped.
  EXPECT_EQ(corners(result.getPolygons()[0].getOuterContour()), (Contour{{0, 0}, {0, 1}, {1.5, 0}, {1.5, 1}}));
}

TEST(PolygonOperations, CornersAreCutTowardZeroToWholeMillimetres) {
  // The values tell cutting from rounding: 1.23456 becomes 1.234 and not 1.235, and -2.0009
  // becomes -2 and not -2.001.
  const __KVRMultiPolygon result = Ops::getUnion(multi({rectangle(-1.23456, -2.0009, 1.23456, 2.0009)}));
  ASSERT_EQ(result.getPolygons().size(), 1u);
  EXPECT_EQ(corners(result.getPolygons()[0].getOuterContour()), (Contour{{-1.234, -2}, {-1.234, 2}, {1.234, -2}, {1.234, 2}}));
}

// Whole millimetres whose product with the scale falls just short of a whole unit (0.29 m gives
// 28999.999999999996) keep their millimetre, and an offset by 0 gives them back unchanged pass after pass.
TEST(PolygonOperations, WholeMillimetresSurviveTheGrid) {
  for (int millimetres = -2000; millimetres <= 2000; ++millimetres) {
    const double x = millimetres / 1000.0;
    const double right = (millimetres + 1000) / 1000.0;
    __KVRMultiPolygon polygons = multi({rectangle(x, 0, right, 1)});
    // Each pass feeds on the result of the one before, so a loss of one millimetre per pass would
    // add up instead of staying hidden.
    for (int pass = 0; pass < 3; ++pass) polygons = Ops::offset(polygons, 0);
    ASSERT_EQ(polygons.getPolygons().size(), 1u) << x;
    const Contour result = corners(polygons.getPolygons()[0].getOuterContour());
    // Compared exactly, without a tolerance: the result must be the same double as the quotient
    // above. The sorted corners put the left edge first and the right edge last.
    ASSERT_EQ(result.front().x, x) << millimetres << " mm";
    ASSERT_EQ(result.back().x, right) << millimetres << " mm";
  }
}

TEST(PolygonOperations, OffsetRefusesADistanceTheLibraryCannotTake) {
  // Besides the values that aren't finite, 5e13 m and -1e300 m are finite but too large once
  // scaled to the library's units.
  const double distances[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 5e13, -1e300};
  for (double distance : distances) {
    SCOPED_TRACE(distance);
    LogCapture log;
    EXPECT_TRUE(Ops::offset(multi({rectangle(0, 0, 1, 1)}), distance, Ops::JoinType::Miter).empty());
    // Exactly one warning: the failure is reported once and the caller gets an empty result, not
    // an exception.
    EXPECT_EQ(log.count(KVR::LogLevel::Warning,
                        "An exception occurred while offsetting polygons: Coordinate outside allowed range"),
              1u);
  }
}

TEST(PolygonOperations, IntersectionAndDifference) {
  struct Case {
    const char* name;
    std::function<__KVRMultiPolygon(const __KVRMultiPolygon&, const __KVRMultiPolygon&)> operation;
    __KVRMultiPolygon subject;
    __KVRMultiPolygon clip;
    Expected expected;
  };
  const auto intersection = &Ops::getIntersection;
  const auto difference = &Ops::getDifference;
  // The left half of the ring is 8 - 2 = 6 and has no hole, as the cut runs through the hole and
  // opens it to the edge. The bottom band takes 4 * 0.5 = 2 from the ring's 12, which leaves 10,
  // and it ends below the hole, so the hole stays.
  const Case cases[] = {
      {"overlapping squares meet", intersection, multi({rectangle(0, 0, 1, 1)}), multi({rectangle(0.5, 0, 1.5, 1)}),
       {1, 0, 0.5, {{0.75, 0.5}}, {{0.25, 0.5}, {1.25, 0.5}}}},
      {"disjoint squares do not meet", intersection, multi({rectangle(0, 0, 1, 1)}), multi({rectangle(2, 0, 3, 1)}),
       {0, 0, 0, {}, {{0.5, 0.5}}}},
      {"the ring's left half", intersection, ring(), multi({rectangle(-1, -1, 2, 5)}),
       {1, 0, 6, {{0.5, 2}, {1.5, 0.5}}, {{1.5, 2}, {2.5, 0.5}}}},
      {"a square minus a smaller one inside", difference, multi({rectangle(0, 0, 4, 4)}), multi({rectangle(1, 1, 3, 3)}),
       {1, 1, 12, {{0.5, 0.5}, {3.5, 2}}, {{2, 2}}}},
      {"the ring minus its bottom band", difference, ring(), multi({rectangle(-1, -1, 5, 0.5)}),
       {1, 1, 10, {{0.5, 2}, {2, 0.75}}, {{2, 0.25}, {2, 2}}}},
      {"a square minus a covering one", difference, multi({rectangle(0, 0, 1, 1)}), multi({rectangle(-1, -1, 2, 2)}),
       {0, 0, 0, {}, {{0.5, 0.5}}}},
  };
  // Covers the whole table, including the rows with an empty result. No overlap and nothing left
  // over are ordinary outcomes and must not warn, which sets them apart from a failure.
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectShape(c.operation(c.subject, c.clip), c.expected);
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST(PolygonOperations, Offset) {
  struct Case {
    const char* name;
    __KVRMultiPolygon input;
    double distance;
    Expected expected;
  };
  // Each side moves by the distance, so a 2 m square grown by 1 m measures 4 by 4. Shrinking it by
  // 1.5 m would take 3 m from its width, so it vanishes. The ring grown by 0.25 m gets a larger
  // outside and a smaller hole, 4.5 * 4.5 - 1.5 * 1.5 = 18. Overlapping inputs are merged, and a
  // gap of 0.1 m closes when both sides grow by 0.1 m.
  const Case cases[] = {
      {"square grown by 1 m", multi({rectangle(0, 0, 2, 2)}), 1, {1, 0, 16, {{-0.9, -0.9}, {2.9, 2.9}}, {{-1.1, 1}}}},
      {"square grown by 0.5 m", multi({rectangle(0, 0, 2, 2)}), 0.5, {1, 0, 9, {{-0.4, -0.4}}, {{-0.6, 1}}}},
      {"square shrunk by 0.5 m", multi({rectangle(0, 0, 2, 2)}), -0.5, {1, 0, 1, {{1, 1}}, {{0.4, 1}}}},
      {"square shrunk by 1.5 m", multi({rectangle(0, 0, 2, 2)}), -1.5, {0, 0, 0, {}, {{1, 1}}}},
      {"square offset by 0", multi({rectangle(0, 0, 2, 2)}), 0, {1, 0, 4, {{1, 1}}, {{2.1, 1}}}},
      {"ring grown by 0.25 m", ring(), 0.25, {1, 1, 18, {{-0.2, 2}, {1.2, 2}}, {{1.3, 2}, {2, 2}}}},
      {"overlapping squares grown together", multi({rectangle(0, 0, 1, 1), rectangle(0.5, 0, 1.5, 1)}), 0.1,
       {1, 0, 1.7 * 1.2, {{-0.05, 0.5}, {1.55, 0.5}}, {{1.65, 0.5}}}},
      {"squares 0.1 m apart grown into one", multi({rectangle(0, 0, 1, 1), rectangle(1.1, 0, 2.1, 1)}), 0.1,
       {1, 0, 2.3 * 1.2, {{1.05, 0.5}}, {{2.25, 0.5}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectShape(Ops::offset(c.input, c.distance, Ops::JoinType::Miter), c.expected);
  }
}

TEST(PolygonOperations, MiterOffsetKeepsRightAnglesSharp) {
  // Leaves out the join type, so this also fixes the default: corners stay sharp and reach (-1,
  // -1), where a rounded join would cut them off.
  const __KVRMultiPolygon grown = Ops::offset(multi({rectangle(0, 0, 2, 2)}), 1);
  ASSERT_EQ(grown.getPolygons().size(), 1u);
  EXPECT_EQ(corners(grown.getPolygons()[0].getOuterContour()), (Contour{{-1, -1}, {-1, 3}, {3, -1}, {3, 3}}));
  const __KVRMultiPolygon unchanged = Ops::offset(multi({rectangle(0, 0, 2, 2)}), 0);
  ASSERT_EQ(unchanged.getPolygons().size(), 1u);
  EXPECT_EQ(corners(unchanged.getPolygons()[0].getOuterContour()), (Contour{{0, 0}, {0, 2}, {2, 0}, {2, 2}}));
}

TEST(PolygonOperations, AnIslandInAHoleComesFirst) {
  __KVRMultiPolygon input = ring();
  // A 1 by 1 square inside the 2 by 2 hole, touching nothing. It has to stay a polygon of its own
  // and must not be merged with the ring or lost with the hole.
  input.addPolygon(__KVRPolygon(rectangle(1.5, 1.5, 2.5, 2.5), {}));
  // None of these changes the covered area: the clip square encloses everything, and the
  // subtracted one lies far away. What is left to observe is the order in which each operation
  // returns its polygons.
  const std::function<__KVRMultiPolygon(const __KVRMultiPolygon&)> operations[] = {
      &Ops::getUnion,
      [](const __KVRMultiPolygon& polygons) { return Ops::offset(polygons, 0); },
      [](const __KVRMultiPolygon& polygons) { return Ops::getIntersection(polygons, multi({rectangle(-1, -1, 5, 5)})); },
      [](const __KVRMultiPolygon& polygons) { return Ops::getDifference(polygons, multi({rectangle(10, 10, 11, 11)})); },
  };
  for (const auto& operation : operations) {
    const __KVRMultiPolygon result = operation(input);
    ASSERT_EQ(result.getPolygons().size(), 2u);
    // The island comes first with area 1, although it was added last, and the ring follows with 16
    // - 4 = 12. Code that takes the first polygon as the outermost would be wrong here.
    EXPECT_NEAR(area(__KVRMultiPolygon({result.getPolygons()[0]})), 1, 1e-9);
    EXPECT_TRUE(result.getPolygons()[0].getInnerContours().empty());
    EXPECT_NEAR(area(__KVRMultiPolygon({result.getPolygons()[1]})), 12, 1e-9);
    EXPECT_EQ(result.getPolygons()[1].getInnerContours().size(), 1u);
  }
}

TEST(PolygonOperations, CoordinatesBeyondTheLibraryRangeGiveAnEmptyResultAndAWarning) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double coordinates[] = {5e13, -5e13, 1e300, nan, std::numeric_limits<double>::infinity()};
  struct Operation {
    const char* message;
    std::function<__KVRMultiPolygon(const __KVRMultiPolygon&)> run;
  };
  // The bad polygon is the clip for the intersection and the subject for the difference, so both
  // arguments are covered. Each operation names itself in its message.
  const Operation operations[] = {
      {"An exception occurred while computing union of polygons: Coordinate outside allowed range", &Ops::getUnion},
      {"An exception occurred while computing intersection of polygons: Coordinate outside allowed range",
       [](const __KVRMultiPolygon& polygons) { return Ops::getIntersection(multi({rectangle(0, 0, 1, 1)}), polygons); }},
      {"An exception occurred while computing difference of polygons: Coordinate outside allowed range",
       [](const __KVRMultiPolygon& polygons) { return Ops::getDifference(polygons, multi({rectangle(0, 0, 1, 1)})); }},
      {"An exception occurred while offsetting polygons: Coordinate outside allowed range",
       [](const __KVRMultiPolygon& polygons) { return Ops::offset(polygons, -1); }},
  };
  for (double coordinate : coordinates) {
    for (const Operation& operation : operations) {
      SCOPED_TRACE(std::to_string(coordinate) + ": " + operation.message);
      LogCapture log;
      // One good square and one triangle with a single bad corner. The whole result is empty, so
      // the good square isn't returned as a partial answer.
      const __KVRMultiPolygon input = multi({rectangle(0, 0, 1, 1), {{0, 0}, {coordinate, 0}, {0, 1}}});
      EXPECT_TRUE(operation.run(input).empty());
      EXPECT_EQ(log.count(KVR::LogLevel::Warning, operation.message), 1u);
    }
  }
}

// What the conversions read of an obstacle: its geometry.
struct Obstacle {
  std::shared_ptr<__KVRGeometry> geometry;
  // The conversions are templates over the obstacle type and need just this accessor, so the test
  // can do without a full obstacle.
  const std::shared_ptr<__KVRGeometry>& getGeometry() const { return geometry; }
};

const __KVRGeoPoint kReference(47.3769, 8.5417);

Obstacle squareObstacle(double x0, double y0, double x1, double y1) {
  std::vector<__KVRGeoPoint> outer;
  for (const __KVRPoint& corner : rectangle(x0, y0, x1, y1)) {
    // The corners are given in metres around the reference and turned into geographic ones, so the
    // conversion under test has to bring them back with the same reference point.
    outer.push_back(__KVRConversionHelper::toExternalCoordinates(corner, kReference));
  }
  return {std::make_shared<__KVRGeoPolygon>(outer, std::vector<std::vector<__KVRGeoPoint>>{})};
}

TEST(PolygonOperations, ObstaclesBecomeOnePolygonEach) {
  const std::vector<Obstacle> obstacles = {squareObstacle(0, 0, 10, 10),
                                           {std::make_shared<__KVRGeoPoint>(kReference)},
                                           squareObstacle(20, 0, 25, 5)};
  LogCapture log;
  const __KVRMultiPolygon polygons = Ops::toMultiPolygon(obstacles, kReference);
  // The point obstacle has no outline but still takes a place, as an empty polygon with one
  // warning. Index i of the result therefore belongs to obstacle i.
  ASSERT_EQ(polygons.getPolygons().size(), 3u);
  // The trip through latitude and longitude isn't exact, hence the wider tolerance than for areas
  // computed in metres throughout.
  EXPECT_NEAR(area(__KVRMultiPolygon({polygons.getPolygons()[0]})), 100, 1e-3);
  EXPECT_TRUE(polygons.getPolygons()[1].getOuterContour().empty());
  EXPECT_NEAR(area(__KVRMultiPolygon({polygons.getPolygons()[2]})), 25, 1e-3);
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "Outer contour shouldn't have less than 3 corners!"), 1u);

  // The iterator form starts at the point obstacle, so the last square moves from index 2 to index
  // 1. Its corners match exactly, as the same conversion ran on the same input.
  const __KVRMultiPolygon range = Ops::toMultiPolygon(obstacles.begin() + 1, obstacles.end(), kReference);
  ASSERT_EQ(range.getPolygons().size(), 2u);
  EXPECT_EQ(range.getPolygons()[1].getOuterContour(), polygons.getPolygons()[2].getOuterContour());
}

TEST(PolygonOperations, EachLevelGetsATreeOfItsMergedObstacles) {
  // On level 0 the squares overlap between x = 5 and x = 10 and merge into one of 15 by 10. Level
  // 1 holds nothing that has an area.
  const std::unordered_map<int, std::vector<Obstacle>> obstaclesByLevel = {
      {0, {squareObstacle(0, 0, 10, 10), squareObstacle(5, 0, 15, 10)}},
      {1, {{std::make_shared<__KVRGeoPoint>(kReference)}}},
  };
  LogCapture log;  // the point obstacle's empty polygon warns
  const auto trees = Ops::createBspTreesPerLevel(obstaclesByLevel, kReference);
  ASSERT_EQ(trees.size(), 2u);
  // A level whose obstacles yield no outline still gets a tree, an empty one and not a null
  // pointer, so a lookup by level finds an entry.
  ASSERT_TRUE(trees.at(1));
  EXPECT_TRUE(trees.at(1)->empty());
  const __KVRBspTree& level = *trees.at(0);
  // The three positions lie in the first square alone, in the overlap and in the second square
  // alone. The point at x = 16 is past the merged right edge at 15.
  for (double x : {2.0, 7.0, 12.0}) EXPECT_TRUE(level.isPointInside({x, 5})) << x;
  EXPECT_FALSE(level.isPointInside({16, 5}));
  // No wall of either square runs through the other: a segment across the overlap stays solid throughout.
  for (const __KVRBspFragment& fragment : level.collectFragments({{1, 3}, {14, 7}})) EXPECT_TRUE(fragment.inside);
}

}  // namespace
