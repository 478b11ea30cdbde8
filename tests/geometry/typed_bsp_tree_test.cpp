/*
 * Tests the queries that run one segment against several BSP trees, each stored under a type code:
 * whether it touches any tree's solid area, whether it crosses a boundary, and how it splits into
 * pieces labelled with the types around them. Hand-made squares give exact expectations, and
 * random floors are checked against a brute-force scan. The last test runs the splitter along two
 * internal ways and demands identical results. Random segments come from seeded makers, so the
 * order of the calls to a maker decides which segments are tested.
 */
#include "geometry/typed_bsp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bsp_printers.h"
#include "geometry/typed_bsp_splitter.h"
#include "random_floor.h"

namespace {

using KVR::test::RandomFloor;
using KVR::test::RandomFloorMaker;
using KVR::test::WallScan;
using Labels = std::set<std::string>;

std::shared_ptr<__KVRBspTree> squareTree(double x0, double x1) {
  return std::make_shared<__KVRBspTree>(__KVRMultiPolygon({__KVRPolygon({{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}}, {})}));
}

// Type A holds the unit square, type B the square [0.5, 1.5] x [0, 1].
__KVRTypedBspTree typed(bool withA, bool withB) {
  __KVRTypedBspTree trees;
  if (withA) trees.setTree("A", squareTree(0, 1));
  if (withB) trees.setTree("B", squareTree(0.5, 1.5));
  return trees;
}

// Holds x values only, because the segments of the table all run along y = 0.5.
struct Piece {
  double fromX, toX;
  Labels labels;
};

TEST(TypedBspTree, QueriesOfOverlappingTypes) {
  struct Case {
    const char* name;
    __KVRTypedBspTree trees;
    __KVRBspSegment segment;
    bool intersects;
    bool crosses;
    std::vector<Piece> pieces;  // all at the segment's y
  };
  // In the first row the edges of A (0 and 1) and B (0.5 and 1.5) cut the segment from -1 to 2
  // into five pieces, with both labels where the squares overlap from 0.5 to 1. A segment wholly
  // inside A intersects without crossing. With no types at all there are no pieces, not even a
  // free one.
  const Case cases[] = {
      {"through both", typed(true, true), {{-1, 0.5}, {2, 0.5}}, true, true,
       {{-1, 0, {}}, {0, 0.5, {"A"}}, {0.5, 1, {"A", "B"}}, {1, 1.5, {"B"}}, {1.5, 2, {}}}},
      {"through A alone", typed(true, false), {{-1, 0.5}, {2, 0.5}}, true, true, {{-1, 0, {}}, {0, 1, {"A"}}, {1, 2, {}}}},
      {"inside A", typed(true, false), {{0.2, 0.5}, {0.4, 0.5}}, true, false, {{0.2, 0.4, {"A"}}}},
      {"into A", typed(true, false), {{-1, 0.5}, {0.5, 0.5}}, true, true, {{-1, 0, {}}, {0, 0.5, {"A"}}}},
      {"inside A, into B", typed(true, true), {{0.2, 0.5}, {0.7, 0.5}}, true, true, {{0.2, 0.5, {"A"}}, {0.5, 0.7, {"A", "B"}}}},
      {"no types", typed(false, false), {{-1, 0.5}, {2, 0.5}}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KVR::anyBspTreeIntersectsSegment(c.trees, c.segment), c.intersects);
    EXPECT_EQ(KVR::segmentCrossesBspTreeBoundary(c.trees, c.segment), c.crosses);
    const std::vector<__KVRBspLabelledSegment> pieces = KVR::splitSegmentByBspTrees(c.trees, c.segment);
    // Stops here on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      // The cut points are computed and get a tolerance, while y must stay exactly 0.5 along a
      // horizontal segment.
      EXPECT_NEAR(pieces[i].segment.start.x, c.pieces[i].fromX, 1e-12) << "piece " << i;
      EXPECT_NEAR(pieces[i].segment.end.x, c.pieces[i].toX, 1e-12) << "piece " << i;
      EXPECT_EQ(pieces[i].segment.start.y, 0.5);
      EXPECT_EQ(pieces[i].segment.end.y, 0.5);
      EXPECT_EQ(pieces[i].typeCodes, c.pieces[i].labels) << "piece " << i;
    }
  }
}

TEST(TypedBspTree, OutsideEveryObstacle) {
  const __KVRTypedBspTree trees = typed(true, false);
  const __KVRBspSegment segment{{2, 0}, {3, 1}};
  EXPECT_FALSE(KVR::anyBspTreeIntersectsSegment(trees, segment));
  EXPECT_FALSE(KVR::segmentCrossesBspTreeBoundary(trees, segment));
  const std::vector<__KVRBspLabelledSegment> pieces = KVR::splitSegmentByBspTrees(trees, segment);
  // Next to a tree that has an area, a segment that misses it is still returned as one piece with
  // its own ends and no labels.
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].segment.start, segment.start);
  EXPECT_EQ(pieces[0].segment.end, segment.end);
  EXPECT_TRUE(pieces[0].typeCodes.empty());
}

TEST(TypedBspTree, EmptyTreesAndZeroLengthSegmentsGiveNothing) {
  __KVRTypedBspTree trees;
  // An empty tree and a null tree both count as no obstacle data, so the split below returns
  // nothing instead of one free piece.
  trees.setTree("empty", std::make_shared<__KVRBspTree>(__KVRMultiPolygon()));
  trees.setTree("missing", nullptr);
  const __KVRBspSegment segment{{-1, 0.5}, {2, 0.5}};
  EXPECT_FALSE(KVR::anyBspTreeIntersectsSegment(trees, segment));
  EXPECT_FALSE(KVR::segmentCrossesBspTreeBoundary(trees, segment));
  EXPECT_TRUE(KVR::splitSegmentByBspTrees(trees, segment).empty());
  // The point lies inside A and on B's left edge, yet without length it yields no piece.
  EXPECT_TRUE(KVR::splitSegmentByBspTrees(typed(true, true), {{0.5, 0.5}, {0.5, 0.5}}).empty());
}

// Two random floors laid over each other as types A and B; every piece of a split is checked at its
// middle against the brute-force scan of each floor.
TEST(TypedBspTree, SplitsOfRandomFloorsAgreeWithTheScan) {
  // Different seeds give two different floors, while fixed seeds make a failure repeatable.
  RandomFloorMaker makerA(11), makerB(12);
  const RandomFloor floorA = makerA.make(300);
  const RandomFloor floorB = makerB.make(300);
  __KVRTypedBspTree trees;
  trees.setTree("A", std::make_shared<__KVRBspTree>(floorA.polygons));
  trees.setTree("B", std::make_shared<__KVRBspTree>(floorB.polygons));
  const WallScan scanA(floorA.walls), scanB(floorB.walls);
  const auto labelsAt = [&](const __KVRPoint& p) {
    Labels labels;
    if (scanA.isSolid(p)) labels.insert("A");
    if (scanB.isSolid(p)) labels.insert("B");
    return labels;
  };
  for (int i = 0; i < 300; ++i) {
    const __KVRBspSegment segment{makerA.pointIn(floorA), makerA.pointIn(floorA)};
    SCOPED_TRACE(::testing::PrintToString(segment));
    const std::vector<__KVRBspLabelledSegment> pieces = KVR::splitSegmentByBspTrees(trees, segment);
    ASSERT_FALSE(pieces.empty());
    // The outer ends must be the given points bit for bit, and inside the loop each piece must
    // start exactly where the one before it ended, so the pieces cover the segment without gaps.
    EXPECT_EQ(pieces.front().segment.start, segment.start);
    EXPECT_EQ(pieces.back().segment.end, segment.end);
    std::set<Labels> seen;
    for (size_t k = 0; k < pieces.size(); ++k) {
      const __KVRBspSegment& piece = pieces[k].segment;
      if (k > 0) {
        EXPECT_EQ(piece.start, pieces[k - 1].segment.end);
      }
      // The middle is used because the ends of a piece can lie on a wall, where solid and free
      // meet and the scan's answer would mean little.
      const __KVRPoint middle{(piece.start.x + piece.end.x) / 2, (piece.start.y + piece.end.y) / 2};
      EXPECT_EQ(pieces[k].typeCodes, labelsAt(middle)) << "piece " << k;
      seen.insert(pieces[k].typeCodes);
    }
    const bool crossesA = scanA.clip(segment).size() > 1, crossesB = scanB.clip(segment).size() > 1;
    EXPECT_EQ(KVR::segmentCrossesBspTreeBoundary(trees, segment), crossesA || crossesB);
    // Two different label sets imply that at least one is not empty, so some solid area was
    // touched. With a single set the segment touched something only if that set has a label. The
    // set of sets has an element to look at because pieces was asserted to be non-empty.
    EXPECT_EQ(KVR::anyBspTreeIntersectsSegment(trees, segment), seen.size() > 1 || !seen.begin()->empty());
  }
}

// Where one tree has lines, the splitter makes its pieces straight from that tree's pieces; with a second
// tree whose lines lie far off it takes the way through every tree's events, which must give the same
// pieces, types and bits: for segments of many kinds on a random floor (ends on walls and corners, along
// walls, zero length), walked from the root and from the ends' cells, typed and read as free space.
TEST(TypedBspTree, SplitsWhereOneTreeHasLinesAreThoseOfEveryTreesEventsToTheBit) {
  RandomFloorMaker maker(21);
  const RandomFloor floor = maker.make(400);
  const auto tree = std::make_shared<__KVRBspTree>(floor.polygons);
  // The square lies around x = 10000, far from the floor, so it adds a second tree with lines but
  // no cuts of its own.
  const auto farOff = squareTree(1.0e4, 1.0e4 + 1.0);
  const std::vector<const __KVRBspTree*> known{tree.get()};
  const auto anyWall = [&] {
    // The remainder keeps the index in range should the product round up to the number of walls.
    return floor.walls[static_cast<size_t>(maker.uniform(0, 1) * floor.walls.size()) % floor.walls.size()];
  };
  const std::function<__KVRBspSegment()> kinds[] = {
      [&] {
        return __KVRBspSegment{maker.pointIn(floor), maker.pointIn(floor)};
      },
      [&] {
        // The end is moved by multiples of 0.5 in x and y: a draw of 0.7 gives 0.5 and one of 0.3
        // gives 0. Horizontal, vertical, diagonal and zero-length segments all come up this way.
        const __KVRPoint start = maker.pointIn(floor);
        return __KVRBspSegment{start,
                               {start.x + 0.5 * std::round(maker.uniform(-1.5, 1.5)),
                                start.y + 0.5 * std::round(maker.uniform(-1.5, 1.5))}};
      },
      [&] {
        return __KVRBspSegment{maker.pointIn(floor), maker.along(anyWall(), 0.05, 0.95)};
      },
      [&] {
        return __KVRBspSegment{anyWall().end, maker.pointIn(floor)};
      },
      [&] {
        // Both ends are taken from the same wall, and their ranges stay apart (at most 0.3 against
        // at least 0.7), so they cannot coincide.
        const __KVRBspSegment wall = anyWall();
        return __KVRBspSegment{maker.along(wall, -0.5, 0.3), maker.along(wall, 0.7, 1.5)};
      },
      [&] {
        const __KVRPoint point = maker.pointIn(floor);
        return __KVRBspSegment{point, point};
      },
  };
  // The index's trees come in no fixed order.
  const auto placeOf = [](const __KVRTypedBspSplitter& splitter, const std::string& typeCode) {
    // Looks up the position of a type code in this splitter, comparing the strings behind the
    // pointers. The same type can stand at different positions in the two splitters, so an index
    // from one must not be used with the other. A code that is not found gives the size of the
    // list.
    const auto& codes = splitter.typeCodes();
    return static_cast<size_t>(
        std::find_if(codes.begin(), codes.end(), [&](const std::string* code) { return *code == typeCode; }) -
        codes.begin());
  };
  size_t cut = 0;
  for (const char* typeCode : {"A", ""}) {
    SCOPED_TRACE(typeCode);
    __KVRTypedBspTree lone, withFarOff;
    lone.setTree(typeCode, tree);
    withFarOff.setTree(typeCode, tree);
    withFarOff.setTree("far", farOff);
    // Both splitters are reused for every segment, so anything left over from an earlier split
    // would show up as a difference.
    __KVRTypedBspSplitter fromLone, fromEvents;
    for (const auto& make : kinds) {
      for (int i = 0; i < 300; ++i) {
        const __KVRBspSegment segment = make();
        SCOPED_TRACE(::testing::PrintToString(segment));
        // EndCells only points to these two cells and to the list of known trees, so they have to
        // outlive the splits below. The list names the floor's tree alone, even for the index that
        // also holds the far square.
        const __KVRBspTree::Leaf startCell = tree->locate(segment.start), endCell = tree->locate(segment.end);
        const __KVRTypedBspSplitter::EndCells cells{&known, &startCell, &endCell};
        for (const bool fromCells : {false, true}) {
          fromLone.split(lone, segment, fromCells ? cells : __KVRTypedBspSplitter::EndCells{});
          fromEvents.split(withFarOff, segment, fromCells ? cells : __KVRTypedBspSplitter::EndCells{});
          ASSERT_EQ(fromLone.size(), fromEvents.size());
          for (size_t k = 0; k < fromLone.size(); ++k) {
            // Exact comparison without a tolerance: both ways have to arrive at the same bits.
            ASSERT_EQ(fromLone.segment(k).start, fromEvents.segment(k).start) << "piece " << k;
            ASSERT_EQ(fromLone.segment(k).end, fromEvents.segment(k).end) << "piece " << k;
            ASSERT_EQ(fromLone.isFree(k), fromEvents.isFree(k)) << "piece " << k;
            ASSERT_EQ(fromLone.liesIn(k, placeOf(fromLone, typeCode)),
                      fromEvents.liesIn(k, placeOf(fromEvents, typeCode)))
                << "piece " << k;
            // The question concerns a piece and its predecessor, so the first piece has none to
            // compare with.
            if (k > 0) {
              ASSERT_EQ(fromLone.entersTypeOutside(k, k - 1), fromEvents.entersTypeOutside(k, k - 1)) << "piece " << k;
            }
          }
          // Adds 1 for each split that gave more than one piece.
          cut += fromLone.size() > 1;
        }
      }
    }
  }
  // Guards against a test that passes on trivial segments. The loops make 2 x 6 x 300 x 2 = 7200
  // comparisons, of which the 1200 from the zero-length kind cannot count, and more than 1000 of
  // the rest must really have been cut.
  EXPECT_GT(cut, 1000u);
}

}  // namespace
