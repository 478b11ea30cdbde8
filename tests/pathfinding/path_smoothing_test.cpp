#include "pathfinding/path_smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "graph_model/obstacle.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using Points = std::vector<__KVRPoint>;
using Nodes = std::vector<__KVRInternalPathNode>;
using Section = std::shared_ptr<__KVRConfigurationSection>;

constexpr int kBuilding = 9;
constexpr int kLevel = 0;
constexpr int kSmoothedSite = 4;

std::string show(const Points& points) {
  std::string text;
  for (const auto& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return text;
}

std::shared_ptr<__KVRBspTree> rectangle(double x0, double y0, double x1, double y1) {
  return std::make_shared<__KVRBspTree>(
      __KVRMultiPolygon({__KVRPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {})}));
}

__KVRTypedBspTree walls(const std::vector<std::shared_ptr<__KVRBspTree>>& trees) {
  __KVRTypedBspTree typed;
  for (size_t k = 0; k < trees.size(); ++k) typed.setTree("wall" + std::to_string(k), trees[k]);
  return typed;
}

Section section(const std::vector<std::pair<std::string, double>>& floats = {},
                const std::vector<std::pair<std::string, int>>& integers = {}) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  for (const auto& [name, value] : floats) EXPECT_TRUE(configuration->_pathManager->setFloat(name, value, false));
  for (const auto& [name, value] : integers) EXPECT_TRUE(configuration->_pathManager->setInteger(name, value, false));
  return configuration->_pathManager;
}

// No segment of the line reaches into an obstacle (its ends lie in free space).
bool staysFree(const Points& line, const __KVRTypedBspTree& trees) {
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    if (KVR::anyBspTreeIntersectsSegment(trees, {line[k], line[k + 1]})) return false;
  }
  return true;
}

double lengthOf(const Points& line) {
  double total = 0.0;
  for (size_t k = 0; k + 1 < line.size(); ++k)
    total += std::hypot(line[k + 1].x - line[k].x, line[k + 1].y - line[k].y);
  return total;
}

double distanceFrom(const Points& line, const __KVRPoint& point) {
  double nearest = 1e9;
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const double dx = line[k + 1].x - line[k].x;
    const double dy = line[k + 1].y - line[k].y;
    const double t =
        std::clamp(((point.x - line[k].x) * dx + (point.y - line[k].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(line[k].x + t * dx - point.x, line[k].y + t * dy - point.y));
  }
  return nearest;
}

// --- performOperation ------------------------------------------------------------------------------

__KVRInternalPathNode node(double x, double y, bool portal = false, int level = kLevel) {
  __KVRInternalPathNode result;
  result._position = __KVRInternalPosition({x, y}, level, kSmoothedSite, kBuilding);
  if (portal) {
    result._portalInfo._groupId = __KVRUuid::generate();
    result._portalInfo._name = "lift";
  }
  return result;
}

// Records the runs it is given and answers their ends around one point halfway between them.
std::vector<Points> g_runsSeen;
Points recordRun(const Points& points, const __KVRTypedBspTree& /*trees*/, const Section& /*configuration*/) {
  g_runsSeen.push_back(points);
  const __KVRPoint first = points.front();
  const __KVRPoint last = points.back();
  return {first, {(first.x + last.x) / 2, (first.y + last.y) / 2}, last};
}
Points endsOnly(const Points& points, const __KVRTypedBspTree&, const Section&) {
  return {points.front(), points.back()};
}

struct RunCase {
  const char* name;
  Nodes chain;
  std::vector<Points> runs;  // what the operation is handed
  Points result;             // positions of the result
};

class PerformOperationTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(PerformOperationTest, CutsTheChainAtPortalsAndKeepsEveryRunsEnds) {
  const RunCase& c = GetParam();
  KVR::TypedBspTable obstacles;
  obstacles[kBuilding][kLevel] = std::make_shared<__KVRTypedBspTree>();
  obstacles[kBuilding][1] = std::make_shared<__KVRTypedBspTree>();
  const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations{
      {kBuilding, std::make_shared<__KVRConfiguration>(true)}};
  g_runsSeen.clear();

  const Nodes result = KVR::performOperation(recordRun, c.chain, obstacles, configurations);

  EXPECT_EQ(g_runsSeen.size(), c.runs.size());
  for (size_t k = 0; k < std::min(g_runsSeen.size(), c.runs.size()); ++k) {
    EXPECT_EQ(g_runsSeen[k], c.runs[k]) << "run " << k << ": " << show(g_runsSeen[k]);
  }
  Points positions;
  for (const auto& n : result) positions.push_back(n._position._point);
  EXPECT_EQ(positions, c.result) << show(positions);
  // Every input node that survives keeps its level and portal description; new nodes copy the run start's
  // identifiers and carry no portal.
  for (size_t k = 0; k < result.size(); ++k) {
    const __KVRInternalPathNode& n = result[k];
    const auto original = std::find_if(c.chain.begin(), c.chain.end(), [&](const __KVRInternalPathNode& o) {
      return o._position._point == n._position._point;
    });
    if (original != c.chain.end()) {
      EXPECT_EQ(n._portalInfo, original->_portalInfo);
      EXPECT_EQ(n._position, original->_position);
    } else {
      EXPECT_EQ(n._portalInfo, __KVRTransitionInfo());
      EXPECT_EQ(n._position._siteId, kSmoothedSite);
      EXPECT_EQ(n._position._buildingId, kBuilding);
      EXPECT_EQ(n._position._levelIndex, result[k - 1]._position._levelIndex);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, PerformOperationTest,
    ::testing::Values(RunCase{"Empty", {}, {}, {}},
                      RunCase{"TwoNodesUnchanged", {node(0, 0), node(4, 0)}, {}, {{0, 0}, {4, 0}}},
                      RunCase{"NoPortalIsOneRun",
                              {node(0, 0), node(2, 1), node(4, 0), node(6, 1)},
                              {{{0, 0}, {2, 1}, {4, 0}, {6, 1}}},
                              {{0, 0}, {3, 0.5}, {6, 1}}},
                      // A B X | Y C D: each side of the lift is a run of its own, on its own level.
                      RunCase{"PortalPairSplitsTheRuns",
                              {node(0, 0), node(2, 0), node(4, 0, true), node(4, 0.5, true, 1), node(6, 2, false, 1),
                               node(8, 0, false, 1)},
                              {{{0, 0}, {2, 0}, {4, 0}}, {{4, 0.5}, {6, 2}, {8, 0}}},
                              {{0, 0}, {2, 0}, {4, 0}, {4, 0.5}, {6, 0.25}, {8, 0}}},
                      // A portal that opens the run does not close it; a short run between portals stays as it is.
                      RunCase{"PortalOpeningARunAndAShortRun",
                              {node(0, 0, true), node(1, 1), node(2, 0, true), node(3, 0, true), node(5, 5)},
                              {{{0, 0}, {1, 1}, {2, 0}}},
                              {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 5}}}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return param.param.name; });

TEST(PerformOperation, LevelWithoutObstacleTreeLeavesTheRunWithAWarning) {
  KVR::test::LogCapture log;
  const Nodes chain{node(0, 0), node(2, 1), node(4, 0)};
  KVR::TypedBspTable obstacles;
  obstacles[kBuilding][1] = std::make_shared<__KVRTypedBspTree>();
  obstacles[kBuilding][kLevel] = nullptr;
  for (const auto& table : {KVR::TypedBspTable(), obstacles}) {
    const Nodes result = KVR::performOperation(endsOnly, chain, table, {});
    ASSERT_EQ(result.size(), chain.size());
    EXPECT_EQ(result[1]._position, chain[1]._position);
  }
  EXPECT_EQ(log.count(KVR::LogLevel::Warning, "BSP tree for building 9, level 0 could not be found"), 2u);
}

TEST(PerformOperation, OperationAnsweringTwoPointsLeavesTheRunsEnds) {
  KVR::TypedBspTable obstacles;
  obstacles[kBuilding][kLevel] = std::make_shared<__KVRTypedBspTree>();
  // No configuration for the building: the default section stands in (logged).
  KVR::test::LogCapture log;
  const Nodes result =
      KVR::performOperation(endsOnly, Nodes{node(0, 0), node(2, 1), node(3, 3), node(4, 0)}, obstacles, {});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[1]._position._point, (__KVRPoint{4, 0}));
}

// --- the point operations -------------------------------------------------------------------------

TEST(PathSmoothing, CollinearAndObstacleFreeRunsCollapseToTheirEnds) {
  const Section defaults = section();
  const __KVRTypedBspTree none;
  const __KVRTypedBspTree farAway = walls({rectangle(100, 100, 110, 110)});
  const std::vector<Points> runs{
      {{0, 0}, {1, 0}, {2, 0}, {5, 0}},
      {{0, 0}, {1, 1}, {2, 2}},
      {{0, 0}, {2, 3}, {4, 0}, {6, 3}, {8, 0}, {10, 3}},  // zigzag
      {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}},       // three corners
  };
  for (const auto& run : runs) {
    const Points ends{run.front(), run.back()};
    for (const __KVRTypedBspTree* trees : {&none, &farAway}) {
      EXPECT_EQ(KVR::smoothPath(run, *trees, defaults), ends) << show(run);
      EXPECT_EQ(KVR::shortcutPath(run, *trees, defaults), ends) << show(run);
    }
  }
  EXPECT_EQ(KVR::simplifyPath(runs[0], none, defaults), (Points{{0, 0}, {5, 0}}));
  EXPECT_EQ(KVR::simplifyPath(runs[1], none, defaults), (Points{{0, 0}, {2, 2}}));
}

// East 10 m, then north 10 m; the chord from start to end runs along y = x.
const Points kLRun{{0, 0}, {10, 0}, {10, 10}};

struct ClearanceCase {
  const char* name;
  Points run;
  std::vector<std::shared_ptr<__KVRBspTree>> walls;
  double gradualStart;
  Points shortcut;
};

class ShortcutClearanceTest : public ::testing::TestWithParam<ClearanceCase> {};

TEST_P(ShortcutClearanceTest, KeepsTheCornerOnlyWhereTheShiftedChordMeetsAWall) {
  const ClearanceCase& c = GetParam();
  const Section configuration = section({{"obstacleAvoidanceOffsetGradualStartDistance", c.gradualStart}});
  EXPECT_EQ(KVR::shortcutPath(c.run, walls(c.walls), configuration), c.shortcut);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, ShortcutClearanceTest,
    ::testing::Values(
        // A wall 0.7 m inside the turn from the chord: the chord is free, the chord shifted by 1.5 m is not.
        ClearanceCase{"InnerWallWithinClearance", kLRun, {rectangle(0, 5, 4, 10)}, 5.0, kLRun},
        ClearanceCase{"InnerWallBeyondClearance", kLRun, {rectangle(0, 8, 1, 10)}, 5.0, {{0, 0}, {10, 10}}},
        // A wall on the outer side never holds a corner whose chord is free.
        ClearanceCase{"OuterWall", kLRun, {rectangle(10.5, -5, 12, 0)}, 5.0, {{0, 0}, {10, 10}}},
        ClearanceCase{"ChordThroughWall", kLRun, {rectangle(4, 4, 6, 6)}, 5.0, kLRun},
        // After 2 m of a 5 m gradual start the clearance is 0.6 m: a wall about 1 m from the chord passes;
        // with a 1 m gradual start the full 1.5 m holds the corner.
        ClearanceCase{"NearTheStartTheClearanceIsSmaller",
                      {{0, 0}, {2, 0}, {2, 10}},
                      {rectangle(-3, 5.2, 0, 6)},
                      5.0,
                      {{0, 0}, {2, 10}}},
        ClearanceCase{"ShortGradualStart",
                      {{0, 0}, {2, 0}, {2, 10}},
                      {rectangle(-3, 5.2, 0, 6)},
                      1.0,
                      {{0, 0}, {2, 0}, {2, 10}}}),
    [](const ::testing::TestParamInfo<ClearanceCase>& param) { return param.param.name; });

TEST(PathSmoothing, RoundsAroundAWallStayFreeAndKeepTheEnds) {
  // A wall fills the inside of the L up to 0.7 m from the chord; a corridor run passes it on the outside.
  const __KVRTypedBspTree trees = walls({rectangle(0, 5, 4, 10), rectangle(-20, -20, -10, -10)});
  const Points run{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
  for (int rounds : {0, 1, 5}) {
    const Points smoothed = KVR::smoothPath(run, trees, section({}, {{"pathSmoothingIterationCount", rounds}}));
    ASSERT_GE(smoothed.size(), 3u) << rounds;
    EXPECT_EQ(smoothed.front(), run.front());
    EXPECT_EQ(smoothed.back(), run.back());
    EXPECT_TRUE(staysFree(smoothed, trees)) << show(smoothed);
  }
  // No rounds: one shortcut pass.
  EXPECT_EQ(KVR::smoothPath(run, trees, section({}, {{"pathSmoothingIterationCount", 0}})),
            KVR::shortcutPath(run, trees, section()));
  // The rounds cut the corner, but bend around the wall's corner (4, 5), which the chord passes at 0.7 m.
  const Points smoothed = KVR::smoothPath(run, trees, section());
  EXPECT_LT(lengthOf(smoothed), lengthOf(run));
  EXPECT_GT(distanceFrom(smoothed, {4, 5}), 1.0) << show(smoothed);
}

struct SimplifyCase {
  const char* name;
  Points points;
  double epsilon;
  Points expected;
};

class SimplifyPathTest : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyPathTest, KeepsThePointsFartherThanEpsilon) {
  const SimplifyCase& c = GetParam();
  const Points result =
      KVR::simplifyPath(c.points, __KVRTypedBspTree(), section({{"directionalNodesSimplificationEpsilon", c.epsilon}}));
  EXPECT_EQ(result, c.expected) << show(result);
}

const Points kZigzag{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};

INSTANTIATE_TEST_SUITE_P(
    Lines, SimplifyPathTest,
    ::testing::Values(
        SimplifyCase{"TwoPoints", {{0, 0}, {3, 3}}, 1.5, {{0, 0}, {3, 3}}},
        SimplifyCase{"ExactlyEpsilon", {{0, 0}, {5, 1.5}, {10, 0}}, 1.5, {{0, 0}, {10, 0}}},
        SimplifyCase{"AboveEpsilon", {{0, 0}, {5, 1.5000001}, {10, 0}}, 1.5, {{0, 0}, {5, 1.5000001}, {10, 0}}},
        // Coinciding ends: distances are measured from that point.
        SimplifyCase{"ClosedRunFar", {{0, 0}, {3, 4}, {0, 0}}, 4.9, {{0, 0}, {3, 4}, {0, 0}}},
        SimplifyCase{"ClosedRunNear", {{0, 0}, {3, 4}, {0, 0}}, 5.0, {{0, 0}, {0, 0}}},
        SimplifyCase{"ZigzagKept", kZigzag, 1.0, kZigzag},
        // The first of equal distances is split at; the far half then fits within 1.5 m.
        SimplifyCase{"ZigzagHalfKept", kZigzag, 1.5, {{0, 0}, {1, 2}, {4, 0}}},
        SimplifyCase{"ZigzagFlat", kZigzag, 2.5, {{0, 0}, {4, 0}}},
        // A negative epsilon ends: spans whose inner points lie on the chord are not split.
        SimplifyCase{"NegativeEpsilonCollinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, -1.0, {{0, 0}, {3, 0}}},
        SimplifyCase{"NegativeEpsilonMixed", {{0, 0}, {1, 0}, {2, 0}, {3, 5}}, -1.0, {{0, 0}, {2, 0}, {3, 5}}},
        SimplifyCase{"NegativeEpsilonCoincidingPoints", {{1, 1}, {1, 1}, {1, 1}}, -0.5, {{1, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<SimplifyCase>& param) { return param.param.name; });

// --- the passes on the sample site's floors against a plain reference ---------------------------------

// The passes as the rule states them, step by step, with nothing skipped or reordered: what the
// library's passes must give to the bit.
struct ReferencePasses {
  const __KVRTypedBspTree& trees;
  double offset;
  double gradualStart;
  double threshold;

  double clearance(double travelled) const {
    return travelled < gradualStart ? offset * travelled / gradualStart : offset;
  }

  // Whether the corner at b stays.
  template <typename Touches>
  bool keeps(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& e, double h, Touches touches) const {
    const double turn = (b.x - a.x) * (e.y - b.y) - (b.y - a.y) * (e.x - b.x);
    if (std::fabs(turn) < threshold) return false;
    const bool chord = touches(trees, {a, e});
    if (h <= 0.0 || chord) return chord;
    const double theta = std::atan2(e.x - a.x, e.y - a.y);
    const double sign = turn > 0.0 ? 1.0 : -1.0;
    const __KVRPoint offsetVector{sign * -h * std::cos(theta), sign * h * std::sin(theta)};
    const __KVRPoint shiftedA{a.x + offsetVector.x, a.y + offsetVector.y};
    const __KVRPoint shiftedE{e.x + offsetVector.x, e.y + offsetVector.y};
    if (touches(trees, {shiftedA, shiftedE})) return true;
    if (touches(trees, {a, shiftedA})) return true;
    return touches(trees, {e, shiftedE});
  }

  Points shortcut(Points points) const {
    if (points.size() < 3) return points;
    double travelled = 0.0;
    size_t c = 0;
    while (c + 2 < points.size()) {
      const __KVRPoint a = points[c];
      const __KVRPoint b = points[c + 1];
      const __KVRPoint e = points[c + 2];
      travelled += std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
      if (keeps(a, b, e, clearance(travelled), KVR::segmentCrossesBspTreeBoundary)) {
        ++c;
      } else {
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(c + 1));
      }
    }
    return points;
  }

  Points cutCorners(const Points& q) const {
    Points output;
    double travelled = 0.0;
    for (size_t k = 0; k + 1 < q.size(); ++k) {
      const __KVRPoint m{q[k].x + (q[k + 1].x - q[k].x) * 0.5, q[k].y + (q[k + 1].y - q[k].y) * 0.5};
      travelled += std::sqrt((m.x - q[k].x) * (m.x - q[k].x) + (m.y - q[k].y) * (m.y - q[k].y));
      if (k == 0 || keeps(output.back(), q[k], m, clearance(travelled), KVR::anyBspTreeIntersectsSegment)) {
        output.push_back(q[k]);
      }
      output.push_back(m);
    }
    output.push_back(q.back());
    return output;
  }

  Points smooth(const Points& points, int rounds, int passes) const {
    Points r = shortcut(points);
    for (int round = 0; round < rounds; ++round) {
      if (r.empty()) continue;
      Points current;
      for (size_t k = 0; k + 1 < r.size(); ++k) {
        current.push_back(r[k]);
        current.push_back({r[k].x + (r[k + 1].x - r[k].x) * 0.5, r[k].y + (r[k + 1].y - r[k].y) * 0.5});
      }
      current.push_back(r.back());
      for (int pass = 0; pass < passes; ++pass) current = cutCorners(current);
      r = shortcut(current);
    }
    return r;
  }
};

// The wall trees of every level of the sample site, built from its obstacles as a path finder gets them.
KVR::TypedBspTable sampleSiteTrees() {
  std::ifstream file(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/42/obstacles.json");
  std::stringstream text;
  text << file.rdbuf();
  const KVR::test::ParsedJson document(text.str());
  KVR::SiteObstacles obstacles;
  for (const JsonEntry* member = document.value().firstEntry(); member; member = member->next) {
    if (std::string(member->key) != "features") continue;
    for (const JsonEntry* feature = member->value.firstEntry(); feature; feature = feature->next) {
      const __KVRObstacle obstacle(feature->value);
      const __KVRLocation location = obstacle.getLocation();
      obstacles[location._buildingId][location._levelIndex].push_back(obstacle);
    }
  }
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations;
  for (const auto& building : obstacles) configurations[building.first] = std::make_shared<__KVRConfiguration>(true);
  return KVR::buildBspTrees(KVR::buildObstaclePolygons(obstacles, __KVRGeoPoint(46.522, 6.628), configurations));
}

// Routes as the graph gives them: runs of axis-aligned and diagonal steps of 0.5 to 6 m across a
// building's floor, many of them into walls and along them; some steps return on themselves.
std::vector<Points> randomRuns(std::mt19937& random, const __KVRPoint& low, const __KVRPoint& high, size_t count) {
  std::uniform_real_distribution<double> x(low.x, high.x);
  std::uniform_real_distribution<double> y(low.y, high.y);
  std::uniform_real_distribution<double> step(0.5, 6.0);
  std::uniform_int_distribution<int> direction(0, 7);
  std::uniform_int_distribution<size_t> length(3, 40);
  std::vector<Points> runs;
  for (size_t run = 0; run < count; ++run) {
    Points points{{x(random), y(random)}};
    for (size_t k = length(random); k > 1; --k) {
      const double angle = direction(random) * M_PI / 4.0;
      const double d = step(random);
      const __KVRPoint& last = points.back();
      points.push_back({std::clamp(last.x + d * std::cos(angle), low.x, high.x),
                        std::clamp(last.y + d * std::sin(angle), low.y, high.y)});
    }
    runs.push_back(std::move(points));
  }
  return runs;
}

struct ReferenceCase {
  const char* name;
  double offset;
  double gradualStart;
  double threshold;
  int rounds;
};

class SmoothingOnTheSampleSiteTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(SmoothingOnTheSampleSiteTest, PassesGiveTheReferencesPointsToTheBit) {
  const ReferenceCase& c = GetParam();
  const Section configuration = section({{"obstacleAvoidanceOffsetInMeters", c.offset},
                                         {"obstacleAvoidanceOffsetGradualStartDistance", c.gradualStart},
                                         {"pathSmoothingCrossProductThreshold", c.threshold}},
                                        {{"pathSmoothingIterationCount", c.rounds}});
  const KVR::TypedBspTable table = sampleSiteTrees();
  const std::vector<std::pair<int, std::pair<__KVRPoint, __KVRPoint>>> floors{
      {101, {{-1, -1}, {29, 15}}}, {102, {{39, 0}, {59, 14}}}};
  constexpr size_t kRunsPerLevel = 40;
  std::mt19937 random(20261228);
  size_t levels = 0;
  size_t changed = 0;
  for (const auto& [building, box] : floors) {
    for (const auto& [level, trees] : table.at(building)) {
      ++levels;
      const ReferencePasses reference{*trees, c.offset, c.gradualStart, c.threshold};
      for (const Points& run : randomRuns(random, box.first, box.second, kRunsPerLevel)) {
        const Points smoothed = KVR::smoothPath(run, *trees, configuration);
        ASSERT_EQ(smoothed, reference.smooth(run, c.rounds, 5)) << building << "/" << level << " " << show(run);
        ASSERT_EQ(KVR::shortcutPath(run, *trees, configuration), reference.shortcut(run)) << show(run);
        if (smoothed.size() > 2) ++changed;
      }
    }
  }
  EXPECT_EQ(levels, 5u);
  // Most runs keep corners against the walls: the obstacles took part.
  EXPECT_GT(changed, levels * kRunsPerLevel / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SmoothingOnTheSampleSiteTest,
    ::testing::Values(ReferenceCase{"Defaults", 1.5, 5.0, 0.01, 5},
                      // No clearance: only the chord decides.
                      ReferenceCase{"NoClearance", 0.0, 5.0, 0.01, 5},
                      ReferenceCase{"FullClearanceFromTheStart", 0.8, 0.0, 0.01, 3},
                      ReferenceCase{"WideClearanceFineThreshold", 2.5, 2.0, 1e-3, 6}),
    [](const ::testing::TestParamInfo<ReferenceCase>& param) { return param.param.name; });

}  // namespace
