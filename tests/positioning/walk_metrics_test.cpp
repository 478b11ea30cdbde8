// The positioning bench's measures: quantiles, the truth interpolated at a location's time, which
// locations are judged for error, level and building, and when a run counts as locked.
#include "walk_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using KVR::test::EstimatedFix;
using KVR::test::FixType;
using KVR::test::quantile;
using KVR::test::SampleWalk;
using KVR::test::scoreWalk;
using KVR::test::TruthRecord;

constexpr int kMetricsUnset = -999999;
constexpr double kCompassEast = 1.5707963267948966;
const __KVRTime::TimePoint kStart = __KVRTime::fromMicroseconds(1700000000000000);
const SampleWalk::Bridge kBridge{1, 2, 2, 1, 108, 20, 30};

__KVRTime::TimePoint at(double seconds) { return kStart + __KVRTime::Duration(std::llround(seconds * 1e6)); }

// 1 m/s east along y = 0 for 30 s: outdoors until x = 2, building 1 level 0 until 10 s, a ride at
// x = 10 from 10 to 14 s to level 2 (reached at 12 s), level 2 to x = 20 (24 s), the bridge beyond.
std::vector<TruthRecord> truth() {
  std::vector<TruthRecord> record;
  for (int i = 0; i <= 1500; ++i) {
    const double t = i * 0.02;
    TruthRecord r{};
    r.time = at(t);
    r.inPortal = t >= 10 && t < 14;
    r.x = t < 10 ? t : t < 14 ? 10 : t - 4;
    r.y = 0;
    r.speed = r.inPortal ? 0 : 1;
    r.heading = 0;
    const bool onBridge = r.x > 20;
    r.building = r.x < 2 || onBridge ? kMetricsUnset : 1;
    r.level = r.building == kMetricsUnset ? kMetricsUnset : t < 12 ? 0 : 2;
    r.isOnBridge = onBridge;
    record.push_back(r);
  }
  return record;
}

EstimatedFix fix(double time, double x, int building, int level, FixType type = FixType::Indoor,
                 double compass = kCompassEast) {
  return {at(time), x, 0.5, building, level, type, true, compass};
}

TEST(WalkMetrics, QuantilesInterpolateBetweenRanks) {
  const std::vector<double> values = {4, 1, 3, 2, 5};
  const std::pair<double, double> cases[] = {{0, 1}, {0.5, 3}, {0.75, 4}, {0.95, 4.8}, {1, 5}};
  for (const auto& [p, expected] : cases) EXPECT_NEAR(quantile(values, p), expected, 1e-12) << p;
  EXPECT_EQ(quantile({}, 0.5), -1);
}

TEST(WalkMetrics, ScoresEveryLocationTheUserSeesByTheRules) {
  const std::vector<TruthRecord> record = truth();
  const TruthRecord middle = KVR::test::truthAt(record, at(5.01));
  EXPECT_NEAR(middle.x, 5.01, 1e-9);
  std::vector<EstimatedFix> fixes = {
      {at(1), -1, 0, kMetricsUnset, kMetricsUnset, FixType::Outdoor, true, -999999},  // outdoor: not scored
      fix(1.5, 1.5, 1, 0),                       // typed indoor while outside: scored, and kept apart
      fix(1.8, 1.8, 1, 0, FixType::Transition),  // transition outside: scored, building not judged
      fix(3, 3, 1, 0),                           // the first seconds indoors count too
      fix(9, 9, 1, 0),                           // 0.5 m off
      fix(11, 10, 1, 0),                         // in the ride: a portal error
      fix(13, 10, 1, 0),                         // in the ride, still the level left: level not judged
      fix(15, 11, 1, 1),                         // on level 2 in truth: level wrong
      fix(16, 12, 1, 2, FixType::Transition),    // a transition inside: judged as any other
      fix(25, 21, 2, 1),                         // on the bridge: the far side's level counts
      fix(26, 22, 1, 0),                         // on the bridge, neither side's level: wrong
  };
  fixes[7].isActive = false;  // a faded location is shown too: judged as an active one
  const auto score = scoreWalk(record, fixes, kBridge);
  EXPECT_NEAR(score.firstIndoorFixDelay, -0.5, 1e-9) << "indoors before the door";
  ASSERT_EQ(score.errors.size(), 8u);  // 1.5, 1.8, 3, 9, 15, 16, 25, 26
  for (double error : score.errors) EXPECT_NEAR(error, 0.5, 1e-9);
  EXPECT_EQ(score.insideErrors.size(), 6u);
  ASSERT_EQ(score.outsideErrors.size(), 1u);
  EXPECT_NEAR(score.outsideErrors[0], 0.5, 1e-9);
  EXPECT_EQ(score.portalErrors.size(), 2u);
  EXPECT_EQ(score.judgedLevels, 6);     // 3, 9, 15, 16, 25, 26: inside and out of the ride
  EXPECT_EQ(score.rightLevels, 4);      // not 15 and 26
  EXPECT_EQ(score.judgedBuildings, 9);  // all but the transition outside
  EXPECT_EQ(score.rightBuildings, 7);   // not 1.5 (outside) and 26
  ASSERT_EQ(score.levelChangeLatencies.size(), 1u);
  EXPECT_NEAR(score.levelChangeLatencies[0], 2.0, 1e-9) << "reported by the transition at 16 s";
  ASSERT_FALSE(score.headingErrors.empty());
  EXPECT_NEAR(score.headingErrors[0], 0.0, 1e-9);  // compass east is the truth's heading
  EXPECT_FALSE(score.isLocked());
}

// The raw engine's positions are judged as the locations the manager calculated then: by the type of
// the last one, whatever the truth; rides and positions without coordinates are left out.
TEST(WalkMetrics, JudgesRawPositionsAsTheLocationsOfTheirTime) {
  const auto raw = [](double time, double x, FixType type) {
    EstimatedFix position = fix(time, x, 1, 0, type, -999999);
    position.isRaw = true;
    return position;
  };
  std::vector<EstimatedFix> positions = {raw(1, -1, FixType::Outdoor),     raw(1.5, 1.5, FixType::Indoor),
                                         raw(5, 5, FixType::Indoor),       raw(11, 10, FixType::Indoor),
                                         raw(16, 12, FixType::Transition), raw(17, -999999, FixType::Indoor)};
  positions.back().y = -999999;
  const auto score = scoreWalk(truth(), {}, kBridge, positions);
  ASSERT_EQ(score.rawErrors.size(), 3u);  // 1.5 (outside, typed indoor), 5 and 16
  for (double error : score.rawErrors) EXPECT_NEAR(error, 0.5, 1e-9);
}

// Locations every 0.5 s while walking (2-9.5 s, then 14.5-30 s after the ride), heading east unless a
// stretch turns it west. A run is locked past 10 s of walking with the heading more than 90° off; a
// right heading ends the stretch, the ride's pause neither ends it nor adds to it.
struct WrongHeading {
  const char* name;
  std::vector<std::pair<double, double>> westward;  // from, to (s)
  double longest;                                   // s
  bool isLocked;
};

TEST(WalkMetrics, ALockedRunIsMoreThanTenSecondsOfWalkingTheWrongWay) {
  const WrongHeading cases[] = {
      {"short", {{3, 9}}, 6, false},
      {"across the ride", {{3, 9.5}, {14.5, 20}}, 12, true},
      {"ended by a right heading", {{3, 9.5}, {15, 21.5}}, 6.5, false},
      {"long", {{14.5, 25.5}}, 11, true},
      {"just under", {{14.5, 24.5}}, 10, false},
  };
  const std::vector<TruthRecord> record = truth();
  for (const WrongHeading& c : cases) {
    std::vector<EstimatedFix> fixes;
    for (double t = 2; t <= 30; t += 0.5) {
      if (t >= 10 && t <= 14) continue;
      const bool west = std::any_of(c.westward.begin(), c.westward.end(),
                                    [&](const auto& span) { return t >= span.first && t <= span.second; });
      fixes.push_back(
          fix(t, t < 10 ? t : t - 4, 1, t < 10 ? 0 : 2, FixType::Indoor, west ? -kCompassEast : kCompassEast));
    }
    const auto score = scoreWalk(record, fixes, kBridge);
    EXPECT_NEAR(score.longestWrongHeading, c.longest, 1e-6) << c.name;
    EXPECT_EQ(score.isLocked(), c.isLocked) << c.name;
  }
}

}  // namespace
