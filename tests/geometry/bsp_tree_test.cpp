#include "geometry/bsp_tree.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "geometry/multi_polygon.h"
#include "bsp_printers.h"
#include "random_floor.h"

namespace {

using KVR::test::RandomFloor;
using KVR::test::RandomFloorMaker;
using KVR::test::WallScan;

__KVRMultiPolygon polygonsOf(const std::vector<std::vector<__KVRPoint>>& outers) {
  __KVRMultiPolygon polygons;
  for (const auto& outer : outers) polygons.addPolygon(__KVRPolygon(outer, {}));
  return polygons;
}

const __KVRMultiPolygon kUnitSquare = polygonsOf({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});

double gap(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Same pieces, same kinds, ends within a micrometre.
void expectSameFragments(const std::vector<__KVRBspFragment>& actual, const std::vector<__KVRBspFragment>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual) << " expected "
                                            << ::testing::PrintToString(expected);
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].inside, expected[i].inside) << "fragment " << i;
    EXPECT_LT(gap(actual[i].segment.start, expected[i].segment.start), 1e-6) << "fragment " << i;
    EXPECT_LT(gap(actual[i].segment.end, expected[i].segment.end), 1e-6) << "fragment " << i;
  }
}

size_t countNodes(const __KVRBspTree& tree, size_t* depth = nullptr) {
  size_t nodes = 0, deepest = 0;
  std::vector<std::pair<const __KVRBspNode*, size_t>> pending;
  if (tree.root()) pending.emplace_back(tree.root(), 1);
  while (!pending.empty()) {
    const auto [node, level] = pending.back();
    pending.pop_back();
    ++nodes;
    deepest = std::max(deepest, level);
    if (node->front()) pending.emplace_back(node->front(), level + 1);
    if (node->back()) pending.emplace_back(node->back(), level + 1);
  }
  if (depth) *depth = deepest;
  return nodes;
}

TEST(BspTree, UnitSquarePoints) {
  const __KVRBspTree tree(kUnitSquare);
  const std::pair<__KVRPoint, bool> cases[] = {
      {{0.5, 0.5}, true}, {{2, 0.5}, false}, {{1, 0.5}, true}, {{0.5, -1}, false}, {{1, 1}, true}, {{-1, 0}, false},
  };
  for (const auto& [point, inside] : cases) EXPECT_EQ(tree.isPointInside(point), inside) << ::testing::PrintToString(point);
}

TEST(BspTree, UnitSquareSegments) {
  const __KVRBspTree tree(kUnitSquare);
  struct Case {
    const char* name;
    __KVRBspSegment segment;
    std::vector<__KVRBspFragment> clipped;
  };
  const Case cases[] = {
      {"through the square",
       {{-1, 0.5}, {2, 0.5}},
       {{{{-1, 0.5}, {0, 0.5}}, false}, {{{0, 0.5}, {1, 0.5}}, true}, {{{1, 0.5}, {2, 0.5}}, false}}},
      {"backwards through the square",
       {{2, 0.5}, {-1, 0.5}},
       {{{{2, 0.5}, {1, 0.5}}, false}, {{{1, 0.5}, {0, 0.5}}, true}, {{{0, 0.5}, {-1, 0.5}}, false}}},
      {"outside", {{2, 0}, {3, 1}}, {{{{2, 0}, {3, 1}}, false}}},
      {"inside", {{0.2, 0.5}, {0.8, 0.5}}, {{{{0.2, 0.5}, {0.8, 0.5}}, true}}},
      {"along the bottom wall", {{0.2, 0}, {0.8, 0}}, {{{{0.2, 0}, {0.8, 0}}, true}}},
      {"on the bottom wall's line outside", {{2, 0}, {3, 0}}, {{{{2, 0}, {3, 0}}, false}}},
      {"along the bottom wall and beyond", {{-1, 0}, {0.5, 0}}, {{{{-1, 0}, {0, 0}}, false}, {{{0, 0}, {0.5, 0}}, true}}},
      {"touching the right wall from outside", {{2, 0.5}, {1, 0.5}}, {{{{2, 0.5}, {1, 0.5}}, false}}},
      {"leaving from the top wall", {{0.5, 1}, {0.5, 2}}, {{{{0.5, 1}, {0.5, 2}}, false}}},
      {"touching a corner from outside", {{2, 2}, {1, 1}}, {{{{2, 2}, {1, 1}}, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool anySolid = false;
    for (const __KVRBspFragment& fragment : c.clipped) anySolid |= fragment.inside;
    EXPECT_EQ(tree.intersectsSegment(c.segment), anySolid);
    expectSameFragments(tree.clipSegment(c.segment), c.clipped);
  }
}

TEST(BspTree, EmptyTreeReportsNothing) {
  const __KVRBspTree tree{__KVRMultiPolygon()};
  EXPECT_TRUE(tree.empty());
  EXPECT_FALSE(tree.isPointInside({0, 0}));
  EXPECT_FALSE(tree.intersectsSegment({{-1, 0}, {1, 0}}));
  EXPECT_TRUE(tree.clipSegment({{-1, 0}, {1, 0}}).empty());
  EXPECT_TRUE(tree.collectFragments({{-1, 0}, {1, 0}}).empty());
}

TEST(BspTree, SegmentsOnAPartitionLineAreDiscarded) {
  struct Case {
    const char* name;
    std::vector<__KVRPoint> outer;
  };
  const Case cases[] = {
      {"square: the zero-length closing edge", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"bottom in three collinear pieces", {{0, 0}, {0.3, 0}, {0.6, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"a corner within the tolerance of the bottom line", {{0, 0}, {0.3, 0}, {0.6, 5e-7}, {1, 0}, {1, 1}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const __KVRBspTree tree(polygonsOf({c.outer}));
    EXPECT_EQ(countNodes(tree), 4u);
    EXPECT_TRUE(tree.isPointInside({0.5, 0.5}));
  }
}

// The side of a point comes from its side value: on the line within the tolerance, in front beyond it,
// behind otherwise. Points are stepped by single units in the last place across both edges of the
// tolerance band of lines through the origin, where the side values are finest.
TEST(BspTree, SidesAtTheToleranceEdgeFollowTheSideValue) {
  const auto expectedSide = [](double value) {
    if (std::fabs(value) <= __KVRBspNode::kOnLineTolerance) return __KVRBspSide::OnLine;
    return value > __KVRBspNode::kOnLineTolerance ? __KVRBspSide::Front : __KVRBspSide::Back;
  };
  const std::pair<double, double> lines[] = {{1.0, 0.0}, {3.7, 0.3}, {0.013, 1.1}, {250.0, 2.5}, {7.1, 4.0}};
  for (const auto& [length, angle] : lines) {
    SCOPED_TRACE(::testing::Message() << "length " << length << ", angle " << angle);
    const __KVRPoint end{length * std::cos(angle), length * std::sin(angle)};
    const __KVRBspTree tree(polygonsOf({{{0, 0}, end, {end.x - end.y, end.y + end.x}}}));
    const __KVRBspNode& root = *tree.root();
    size_t onLine = 0, off = 0;
    for (const double side : {1.0, -1.0}) {
      // At the tolerance's distance to the right (side 1) or the left of the line.
      const double distance = side * __KVRBspNode::kOnLineTolerance / length;
      const __KVRPoint edge{end.y * distance, -end.x * distance};
      // Stepped along the coordinate the side value depends on most.
      __KVRPoint point = edge;
      double& stepped = std::fabs(end.y) >= std::fabs(end.x) ? point.x : point.y;
      for (int step = 0; step < 400; ++step) stepped = std::nextafter(stepped, -1.0);
      for (int step = 0; step < 800; ++step, stepped = std::nextafter(stepped, 1.0)) {
        const __KVRBspSide expected = expectedSide(root.sideValue(point));
        ASSERT_EQ(root.classify(point), expected) << ::testing::PrintToString(point);
        ASSERT_EQ(root.classify(__KVRBspSegment{point, point}).side, expected);
        (expected == __KVRBspSide::OnLine ? onLine : off) += 1;
      }
    }
    EXPECT_GT(onLine, 0u);
    EXPECT_GT(off, 0u);
  }
}

// A line of no length or of one that overflows has no bound on the numerator: its side comes from the
// side value itself, which is NaN (behind) for no length and for a numerator that overflows too, and on
// the line for any other point of the overflowing line.
TEST(BspTree, SidesOfLinesWithoutABoundFollowTheSideValue) {
  constexpr double kHuge = 1e308;
  const __KVRBspTree noLength(polygonsOf({{{0, 0}, {0, 0}, {1, 0}, {1, 1}}}));
  const __KVRBspTree overflowing(polygonsOf({{{0, 0}, {kHuge, kHuge}, {0, kHuge}}}));
  const struct {
    const char* name;
    const __KVRBspTree& tree;
    __KVRPoint point;
    __KVRBspSide side;
  } cases[] = {
      {"no length, right", noLength, {1, 0}, __KVRBspSide::Back},
      {"no length, left", noLength, {-1, 0}, __KVRBspSide::Back},
      {"no length, on it", noLength, {0, 0}, __KVRBspSide::Back},
      {"overflowing, on it", overflowing, {1, 1}, __KVRBspSide::OnLine},
      {"overflowing, near it", overflowing, {0.5, 0.25}, __KVRBspSide::OnLine},
      {"overflowing, right, numerator overflows", overflowing, {3, 0}, __KVRBspSide::Back},
      {"overflowing, left, numerator overflows", overflowing, {0, 3}, __KVRBspSide::Back},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const __KVRBspNode& root = *c.tree.root();
    EXPECT_EQ(root.classify(c.point), c.side);
    EXPECT_EQ(root.classify(__KVRBspSegment{c.point, c.point}).side, c.side);
  }
}

// One random floor, its tree and its brute-force oracle, shared by the comparisons below.
class BspTreeOnRandomFloor : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RandomFloorMaker maker(20240611);
    floor_ = new RandomFloor(maker.make(1500));
    tree_ = new __KVRBspTree(floor_->polygons);
  }
  static void TearDownTestSuite() {
    delete tree_;
    delete floor_;
  }

  static RandomFloor* floor_;
  static __KVRBspTree* tree_;
  RandomFloorMaker _maker{7};
  WallScan _scan{floor_->walls};

  const __KVRBspSegment& anyWall() {
    return floor_->walls[static_cast<size_t>(_maker.uniform(0, 1) * floor_->walls.size()) % floor_->walls.size()];
  }

  // Boxes of every size, and boxes with a corner on a wall, on a wall's corner or on a wall's line beyond
  // the wall, where a line passes within the tolerance of the box and its points split between its sides;
  // check(low, high, points) gets each with its corners (first) and a lattice of points in it.
  template <class Check>
  void forBoxes(Check check) {
    const std::pair<const char*, std::function<__KVRPoint()>> touches[] = {
        {"anywhere", [&] { return _maker.pointIn(*floor_); }},
        {"on a wall", [&] { return _maker.along(anyWall(), 0.05, 0.95); }},
        {"on a corner", [&] { return anyWall().start; }},
        {"on a wall's line, beyond the wall", [&] { return _maker.along(anyWall(), 1.05, 1.5); }},
    };
    for (const auto& [name, make] : touches) {
      SCOPED_TRACE(name);
      for (int i = 0; i < 300; ++i) {
        // The point made is a corner of the box, which reaches out from it to any side, up to 40 m.
        const __KVRPoint corner = make();
        const double reach = std::pow(10.0, _maker.uniform(-2, 1.6));
        const __KVRPoint other{corner.x + _maker.uniform(-reach, reach), corner.y + _maker.uniform(-reach, reach)};
        const __KVRPoint low{std::min(corner.x, other.x), std::min(corner.y, other.y)};
        const __KVRPoint high{std::max(corner.x, other.x), std::max(corner.y, other.y)};
        std::vector<__KVRPoint> points{low, high, {low.x, high.y}, {high.x, low.y}};
        constexpr int kSteps = 12;
        for (int a = 0; a <= kSteps; ++a) {
          for (int b = 0; b <= kSteps; ++b) {
            points.push_back({std::clamp(low.x + (high.x - low.x) * a / kSteps, low.x, high.x),
                              std::clamp(low.y + (high.y - low.y) * b / kSteps, low.y, high.y)});
          }
        }
        check(low, high, points);
      }
    }
  }

  // Segments of many kinds, among them ones that start, end or run on a wall's line.
  using Maker = std::function<__KVRBspSegment()>;
  std::vector<std::pair<const char*, Maker>> segmentKinds() {
    return {
        {"random", [&] { return __KVRBspSegment{_maker.pointIn(*floor_), _maker.pointIn(*floor_)}; }},
        {"short", [&] {
           const __KVRPoint start = _maker.pointIn(*floor_);
           return __KVRBspSegment{start, {start.x + _maker.uniform(-3, 3), start.y + _maker.uniform(-3, 3)}};
         }},
        {"ending on a wall", [&] { return __KVRBspSegment{_maker.pointIn(*floor_), _maker.along(anyWall(), 0.05, 0.95)}; }},
        {"starting on a wall", [&] { return __KVRBspSegment{_maker.along(anyWall(), 0.05, 0.95), _maker.pointIn(*floor_)}; }},
        {"ending on a corner", [&] { return __KVRBspSegment{_maker.pointIn(*floor_), anyWall().start}; }},
        {"along part of a wall", [&] {
           const __KVRBspSegment& wall = anyWall();
           return __KVRBspSegment{_maker.along(wall, 0.05, 0.45), _maker.along(wall, 0.55, 0.95)};
         }},
        {"along a wall and beyond both ends", [&] {
           const __KVRBspSegment& wall = anyWall();
           return __KVRBspSegment{_maker.along(wall, -0.8, -0.05), _maker.along(wall, 1.05, 1.8)};
         }},
        {"from a wall's middle beyond its end", [&] {
           const __KVRBspSegment& wall = anyWall();
           return __KVRBspSegment{_maker.along(wall, 0.3, 0.7), _maker.along(wall, 1.1, 2.5)};
         }},
        {"on a wall's line, beyond the wall", [&] {
           const __KVRBspSegment& wall = anyWall();
           return __KVRBspSegment{_maker.along(wall, 1.1, 1.5), _maker.along(wall, 1.6, 3.0)};
         }},
    };
  }
};

RandomFloor* BspTreeOnRandomFloor::floor_ = nullptr;
__KVRBspTree* BspTreeOnRandomFloor::tree_ = nullptr;

TEST_F(BspTreeOnRandomFloor, PointsAgreeWithTheScan) {
  for (int i = 0; i < 2000; ++i) {
    const __KVRPoint point = _maker.pointIn(*floor_);
    ASSERT_EQ(tree_->isPointInside(point), _scan.isSolid(point)) << ::testing::PrintToString(point);
  }
  for (int i = 0; i < 500; ++i) {
    const __KVRPoint onWall = _maker.along(anyWall(), 0.05, 0.95);
    ASSERT_TRUE(tree_->isPointInside(onWall)) << ::testing::PrintToString(onWall);
  }
}

TEST_F(BspTreeOnRandomFloor, SegmentsAgreeWithTheScan) {
  for (const auto& [name, make] : segmentKinds()) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 300; ++i) {
      const __KVRBspSegment segment = make();
      SCOPED_TRACE(::testing::PrintToString(segment));
      const std::vector<__KVRBspFragment> expected = _scan.clip(segment);
      bool anySolid = false;
      for (const __KVRBspFragment& fragment : expected) anySolid |= fragment.inside;
      ASSERT_EQ(tree_->intersectsSegment(segment), anySolid);
      ASSERT_NO_FATAL_FAILURE(expectSameFragments(tree_->clipSegment(segment), expected));
    }
  }
}

bool piecesOfBothKinds(const std::vector<__KVRBspFragment>& fragments) {
  for (const __KVRBspFragment& fragment : fragments) {
    if (fragment.inside != fragments.front().inside) return true;
  }
  return false;
}

// The sight test walks the back side of a split first and stops once it has seen both kinds; its answer
// is still that of all the raw pieces, also for ends on a line (a corner, a wall, a wall's line beyond
// it), in both directions.
TEST_F(BspTreeOnRandomFloor, FreeAndSolidAnswerIsThatOfTheRawPieces) {
  auto kinds = segmentKinds();
  kinds.push_back({"from a corner", [&] { return __KVRBspSegment{anyWall().end, _maker.pointIn(*floor_)}; }});
  kinds.push_back({"from a wall's line beyond it, short", [&] {
                     const __KVRPoint start = _maker.along(anyWall(), 1.05, 1.5);
                     return __KVRBspSegment{start, {start.x + _maker.uniform(-1, 1), start.y + _maker.uniform(-1, 1)}};
                   }});
  size_t answers[2] = {0, 0};
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 400; ++i) {
      const __KVRBspSegment segment = make();
      for (const __KVRBspSegment& way : {segment, __KVRBspSegment{segment.end, segment.start}}) {
        const bool expected = piecesOfBothKinds(tree_->collectFragments(way));
        ASSERT_EQ(tree_->hasFreeAndSolidFragments(way), expected) << ::testing::PrintToString(way);
        ++answers[expected];
      }
    }
  }
  EXPECT_GT(answers[0], 0u);
  EXPECT_GT(answers[1], 0u);
}

// Walks told the cells of a segment's ends start where the ends' ways part: deep in the tree for short
// steps, and where one end is in front of a line and the other on it (a wall, a corner, a wall's line
// beyond the wall), which the walk sends to the front and the point's way to the back. Their pieces and
// their sight answer are those of the walks from the root to the bit, in both directions.
TEST_F(BspTreeOnRandomFloor, WalksFromTheCellsOfTheEndsAreThoseFromTheRoot) {
  auto kinds = segmentKinds();
  kinds.push_back({"a lattice step", [&] {
                     const __KVRPoint start = _maker.pointIn(*floor_);
                     const double step = 0.5;
                     return __KVRBspSegment{start,
                                            {start.x + step * std::round(_maker.uniform(-1.5, 1.5)),
                                             start.y + step * std::round(_maker.uniform(-1.5, 1.5))}};
                   }});
  kinds.push_back({"from a corner", [&] { return __KVRBspSegment{anyWall().end, _maker.pointIn(*floor_)}; }});
  std::vector<__KVRBspFragment> fromCells;
  size_t cut = 0;
  size_t mixed = 0;
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 400; ++i) {
      const __KVRBspSegment segment = make();
      for (const __KVRBspSegment& way : {segment, __KVRBspSegment{segment.end, segment.start}}) {
        SCOPED_TRACE(::testing::PrintToString(way));
        const __KVRBspTree::Leaf start = tree_->locate(way.start);
        const __KVRBspTree::Leaf end = tree_->locate(way.end);
        const std::vector<__KVRBspFragment> fromRoot = tree_->clipSegment(way);
        tree_->clipSegment(way, start, end, fromCells);
        ASSERT_EQ(fromCells.size(), fromRoot.size());
        for (size_t k = 0; k < fromRoot.size(); ++k) {
          ASSERT_EQ(fromCells[k].inside, fromRoot[k].inside) << "piece " << k;
          ASSERT_EQ(fromCells[k].segment.start, fromRoot[k].segment.start) << "piece " << k;
          ASSERT_EQ(fromCells[k].segment.end, fromRoot[k].segment.end) << "piece " << k;
        }
        const bool crosses = tree_->hasFreeAndSolidFragments(way);
        ASSERT_EQ(tree_->hasFreeAndSolidFragments(way, start, end), crosses);
        cut += fromRoot.size() > 1;
        mixed += crosses;
      }
    }
  }
  EXPECT_GT(cut, 1000u);
  EXPECT_GT(mixed, 1000u);
  const __KVRBspTree empty{__KVRMultiPolygon()};
  const __KVRBspSegment way{{0, 0}, {1, 1}};
  empty.clipSegment(way, empty.locate(way.start), empty.locate(way.end), fromCells);
  EXPECT_TRUE(fromCells.empty());
  EXPECT_FALSE(empty.hasFreeAndSolidFragments(way, empty.locate(way.start), empty.locate(way.end)));
}

// The clip as the raw pieces define it: in tree order, put in order of their distance from the segment's
// start by a stable sort, neighbours of one kind merged.
std::vector<__KVRBspFragment> sortedAndMerged(const __KVRBspTree& tree, const __KVRBspSegment& segment) {
  std::vector<__KVRBspFragment> raw = tree.collectFragments(segment);
  std::stable_sort(raw.begin(), raw.end(), [&segment](const __KVRBspFragment& a, const __KVRBspFragment& b) {
    return KVR::manhattanDistance(a.segment.start, segment.start) <
           KVR::manhattanDistance(b.segment.start, segment.start);
  });
  std::vector<__KVRBspFragment> merged;
  for (const __KVRBspFragment& fragment : raw) {
    if (!merged.empty() && merged.back().inside == fragment.inside) {
      merged.back().segment.end = fragment.segment.end;
    } else {
      merged.push_back(fragment);
    }
  }
  return merged;
}

// Bit for bit, NaN too.
void expectIdenticalFragments(const std::vector<__KVRBspFragment>& actual,
                              const std::vector<__KVRBspFragment>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual) << " expected "
                                            << ::testing::PrintToString(expected);
  for (size_t k = 0; k < actual.size(); ++k) {
    EXPECT_EQ(actual[k].inside, expected[k].inside) << "piece " << k;
    EXPECT_EQ(std::memcmp(&actual[k].segment, &expected[k].segment, sizeof actual[k].segment), 0)
        << "piece " << k << ": " << ::testing::PrintToString(actual[k]) << " expected "
        << ::testing::PrintToString(expected[k]);
  }
}

void expectClipsOfTheRawPieces(const __KVRBspTree& tree, const __KVRBspSegment& segment) {
  SCOPED_TRACE(::testing::PrintToString(segment));
  const std::vector<__KVRBspFragment> expected = sortedAndMerged(tree, segment);
  ASSERT_NO_FATAL_FAILURE(expectIdenticalFragments(tree.clipSegment(segment), expected));
  std::vector<__KVRBspFragment> fromCells;
  tree.clipSegment(segment, tree.locate(segment.start), tree.locate(segment.end), fromCells);
  ASSERT_NO_FATAL_FAILURE(expectIdenticalFragments(fromCells, expected));
}

// The clip walks its pieces along the segment and merges them as they come; that is the sort of the raw
// pieces to the bit, in both directions and from the root or the cells of the ends.
TEST_F(BspTreeOnRandomFloor, ClipsAreTheRawPiecesSortedAndMerged) {
  auto kinds = segmentKinds();
  kinds.push_back({"a lattice step", [&] {
                     const __KVRPoint start = _maker.pointIn(*floor_);
                     return __KVRBspSegment{start,
                                            {start.x + 0.5 * std::round(_maker.uniform(-1.5, 1.5)),
                                             start.y + 0.5 * std::round(_maker.uniform(-1.5, 1.5))}};
                   }});
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 400; ++i) {
      const __KVRBspSegment segment = make();
      ASSERT_NO_FATAL_FAILURE(expectClipsOfTheRawPieces(*tree_, segment));
      ASSERT_NO_FATAL_FAILURE(expectClipsOfTheRawPieces(*tree_, {segment.end, segment.start}));
    }
  }
}

// Ends where the arithmetic is at its edge: far from a thin wall, the crossings of its two sides round
// onto one another; a NaN end gives distances from the start that are no number, so the order along
// the segment cannot be told from them and the clip must give the sort's order of the tree's pieces.
TEST(BspTree, ClipsOfFarAndNaNEndsAreTheRawPiecesSortedAndMerged) {
  const double nan = std::nan("");
  const __KVRBspTree thin(polygonsOf({{{0, 0}, {1e-5, 0}, {1e-5, 1}, {0, 1}}}));
  const __KVRBspTree square(kUnitSquare);
  const struct {
    const char* name;
    const __KVRBspTree& tree;
    __KVRBspSegment segment;
  } cases[] = {
      {"across a thin wall from far away", thin, {{-1e12, 0.5}, {1, 0.5}}},
      {"across a thin wall to far away", thin, {{1, 0.5}, {-1e12, 0.5}}},
      {"from a NaN start", square, {{nan, 0.5}, {2, 0.5}}},
      {"to a NaN end", square, {{-1, 0.5}, {nan, 0.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(expectClipsOfTheRawPieces(c.tree, c.segment));
  }
}

// A box's view keeps only the nodes whose line cuts the box, yet a locate through it ends in the cell of
// the locate from the root, to the bit: for the points of the box, and for points around it, which the
// tree locates. A view of a box with a corner that is not finite, or of a tree without lines, holds
// nothing and locates as the tree does.
TEST_F(BspTreeOnRandomFloor, LocatesThroughTheViewOfABoxAreThoseFromTheRoot) {
  __KVRBspBoxView view;  // one view rebuilt box after box, as the grid keeps it
  size_t smaller = 0;    // boxes cut by few lines
  size_t boxes = 0;
  forBoxes([&](const __KVRPoint& low, const __KVRPoint& high, const auto& points) {
    view.build(*tree_, low, high);
    ++boxes;
    for (const __KVRPoint& point : points) {
      SCOPED_TRACE(::testing::PrintToString(point));
      ASSERT_TRUE(view.holds(point));
      ASSERT_TRUE(view.locate(point) == tree_->locate(point));
    }
    // The nodes that the box's points reach and whose line has box corners on both sides.
    size_t cutting = 0;
    std::vector<const __KVRBspNode*> reached{tree_->root()};
    while (!reached.empty()) {
      const __KVRBspNode* node = reached.back();
      reached.pop_back();
      if (!node) continue;
      size_t inFront = 0;
      for (const __KVRPoint& corner : {points[0], points[1], points[2], points[3]}) {
        inFront += node->classify(corner) == __KVRBspSide::Front;
      }
      cutting += inFront != 0 && inFront != 4;
      if (inFront != 0) reached.push_back(node->front());
      if (inFront != 4) reached.push_back(node->back());
    }
    ASSERT_EQ(view.size(), cutting);
    smaller += cutting < 8;
    const double width = high.x - low.x + 1.0;
    const double height = high.y - low.y + 1.0;
    for (const __KVRPoint& around : {__KVRPoint{low.x - width, low.y}, __KVRPoint{high.x + width, high.y},
                                     __KVRPoint{low.x, high.y + height}, __KVRPoint{high.x, low.y - height}}) {
      ASSERT_FALSE(view.holds(around));
      ASSERT_TRUE(view.locate(around) == tree_->locate(around)) << ::testing::PrintToString(around);
    }
  });
  EXPECT_GT(smaller, boxes / 4);
  const double none = std::nan("");
  view.build(*tree_, {none, 0}, {1, 1});
  EXPECT_FALSE(view.holds({0.5, 0.5}));
  EXPECT_TRUE(view.locate({0.5, 0.5}) == tree_->locate({0.5, 0.5}));
  const __KVRBspTree empty{__KVRMultiPolygon()};
  view.build(empty, {0, 0}, {1, 1});
  EXPECT_EQ(view.size(), 0u);
  EXPECT_TRUE(view.locate({0.5, 0.5}) == __KVRBspTree::Leaf{});
}

// A segment that touches a wall at one end and otherwise lies on one side of it is of one kind, though
// a point on the wall counts as solid.
TEST(BspTree, EndOnAWallIsNotTakenForTheSolidCell) {
  const __KVRBspTree tree(kUnitSquare);
  const struct {
    const char* name;
    __KVRBspSegment segment;
    bool mixed;
  } cases[] = {
      {"from the bottom wall outwards", {{0.5, 0}, {0.5, -1}}, false},
      {"from outside to the right wall", {{2, 0.5}, {1, 0.5}}, false},
      {"from a corner outwards", {{1, 1}, {2, 3}}, false},
      {"from the bottom wall inwards", {{0.5, 0}, {0.5, 0.5}}, false},
      {"from outside to inside", {{0.5, -1}, {0.5, 0.5}}, true},
      {"from inside to outside", {{0.5, 0.5}, {2, 0.5}}, true},
      {"across", {{-1, 0.5}, {2, 0.5}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(piecesOfBothKinds(tree.collectFragments(c.segment)), c.mixed);
    EXPECT_EQ(tree.hasFreeAndSolidFragments(c.segment), c.mixed);
  }
}

// Two points that end in one cell: the segment between them is one fragment of that cell's kind, in
// both directions, and its walks find nothing to cross. Short segments find many such pairs, also on a
// wall's line beyond the wall, where both ends lie on a partition line.
TEST_F(BspTreeOnRandomFloor, SegmentsWithinOneCellAreOneFragmentOfItsKind) {
  const std::pair<const char*, Maker> kinds[] = {
      {"short",
       [&] {
         const __KVRPoint start = _maker.pointIn(*floor_);
         return __KVRBspSegment{start, {start.x + _maker.uniform(-0.5, 0.5), start.y + _maker.uniform(-0.5, 0.5)}};
       }},
      {"on a wall's line, beyond the wall",
       [&] {
         const __KVRBspSegment& wall = anyWall();
         return __KVRBspSegment{_maker.along(wall, 1.1, 1.3), _maker.along(wall, 1.3, 1.5)};
       }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    size_t sameCell = 0;
    for (int i = 0; i < 2000; ++i) {
      const __KVRBspSegment segment = make();
      SCOPED_TRACE(::testing::PrintToString(segment));
      const __KVRBspTree::Leaf cell = tree_->locate(segment.start);
      ASSERT_NE(cell.node, nullptr);
      ASSERT_EQ(cell.inside, tree_->isPointInside(segment.start));
      if (!(tree_->locate(segment.end) == cell)) continue;
      ++sameCell;
      for (const __KVRBspSegment& way : {segment, __KVRBspSegment{segment.end, segment.start}}) {
        const std::vector<__KVRBspFragment> fragments = tree_->clipSegment(way);
        ASSERT_EQ(fragments.size(), 1u);
        EXPECT_EQ(fragments[0].segment.start, way.start);
        EXPECT_EQ(fragments[0].segment.end, way.end);
        EXPECT_EQ(fragments[0].inside, cell.inside);
        EXPECT_EQ(tree_->intersectsSegment(way), cell.inside);
        EXPECT_FALSE(tree_->hasFreeAndSolidFragments(way));
      }
    }
    EXPECT_GT(sameCell, 100u);
  }
  EXPECT_EQ(__KVRBspTree(__KVRMultiPolygon()).locate({1, 2}), __KVRBspTree::Leaf());
}

// Work on a thread with a 128 KiB stack: a walk that recursed once per level of a tree thousands of
// levels deep would overflow it.
void runOnSmallStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 128 * 1024);
  pthread_t thread;
  auto trampoline = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, trampoline, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

std::vector<__KVRPoint> regularPolygon(int corners, double radius) {
  std::vector<__KVRPoint> ring;
  for (int i = 0; i < corners; ++i) {
    const double angle = 2 * 3.141592653589793 * i / corners;
    ring.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return ring;
}

// Thin strips sorted by height, all starting and ending on the lines x = 0 and x = 100.
__KVRMultiPolygon stackedStrips(int strips) {
  std::vector<std::vector<__KVRPoint>> outers;
  for (int i = 0; i < strips; ++i) outers.push_back({{0, i * 1.0}, {100, i * 1.0}, {100, i + 0.5}, {0, i + 0.5}});
  return polygonsOf(outers);
}

// A long rectangle whose bottom and top are chains of collinear pieces.
__KVRMultiPolygon collinearChains(int pieces) {
  std::vector<__KVRPoint> outer;
  for (int i = 0; i <= pieces; ++i) outer.push_back({i * 0.1, 0});
  for (int i = pieces; i >= 0; --i) outer.push_back({i * 0.1, 5});
  return polygonsOf({outer});
}

TEST(BspTree, DeepTreesOfSortedInputsNeedNoDeepStack) {
  struct Case {
    const char* name;
    __KVRMultiPolygon polygons;
    size_t minimumDepth;
    __KVRPoint low, high;  // where queries start
    double queryLength;    // the scan cuts a query at every wall it meets; short queries keep it quick
  };
  const Case cases[] = {
      {"convex polygon of 10000 corners", polygonsOf({regularPolygon(10000, 1000)}), 9500, {-1100, -1100}, {1100, 1100}, 2500},
      {"5000 stacked strips", stackedStrips(5000), 9000, {-10, -10}, {110, 5010}, 3},
      {"collinear chains of 10000 pieces each", collinearChains(10000), 4, {-10, -3}, {1010, 8}, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runOnSmallStack([&] {
      const __KVRBspTree tree(c.polygons);
      size_t depth = 0;
      countNodes(tree, &depth);
      EXPECT_GE(depth, c.minimumDepth);

      std::vector<__KVRBspSegment> walls;
      for (const __KVRPolygon& polygon : c.polygons.getPolygons()) {
        const auto& ring = polygon.getOuterContour();
        for (size_t i = 0; i + 1 < ring.size(); ++i) walls.push_back({ring[i], ring[i + 1]});
      }
      const WallScan scan(walls);
      std::mt19937 engine(5);
      std::uniform_real_distribution<double> x(c.low.x, c.high.x), y(c.low.y, c.high.y);
      std::uniform_real_distribution<double> step(-c.queryLength, c.queryLength);
      for (int i = 0; i < 60; ++i) {
        const __KVRPoint start{x(engine), y(engine)};
        const __KVRBspSegment segment{start, {start.x + step(engine), start.y + step(engine)}};
        EXPECT_EQ(tree.isPointInside(start), scan.isSolid(start));
        const std::vector<__KVRBspFragment> expected = scan.clip(segment);
        expectSameFragments(tree.clipSegment(segment), expected);
        EXPECT_EQ(tree.intersectsSegment(segment), expected.size() > 1 || expected.front().inside);
        EXPECT_EQ(tree.hasFreeAndSolidFragments(segment), piecesOfBothKinds(expected));
      }
    });
  }
}

}  // namespace
