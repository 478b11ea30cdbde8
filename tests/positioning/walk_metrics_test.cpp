// The positioning bench's measures: quantiles, the truth interpolated at a location's time, and which
// locations are judged for error, level and building.
#include "walk_metrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KVR::test::EstimatedFix;
using KVR::test::quantile;
using KVR::test::SampleWalk;
using KVR::test::scoreWalk;
using KVR::test::TruthRecord;

constexpr int kUnset = -999999;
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
    r.building = r.x < 2 || onBridge ? kUnset : 1;
    r.level = r.building == kUnset ? kUnset : t < 12 ? 0 : 2;
    r.isOnBridge = onBridge;
    record.push_back(r);
  }
  return record;
}

EstimatedFix fix(double time, double x, int building, int level, double compass = 1.5707963267948966) {
  return {at(time), x, 0.5, building, level, true, true, compass};
}

TEST(WalkMetrics, QuantilesInterpolateBetweenRanks) {
  const std::vector<double> values = {4, 1, 3, 2, 5};
  const std::pair<double, double> cases[] = {{0, 1}, {0.5, 3}, {0.75, 4}, {0.95, 4.8}, {1, 5}};
  for (const auto& [p, expected] : cases) EXPECT_NEAR(quantile(values, p), expected, 1e-12) << p;
  EXPECT_EQ(quantile({}, 0.5), -1);
}

TEST(WalkMetrics, JudgesErrorsLevelsAndBuildingsByTheRules) {
  const std::vector<TruthRecord> record = truth();
  const TruthRecord middle = KVR::test::truthAt(record, at(5.01));
  EXPECT_NEAR(middle.x, 5.01, 1e-9);
  std::vector<EstimatedFix> fixes = {
      {at(1), -1, 0, kUnset, kUnset, false, true, -999999},  // outdoor: not judged
      fix(3, 3, 1, 0),                                        // first indoor location: settling
      fix(9, 9, 1, 0),                                        // 0.5 m off
      fix(11, 10, 1, 0),                                      // in the ride: a portal error
      fix(15, 11, 1, 1),                                      // on level 2 in truth: level wrong
      fix(16, 11, 1, 2),                                      // right, arrival on level 2 at 14 s reported
      fix(25, 21, 2, 1),                                      // on the bridge: the far side's level counts
      fix(26, 22, 1, 0),                                      // on the bridge, neither side's level: wrong
  };
  fixes[4].isActive = false;  // a faded location is judged for its level, not for its error
  const auto score = scoreWalk(record, fixes, kBridge);
  EXPECT_NEAR(score.firstIndoorFixDelay, 1.0, 1e-9);
  ASSERT_EQ(score.errors.size(), 4u);
  EXPECT_NEAR(score.errors[0], 0.5, 1e-9);
  EXPECT_EQ(score.insideErrors, score.errors);  // every judged one here has the walker inside
  ASSERT_EQ(score.portalErrors.size(), 1u);
  EXPECT_EQ(score.judgedLevels, 7);
  EXPECT_EQ(score.rightLevels, 5);  // 3, 9, 11 (level 0 before 12 s), 16 and 25; not 15 and 26
  EXPECT_EQ(score.judgedBuildings, 7);
  EXPECT_EQ(score.rightBuildings, 6);
  ASSERT_EQ(score.levelChangeLatencies.size(), 1u);
  EXPECT_NEAR(score.levelChangeLatencies[0], 2.0, 1e-9);
  ASSERT_FALSE(score.headingErrors.empty());
  EXPECT_NEAR(score.headingErrors[0], 0.0, 1e-9);  // compass east is the truth's heading
  // Raw locations: outdoors, in the ride and without coordinates are left out.
  const auto raw = KVR::test::errorsInside(record, {fix(1, -1, kUnset, kUnset), fix(5, 5, 1, 0), fix(11, 10, 1, 0),
                                                    fix(16, 12, 1, 2), {at(17), -999999, -999999, 1, kUnset, true,
                                                                        true, -999999}});
  ASSERT_EQ(raw.size(), 2u);
  EXPECT_NEAR(raw[0], 0.5, 1e-9);
}

}  // namespace
