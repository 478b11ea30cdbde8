#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "graph/a_star.h"
#include "graph/virtual_grid.h"
#include "graph_samples.h"
#include "random_floor.h"

namespace {

using KVR::test::makeLevelTrees;
using KVR::test::makeRectangleObstacle;

constexpr uint32_t kNone = UINT32_MAX;

// The number of the lattice point at (i, j) cells from the centre, found by its unit coordinates (the
// grid must not be placed yet, so that its metres are those); kNone where the lattice has no point.
uint32_t at(const __KVRVirtualGrid& grid, int i, int j) {
  const int n = grid.getCellCount();
  const __KVRPoint unit{static_cast<double>(i) / n, static_cast<double>(j) / n};
  for (uint32_t number = 0; number < grid.getLatticePointCount(); ++number) {
    if (grid.latticePointInMetres(number) == unit) return number;
  }
  return kNone;
}

std::vector<uint32_t> neighborsOf(const __KVRVirtualGrid& grid, uint32_t number) {
  const uint32_t* first = grid.neighborNumbersOf(number);
  return std::vector<uint32_t>(first, first + grid.neighborCountOf(number));
}

// The place of the neighbour among the lattice point's neighbours.
size_t placeOf(const __KVRVirtualGrid& grid, uint32_t from, uint32_t to) {
  const std::vector<uint32_t> near = neighborsOf(grid, from);
  return static_cast<size_t>(std::find(near.begin(), near.end(), to) - near.begin());
}

TEST(VirtualGrid, LatticeSizesAndNeighbourOrder) {
  const __KVRVirtualGrid grid(20);
  EXPECT_EQ(grid.getLatticePointCount(), 1257u);
  for (const auto& [i, j] : std::vector<std::pair<int, int>>{{20, 0}, {-20, 0}, {0, 20}, {0, -20}}) {
    ASSERT_NE(at(grid, i, j), kNone);
  }
  EXPECT_EQ(at(grid, 20, 1), kNone);
  EXPECT_LT(grid.neighborCountOf(at(grid, 20, 0)), 8u);
  const std::vector<uint32_t> expected = {at(grid, 0, 1),  at(grid, 1, 0),  at(grid, 0, -1), at(grid, -1, 0),
                                          at(grid, 1, -1), at(grid, 1, 1), at(grid, -1, 1), at(grid, -1, -1)};
  EXPECT_EQ(neighborsOf(grid, at(grid, 0, 0)), expected);
  EXPECT_EQ(__KVRVirtualGrid(10).getLatticePointCount(), 317u);
  EXPECT_TRUE(__KVRVirtualGrid(0).findPath({{1, 1}, {2, 2}}, 10.0, 100.0).empty());
  EXPECT_TRUE(__KVRVirtualGrid(-1).findPath({{1, 1}, {2, 2}}, 10.0, 100.0).empty());
}

// Every neighbour link runs both ways, and a point has a neighbour at every lattice step that stays in
// the disc: on the rim, and at the lattice's last rows and columns, a lost link would leave a point that
// a search can leave but never reach.
TEST(VirtualGrid, EveryNeighbourLinkRunsBothWays) {
  for (const int n : {1, 2, 5, 20}) {
    SCOPED_TRACE(n);
    const __KVRVirtualGrid grid(n);
    for (int i = -n; i <= n; ++i) {
      for (int j = -n; j <= n; ++j) {
        const uint32_t number = at(grid, i, j);
        if (number == kNone) continue;
        size_t expected = 0;
        for (int a = -1; a <= 1; ++a) {
          for (int b = -1; b <= 1; ++b) expected += (a != 0 || b != 0) && at(grid, i + a, j + b) != kNone;
        }
        EXPECT_EQ(grid.neighborCountOf(number), expected) << i << "," << j;
        for (const uint32_t neighbor : neighborsOf(grid, number)) {
          const std::vector<uint32_t> back = neighborsOf(grid, neighbor);
          EXPECT_NE(std::find(back.begin(), back.end(), number), back.end()) << i << "," << j;
        }
      }
    }
  }
}

TEST(VirtualGrid, OpenSpaceGivesOriginAndClosestPoint) {
  __KVRVirtualGrid grid(20);
  grid.place({3.0, 4.0}, 10.0, makeLevelTrees({makeRectangleObstacle("wall", 20, 20, 21, 21)}));
  const auto path = grid.findPath({{0.0, 10.0}, {10.0, 10.0}}, 10.0, 100.0);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0], (__KVRPoint{3.0, 4.0}));
  EXPECT_NEAR(path[1].x, 3.0, 1e-9);
  EXPECT_NEAR(path[1].y, 10.0, 1e-9);
  // A line of zero length: its start is every closest point.
  const auto toPoint = grid.findPath({{6.0, 8.0}, {6.0, 8.0}}, 10.0, 100.0);
  ASSERT_EQ(toPoint.size(), 2u);
  EXPECT_EQ(toPoint[1], (__KVRPoint{6.0, 8.0}));
}

TEST(VirtualGrid, WayRunsThroughTheGapAndKeepsOnlyTheCorners) {
  // A wall at y 2 to 2.5 with a gap at x 3 to 5; the line lies behind it.
  const auto trees = makeLevelTrees({makeRectangleObstacle("wall", -12, 2, 3, 2.5),
                                     makeRectangleObstacle("wall", 5, 2, 12, 2.5)});
  __KVRVirtualGrid grid(20);
  grid.place({0.0, 0.0}, 10.0, trees);
  const auto path = grid.findPath({{-3.0, 5.0}, {-1.0, 5.0}}, 10.0, 100.0);
  ASSERT_GT(path.size(), 2u);
  EXPECT_EQ(path.front(), (__KVRPoint{0.0, 0.0}));
  EXPECT_NEAR(path.back().y, 5.0, 1e-9);
  bool throughGap = false;
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    EXPECT_FALSE(KVR::segmentCrossesBspTreeBoundary(*trees, {path[k], path[k + 1]})) << k;
    throughGap |= path[k].x >= 3.0 && path[k].x <= 5.0 && path[k].y >= 1.5 && path[k].y <= 3.0;
  }
  EXPECT_TRUE(throughGap);
  // Every remaining corner is needed: skipping it would cross a wall.
  for (size_t k = 0; k + 2 < path.size(); ++k) {
    EXPECT_TRUE(KVR::segmentCrossesBspTreeBoundary(*trees, {path[k], path[k + 2]})) << k;
  }
}

TEST(VirtualGrid, EnteringAnObstacleCostsThePenaltyAndLeavingItDoesNot) {
  __KVRVirtualGrid grid(10);
  const uint32_t centre = at(grid, 0, 0);
  const uint32_t east = at(grid, 1, 0);
  grid.place({0.0, 0.0}, 10.0, makeLevelTrees({makeRectangleObstacle("wall", 0.5, -3, 3, 3)}));
  // The wall's edge is about 0.5 m east of the centre (up to the geographic round trip).
  const double forward = grid.latticeMoveCost(centre, placeOf(grid, centre, east), 10.0, 100.0);
  const double backward = grid.latticeMoveCost(east, placeOf(grid, east, centre), 10.0, 100.0);
  EXPECT_NEAR(forward, 0.5 + 0.5 * 10.0 + 100.0, 0.01);
  EXPECT_NEAR(forward - backward, 100.0, 1e-9);
}

TEST(VirtualGrid, CostsAreCachedPerPlacement) {
  __KVRVirtualGrid grid(20);
  const auto trees = makeLevelTrees({makeRectangleObstacle("wall", -12, 2, 3, 2.5)});
  grid.place({0.0, 0.0}, 10.0, trees);
  ASSERT_FALSE(grid.findPath({{-3.0, 5.0}, {-1.0, 5.0}}, 10.0, 100.0).empty());
  const size_t first = grid.getCachedCostCount();
  EXPECT_GT(first, 0u);
  ASSERT_FALSE(grid.findPath({{-3.0, 5.0}, {-1.0, 5.0}}, 10.0, 100.0).empty());
  // The same search again prices its lattice moves from the cache; only moves to its new goals are new.
  EXPECT_LT(grid.getCachedCostCount(), 2 * first);
  grid.place({1.0, 0.0}, 10.0, trees);
  EXPECT_EQ(grid.getCachedCostCount(), 0u);
}

// A free lattice move costs its own length to the bit wherever the grid is placed. Far from the origin
// and at odd scales the steps of different columns and rows round to different lengths, so a move
// priced from another step's length would show, and so would a length kept from the placement before.
TEST(VirtualGrid, FreeMovesCostTheirOwnLengthToTheBit) {
  struct Placement {
    __KVRPoint origin;
    double scale;
  };
  const Placement placements[] = {{{12345.678, -9876.54321}, 7.3}, {{-0.1, 3.3e5}, 9.9}, {{12345.678, -9876.54321}, 7.3}};
  __KVRVirtualGrid grid(20);
  for (const Placement& placement : placements) {
    grid.place(placement.origin, placement.scale, nullptr);
    std::set<double> lengths;
    for (uint32_t number = 0; number < grid.getLatticePointCount(); ++number) {
      for (size_t place = 0; place < grid.neighborCountOf(number); ++place) {
        const uint32_t neighbor = grid.neighborNumbersOf(number)[place];
        const double length =
            KVR::planarDistance(grid.latticePointInMetres(number), grid.latticePointInMetres(neighbor));
        ASSERT_EQ(grid.latticeMoveCost(number, place, 10.0, 100.0), length);
        lengths.insert(length);
      }
    }
    EXPECT_GT(lengths.size(), 4u);  // more than one straight and one diagonal length
  }
}

// One grid asked for the ways to several lines in a row finds each as a fresh grid would: the search
// it keeps reads the line of the call that runs it.
TEST(VirtualGrid, WaysToSeveralLinesEqualThoseOfFreshGrids) {
  const auto trees =
      makeLevelTrees({makeRectangleObstacle("wall", -12, 2, 3, 2.5), makeRectangleObstacle("wall", 5, 2, 12, 2.5)});
  // The last ones share an end with the line before them, which is then the closest point of many
  // lattice points: the kept grid answers those ways to the line from what the search before it found.
  const __KVRLine lines[] = {{{-3.0, 5.0}, {-1.0, 5.0}}, {{4.0, -6.0}, {8.0, -6.0}}, {{0.0, 9.0}, {2.0, 9.0}},
                             {{-3.0, 5.0}, {-1.0, 5.0}}, {{-1.0, 5.0}, {-1.0, 9.0}}, {{-1.0, 9.0}, {-6.0, 9.0}}};
  __KVRVirtualGrid kept(20);
  kept.place({0.0, 0.0}, 10.0, trees);
  for (const __KVRLine& line : lines) {
    __KVRVirtualGrid fresh(20);
    fresh.place({0.0, 0.0}, 10.0, trees);
    EXPECT_EQ(kept.findPath(line, 10.0, 100.0), fresh.findPath(line, 10.0, 100.0));
  }
}

// A placement with other obstacles at the same place prices every move afresh, and a way found after
// it follows the new obstacles.
TEST(VirtualGrid, ObstaclesChangedAtTheSamePlaceAreNotPricedFromTheCache) {
  __KVRVirtualGrid grid(10);
  const auto open = makeLevelTrees({});
  const auto walled = makeLevelTrees({makeRectangleObstacle("wall", 0.5, -3, 3, 3)});
  const __KVRLine target{{5.0, -5.0}, {5.0, 5.0}};
  const uint32_t centre = at(grid, 0, 0);
  const size_t east = placeOf(grid, centre, at(grid, 1, 0));
  struct Step {
    std::shared_ptr<__KVRTypedBspTree> trees;
    double eastCost;  // about
    size_t pathSize;  // straight to the line, or round the wall
  };
  const Step steps[] = {{open, 1.0, 2}, {walled, 0.5 + 0.5 * 10.0 + 100.0, 0}, {open, 1.0, 2}};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    grid.place({0.0, 0.0}, 10.0, steps[k].trees);
    const std::vector<__KVRPoint> path = grid.findPath(target, 10.0, 100.0);
    EXPECT_NEAR(grid.latticeMoveCost(centre, east, 10.0, 100.0), steps[k].eastCost, 0.01);
    if (steps[k].pathSize != 0) {
      EXPECT_EQ(path.size(), steps[k].pathSize);
    } else {
      EXPECT_GT(path.size(), 2u);
    }
  }
}

// The price of a move by the rule itself: every piece of the split at its length, inside pieces times
// the multiplier, plus the penalty for each piece that lies in a type the piece before it does not.
double priceOfSplit(const __KVRTypedBspTree& trees, const __KVRBspSegment& move, double multiplier, double penalty) {
  const std::vector<__KVRBspLabelledSegment> pieces = KVR::splitSegmentByBspTrees(trees, move);
  double cost = pieces.empty() ? KVR::planarDistance(move.start, move.end) : 0.0;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const double length = KVR::planarDistance(pieces[k].segment.start, pieces[k].segment.end);
    cost += pieces[k].typeCodes.empty() ? length : length * multiplier;
    const auto& before = k > 0 ? pieces[k - 1].typeCodes : pieces[k].typeCodes;
    if (!std::includes(before.begin(), before.end(), pieces[k].typeCodes.begin(), pieces[k].typeCodes.end())) {
      cost += penalty;
    }
  }
  return cost;
}

std::shared_ptr<__KVRTypedBspTree> typedTrees(std::vector<std::pair<std::string, __KVRMultiPolygon>> types) {
  auto trees = std::make_shared<__KVRTypedBspTree>();
  for (const auto& [code, polygons] : types) trees->setTree(code, std::make_shared<__KVRBspTree>(polygons));
  return trees;
}

__KVRPolygon rectangle(double x0, double y0, double x1, double y1) {
  return __KVRPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {});
}

// Every lattice move costs, to the bit, what its split prices, and a lattice point sees the line (a
// goal is offered) exactly when the way to its closest point splits into one piece at most: on random
// floors of two overlapping types, and on rooms whose walls lie on lattice lines, where moves run along
// walls and along their lines beyond them.
TEST(VirtualGrid, MoveCostsAndGoalsFollowTheSplitsToTheBit) {
  KVR::test::RandomFloorMaker makerA(21), makerB(22);
  struct Case {
    const char* name;
    std::shared_ptr<__KVRTypedBspTree> trees;
    __KVRPoint origin;
    __KVRLine line;
  };
  const Case cases[] = {
      {"random floors",
       typedTrees({{"A", makerA.make(60).polygons}, {"B", makerB.make(60).polygons}}),
       {14.3, 12.7},
       {{3.1, 24.9}, {25.2, 21.4}}},
      {"walls on lattice lines",
       typedTrees({{"wall", __KVRMultiPolygon({rectangle(1, -3, 2, 4), rectangle(-4, 2, 0.5, 3)})},
                   {"glass", __KVRMultiPolygon({rectangle(-2, -6, 6, -5.5)})}}),
       {0.0, 0.0},
       {{-7.0, 6.0}, {7.0, 6.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    __KVRVirtualGrid grid(20);
    grid.place(c.origin, 10.0, c.trees);
    size_t free = 0, priced = 0, seeing = 0;
    for (uint32_t number = 0; number < grid.getLatticePointCount(); ++number) {
      const __KVRPoint from = grid.latticePointInMetres(number);
      for (size_t place = 0; place < grid.neighborCountOf(number); ++place) {
        const __KVRBspSegment move{from, grid.latticePointInMetres(grid.neighborNumbersOf(number)[place])};
        const double expected = priceOfSplit(*c.trees, move, 10.0, 100.0);
        ASSERT_EQ(grid.latticeMoveCost(number, place, 10.0, 100.0), expected);
        (expected == KVR::planarDistance(move.start, move.end) ? free : priced) += 1;
      }
      const __KVRBspSegment sight{from, KVR::closestPointOnLine(c.line, from)};
      const bool sees = KVR::splitSegmentByBspTrees(*c.trees, sight).size() <= 1;
      ASSERT_EQ(!KVR::segmentCrossesBspTreeBoundary(*c.trees, sight), sees);
      seeing += sees ? 1 : 0;
    }
    // Both kinds of move and of lattice point are met.
    EXPECT_GT(free, 0u);
    EXPECT_GT(priced, 0u);
    EXPECT_GT(seeing, 0u);
  }
}

// The way to the line by the rule alone, over the grid's lattice with the generic search: lattice
// neighbours in their order and a goal at the closest point when the way there splits into one piece at
// most, every move priced by its split, then the shortcut pass. Goals are numbered after the lattice
// and lie where the grid's frame gives them back through unit coordinates.
std::vector<__KVRPoint> wayByTheRule(const __KVRVirtualGrid& grid, const __KVRPoint& origin, double scale,
                                     const __KVRTypedBspTree& trees, const __KVRLine& line, double multiplier,
                                     double penalty) {
  const uint32_t lattice = grid.getLatticePointCount();
  std::vector<__KVRPoint> goals;
  const auto metres = [&](uint32_t number) {
    return number < lattice ? grid.latticePointInMetres(number) : goals[number - lattice];
  };
  __KVRAStar<uint32_t> search(
      [&](const uint32_t& node, const uint32_t&, std::vector<uint32_t>& moves) {
        moves = neighborsOf(grid, node);
        const __KVRPoint closest = KVR::closestPointOnLine(line, metres(node));
        if (KVR::splitSegmentByBspTrees(trees, {metres(node), closest}).size() <= 1) {
          const __KVRPoint unit{(closest.x - origin.x) / scale, (closest.y - origin.y) / scale};
          goals.push_back({origin.x + scale * unit.x, origin.y + scale * unit.y});
          moves.push_back(lattice + static_cast<uint32_t>(goals.size() - 1));
        }
      },
      [&](const uint32_t& node) {
        return node >= lattice ? 0.0 : KVR::planarDistance(metres(node), KVR::closestPointOnLine(line, metres(node)));
      },
      [&](const uint32_t& from, const uint32_t& to) {
        return priceOfSplit(trees, {metres(from), metres(to)}, multiplier, penalty);
      },
      [&](const uint32_t& node) { return node >= lattice; });
  std::vector<__KVRPoint> points;
  const uint32_t centre = at(__KVRVirtualGrid(grid.getCellCount()), 0, 0);  // numbered alike, unplaced
  for (const uint32_t node : search.findPath(centre)) points.push_back(metres(node));
  KVR::dropCornersSeenPast(trees, points);
  return points;
}

// The grid's own search (flat tables, moves priced once per placement and only where they could still
// improve a node, sight answers kept between its searches) finds the way of the rule to the bit, for
// several lines after one placement, some sharing ends, and with prices under which no move is left
// unpriced (a multiplier below 1 makes a price shorter than its move).
TEST(VirtualGrid, WaysEqualThoseOfTheRuleToTheBit) {
  KVR::test::RandomFloorMaker makerA(31), makerB(32);
  const auto randomFloors = typedTrees({{"A", makerA.make(60).polygons}, {"B", makerB.make(60).polygons}});
  const auto latticeWalls =
      typedTrees({{"wall", __KVRMultiPolygon({rectangle(1, -3, 2, 4), rectangle(-4, 2, 0.5, 3)})},
                  {"glass", __KVRMultiPolygon({rectangle(-2, -6, 6, -5.5)})}});
  struct Case {
    const char* name;
    std::shared_ptr<__KVRTypedBspTree> trees;
    __KVRPoint origin;
    std::vector<__KVRLine> lines;
    double multiplier;
    double penalty;
  };
  const Case cases[] = {
      {"random floors",
       randomFloors,
       {14.3, 12.7},
       {{{3.1, 24.9}, {25.2, 21.4}}, {{25.2, 21.4}, {22.0, 3.0}}, {{22.0, 3.0}, {6.5, 4.5}}, {{9.0, 9.0}, {9.0, 9.0}}},
       10.0,
       100.0},
      {"walls on lattice lines",
       latticeWalls,
       {0.0, 0.0},
       {{{-7.0, 6.0}, {7.0, 6.0}}, {{7.0, 6.0}, {7.0, -7.0}}, {{3.0, -8.0}, {-3.0, -8.0}}},
       10.0,
       100.0},
      {"cheap obstacles",
       randomFloors,
       {14.3, 12.7},
       {{{3.1, 24.9}, {25.2, 21.4}}, {{25.2, 21.4}, {22.0, 3.0}}, {{22.0, 3.0}, {6.5, 4.5}}},
       0.2,
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    __KVRVirtualGrid grid(20);
    grid.place(c.origin, 10.0, c.trees);
    size_t turning = 0;
    for (const __KVRLine& line : c.lines) {
      const std::vector<__KVRPoint> way = grid.findPath(line, c.multiplier, c.penalty);
      ASSERT_EQ(way, wayByTheRule(grid, c.origin, 10.0, *c.trees, line, c.multiplier, c.penalty));
      turning += way.size() > 2 ? 1 : 0;
    }
    // Not only straight ways.
    EXPECT_GT(turning, 0u);
  }
  // Random places and lines on the random floors, one grid placed again and again. Under cheap
  // obstacles a move's price falls below its length, and a move left unpriced would lose a better way.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(0.0, 30.0);
  __KVRVirtualGrid grid(20);
  size_t turning = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const __KVRPoint origin{coordinate(random), coordinate(random)};
    const __KVRLine line{{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
    for (const double multiplier : {10.0, 0.2}) {
      grid.place(origin, 10.0, randomFloors);  // prices are kept for one multiplier
      const std::vector<__KVRPoint> way = grid.findPath(line, multiplier, multiplier > 1.0 ? 100.0 : 0.0);
      ASSERT_EQ(way, wayByTheRule(grid, origin, 10.0, *randomFloors, line, multiplier, multiplier > 1.0 ? 100.0 : 0.0))
          << "trial " << trial << ", multiplier " << multiplier;
      turning += way.size() > 2 ? 1 : 0;
    }
  }
  EXPECT_GT(turning, 20u);
}

// A random graph whose costs and estimates are small whole numbers, so that many open entries tie on f.
struct TiedGraph {
  std::vector<std::vector<uint32_t>> neighbors;
  std::vector<std::vector<double>> costs;  // by node, then place among its neighbours
  std::vector<double> estimates;
  uint32_t goal = 0;
};

TiedGraph makeTiedGraph(std::mt19937& random, uint32_t size) {
  TiedGraph graph;
  graph.neighbors.resize(size);
  graph.costs.resize(size);
  graph.estimates.resize(size);
  std::uniform_int_distribution<uint32_t> node(0, size - 1), degree(1, 5), small(0, 3);
  for (uint32_t from = 0; from < size; ++from) {
    for (uint32_t k = degree(random); k > 0; --k) {
      graph.neighbors[from].push_back(node(random));
      graph.costs[from].push_back(1.0 + small(random));
    }
    graph.estimates[from] = small(random) / 2.0;
  }
  graph.goal = node(random);
  graph.estimates[graph.goal] = 0.0;
  return graph;
}

// The search of the rule written plainly: a binary heap that swaps the moving entry step by step (up
// while its parent is higher, down to the lower child, the left one on ties, while that is not higher),
// a record per node met, a closed node never opened again, an improved node pushed again. The order in
// which it expands nodes, and the way it ends with.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> plainSearch(const TiedGraph& graph, uint32_t start) {
  std::vector<std::pair<uint32_t, double>> heap;
  const auto push = [&heap](uint32_t node, double f) {
    heap.emplace_back(node, f);
    for (size_t index = heap.size() - 1; index > 0 && heap[(index - 1) / 2].second > heap[index].second;
         index = (index - 1) / 2) {
      std::swap(heap[(index - 1) / 2], heap[index]);
    }
  };
  const auto pop = [&heap] {
    const uint32_t top = heap.front().first;
    heap.front() = heap.back();
    heap.pop_back();
    for (size_t index = 0; 2 * index + 1 < heap.size();) {
      const size_t left = 2 * index + 1;
      const size_t child = left + 1 < heap.size() && heap[left].second > heap[left + 1].second ? left + 1 : left;
      if (heap[child].second > heap[index].second) break;
      std::swap(heap[child], heap[index]);
      index = child;
    }
    return top;
  };
  std::vector<bool> met(graph.neighbors.size()), closed(graph.neighbors.size());
  std::vector<double> g(graph.neighbors.size());
  std::vector<uint32_t> parent(graph.neighbors.size()), expanded;
  met[start] = true;
  push(start, graph.estimates[start]);
  while (!heap.empty()) {
    const uint32_t node = pop();
    if (closed[node]) continue;
    if (node == graph.goal) {
      std::vector<uint32_t> way{node};
      while (way.back() != start) way.push_back(parent[way.back()]);
      return {expanded, std::vector<uint32_t>(way.rbegin(), way.rend())};
    }
    closed[node] = true;
    expanded.push_back(node);
    for (size_t place = 0; place < graph.neighbors[node].size(); ++place) {
      const uint32_t next = graph.neighbors[node][place];
      const double tentative = g[node] + graph.costs[node][place];
      if (!met[next] || (!closed[next] && g[next] > tentative)) {
        met[next] = true;
        g[next] = tentative;
        parent[next] = node;
        push(next, tentative + graph.estimates[next]);
      }
    }
  }
  return {expanded, {}};
}

// The searches, the generic one with functions and one whose callbacks price a move by its place in the
// list of moves, expand the nodes in the order of the plain rule and end with its way, over random
// graphs where open entries tie on f all the time (so that a heap that picks another of the tied
// entries, or drops a lone last child, is seen).
TEST(AStar, ExpandsInTheOrderOfThePlainHeapWhereEntriesTie) {
  struct ByPlace {
    const TiedGraph* graph = nullptr;
    std::vector<uint32_t>* expanded = nullptr;
    void neighbors(uint32_t node, uint32_t, std::vector<uint32_t>& moves) const {
      expanded->push_back(node);
      moves = graph->neighbors[node];
    }
    double heuristic(uint32_t node) const { return graph->estimates[node]; }
    double costAt(uint32_t from, uint32_t to, size_t place) const {
      EXPECT_EQ(graph->neighbors[from][place], to);
      return graph->costs[from][place];
    }
    double lowerCostAt(uint32_t from, uint32_t, size_t place) const { return graph->costs[from][place]; }
    bool goal(uint32_t node) const { return node == graph->goal; }
  };
  std::mt19937 random(11);
  size_t reached = 0;
  // Kept from trial to trial, as the grid keeps its search: records of an earlier, larger graph lie
  // at numbers the next one reaches and must not count there.
  std::vector<uint32_t> keptOrder;
  __KVRAStar<uint32_t, __KVRAStarStampedRecords<uint32_t>, ByPlace> kept(ByPlace{nullptr, &keptOrder});
  for (int trial = 0; trial < 300; ++trial) {
    const TiedGraph graph = makeTiedGraph(random, 20 + trial % 60);
    const auto [expectedOrder, expectedWay] = plainSearch(graph, 0);
    std::vector<uint32_t> order;
    __KVRAStar<uint32_t, __KVRAStarStampedRecords<uint32_t>> functions(
        [&](const uint32_t& node, const uint32_t&, std::vector<uint32_t>& moves) {
          order.push_back(node);
          moves = graph.neighbors[node];
        },
        [&](const uint32_t& node) { return graph.estimates[node]; },
        [&](const uint32_t& from, const uint32_t& to) {
          const auto& near = graph.neighbors[from];
          return graph.costs[from][std::find(near.begin(), near.end(), to) - near.begin()];
        },
        [&](const uint32_t& node) { return node == graph.goal; });
    // Parallel moves to one neighbour are priced alike by the find above, so only distinct ones here.
    bool distinct = true;
    for (const auto& near : graph.neighbors) {
      distinct = distinct && std::set<uint32_t>(near.begin(), near.end()).size() == near.size();
    }
    if (distinct) {
      EXPECT_EQ(functions.findPath(0), expectedWay) << "trial " << trial;
      EXPECT_EQ(order, expectedOrder) << "trial " << trial;
    }
    std::vector<uint32_t> byPlaceOrder;
    __KVRAStar<uint32_t, __KVRAStarStampedRecords<uint32_t>, ByPlace> byPlace(ByPlace{&graph, &byPlaceOrder});
    EXPECT_EQ(byPlace.findPath(0), expectedWay) << "trial " << trial;
    EXPECT_EQ(byPlaceOrder, expectedOrder) << "trial " << trial;
    keptOrder.clear();
    kept.callbacks().graph = &graph;
    EXPECT_EQ(kept.findPath(0), expectedWay) << "trial " << trial;
    EXPECT_EQ(keptOrder, expectedOrder) << "trial " << trial;
    reached += expectedWay.empty() ? 0 : 1;
  }
  EXPECT_GT(reached, 100u);
}

}  // namespace
