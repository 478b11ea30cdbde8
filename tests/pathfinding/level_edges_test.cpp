#include "pathfinding/level_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using LevelNode = std::shared_ptr<__KVRInternalGraphNode>;

LevelNode levelNode(double x, double y) {
  return std::make_shared<__KVRInternalGraphNode>(__KVRInternalPosition({x, y}, 0, 4, 9),
                                                  KVR::kPathfindingClassRegular);
}

// The order by the rule: every edge's distance to its closest point, stably sorted.
__KVRLevelEdges::Order orderByTheRule(const std::vector<GraphEdge>& edges, const __KVRPoint& position) {
  __KVRLevelEdges::Order order;
  for (size_t index = 0; index < edges.size(); ++index) {
    const __KVRLine line{edges[index].firstNode->_position._point, edges[index].secondNode->_position._point};
    order.emplace_back(KVR::planarDistance(position, KVR::closestPointOnLine(line, position)), index);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return order;
}

// Edges in their table's order (by identifiers, as a set gives them).
std::vector<GraphEdge> ordered(const std::vector<GraphEdge>& edges) {
  const std::set<GraphEdge> unique(edges.begin(), edges.end());
  return std::vector<GraphEdge>(unique.begin(), unique.end());
}

// A street lattice of size x size blocks from the origin: many equal distances from lattice points and
// mid-points, edges on the lines between cells.
std::vector<GraphEdge> latticeEdges(int size) {
  std::vector<GraphEdge> edges;
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      edges.emplace_back(levelNode(i, j), levelNode(i + 1, j));
      edges.emplace_back(levelNode(i, j), levelNode(i, j + 1));
    }
  }
  return edges;
}

// A street lattice, long edges whose boxes reach near points far from the edges themselves, and short
// random edges far from the origin, where the rounding of a closest point is largest.
std::vector<GraphEdge> testEdges() {
  std::vector<GraphEdge> edges = latticeEdges(6);
  edges.emplace_back(levelNode(-20, -20), levelNode(30, 30.5));
  edges.emplace_back(levelNode(-20, 30), levelNode(30, -20));
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(4.0e5, 4.0e5 + 40.0);
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  for (int k = 0; k < 150; ++k) {
    const double x = coordinate(random), y = coordinate(random);
    edges.emplace_back(levelNode(x, y), levelNode(x + step(random), y + step(random)));
  }
  return ordered(edges);
}

// Rooms along corridors as a level has them: short edges in small clusters, spread over a floor many
// times their length, and a few corridor edges across it, so that the nearest lie a few cells apart.
std::vector<GraphEdge> floorEdges() {
  std::vector<GraphEdge> edges;
  std::mt19937 random(13);
  std::uniform_real_distribution<double> place(0.0, 120.0), step(-1.5, 1.5);
  for (int room = 0; room < 60; ++room) {
    const double x = place(random), y = place(random) / 3.0;
    for (int k = 0; k < 4; ++k) edges.emplace_back(levelNode(x, y), levelNode(x + step(random), y + step(random)));
  }
  edges.emplace_back(levelNode(0.0, 10.0), levelNode(120.0, 10.0));
  edges.emplace_back(levelNode(0.0, 30.0), levelNode(120.0, 30.0));
  edges.emplace_back(levelNode(60.0, 0.0), levelNode(60.0, 40.0));
  return ordered(edges);
}

// The nearest edges, which skip edges whose box lies too far, are the first of the full order to the bit,
// for every count, at points with ties (lattice corners and mid-points), near and far from the edges,
// inside the edges' extent and beyond each of its sides.
TEST(LevelEdges, NearestAreTheFirstOfTheOrderByTheRule) {
  struct Case {
    const char* name;
    std::vector<GraphEdge> edges;
    std::vector<__KVRPoint> positions;
    std::uniform_real_distribution<double> near, far;
  };
  const Case cases[] = {
      {"mixed",
       testEdges(),
       {{0.0, 0.0}, {3.0, 3.0}, {2.5, 2.5}, {2.5, 3.0}, {-7.0, 2.0}, {80.0, -3.0}},
       std::uniform_real_distribution<double>(-2.0, 8.0),
       std::uniform_real_distribution<double>(4.0e5 - 5.0, 4.0e5 + 45.0)},
      {"floor",
       floorEdges(),
       {{60.0, 10.0}, {0.0, 0.0}, {-30.0, 20.0}, {150.0, 45.0}, {60.0, -25.0}, {61.0, 80.0}},
       std::uniform_real_distribution<double>(-5.0, 125.0),
       std::uniform_real_distribution<double>(-300.0, 400.0)},
      {"lattice",
       ordered(latticeEdges(12)),
       {{6.0, 6.0}, {6.5, 6.5}, {0.0, 12.0}, {12.5, 5.5}, {-0.5, -0.5}, {6.0, 40.0}},
       std::uniform_real_distribution<double>(-1.0, 13.0),
       std::uniform_real_distribution<double>(-30.0, 40.0)},
  };
  std::mt19937 random(12);
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    const __KVRLevelEdges table(c.edges);
    for (int k = 0; k < 40; ++k) {
      c.positions.push_back({c.near(random), c.near(random)});
      c.positions.push_back({c.far(random), c.far(random)});
      c.positions.push_back({std::round(c.near(random) * 2.0) / 2.0, std::round(c.near(random) * 2.0) / 2.0});
    }
    for (const __KVRPoint& position : c.positions) {
      const __KVRLevelEdges::Order expected = orderByTheRule(c.edges, position);
      ASSERT_EQ(table.order(position), expected);
      for (const size_t count : {size_t{1}, size_t{2}, size_t{10}, size_t{37}, c.edges.size()}) {
        SCOPED_TRACE(testing::Message() << "at " << position.x << ", " << position.y << ", " << count << " nearest");
        ASSERT_EQ(table.nearest(position, count),
                  __KVRLevelEdges::Order(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(count)));
      }
    }
  }
}

// A level's table with a search's edges beside it reads as the table of all of them: the same edges and
// segments at every index, and the same order, also when an added edge is one the level already holds
// and when added edges fall before the first, between and after the last of the level's; on a level
// spread wide and on a floor of rooms, where the nearest are looked for near the point.
TEST(LevelEdges, AddedEdgesBesideTheLevelReadAsOneTable) {
  for (const std::vector<GraphEdge>& level : {testEdges(), floorEdges()}) {
    const __KVRLevelEdges base(level);
    std::vector<GraphEdge> extra;
    for (int k = 0; k < 12; ++k) extra.emplace_back(levelNode(0.5 * k, 7.0), levelNode(0.5 * k + 0.25, 7.5));
    struct Case {
      const char* name;
      std::vector<GraphEdge> added;
    };
    const Case cases[] = {
        {"none", {}},
        {"one", {extra[0]}},
        {"several", ordered(extra)},
        {"one the level holds", ordered({extra[3], level[5], extra[7]})},
        {"the level's first and last", ordered({level.front(), level.back(), extra[1]})},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<GraphEdge> all;
      std::set_union(level.begin(), level.end(), c.added.begin(), c.added.end(), std::back_inserter(all));
      const __KVRLevelEdges joined(base, c.added);
      const __KVRLevelEdges whole(all);
      ASSERT_EQ(joined.size(), all.size());
      for (size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(joined.edge(index).firstId, all[index].firstId) << index;
        EXPECT_EQ(joined.edge(index).secondId, all[index].secondId) << index;
        EXPECT_EQ(joined.edge(index).firstNode, all[index].firstNode) << index;
        EXPECT_EQ(joined.line(index).start, whole.line(index).start) << index;
        EXPECT_EQ(joined.line(index).end, whole.line(index).end) << index;
      }
      for (const __KVRPoint& position : {__KVRPoint{2.0, 7.2}, __KVRPoint{4.0e5, 4.0e5}, __KVRPoint{-1.0, -1.0},
                                         __KVRPoint{60.0, 12.0}, __KVRPoint{3.0, 7.0}}) {
        EXPECT_EQ(joined.order(position), whole.order(position));
        for (const size_t count : {size_t{1}, size_t{5}, size_t{20}}) {
          EXPECT_EQ(joined.nearest(position, count), whole.nearest(position, count)) << count;
        }
      }
    }
  }
}

}  // namespace
