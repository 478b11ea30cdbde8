#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raw_position_engine_fixture.h"
#include "sensor_streams.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;
using KVR::test::RawPositionEngineFixture;

class LevelEstimationTest : public ::testing::Test, public RawPositionEngineFixture {
 protected:
  // Two beacons at 2 m on level 1 and one at 4 m on level 0, all fresh.
  void feedFavouringLevelOne() {
    feed(1, 0, 0, 1, 2);
    feed(2, 1, 0, 1, 2);
    feed(3, 0, 1, 0, 4);
  }
  void feedAltitude(double altitude) { engine->onAltitudeChanged(__KVRBarometerData(0, clock.now(), altitude, 0)); }
  void nextSecond() {
    clock.advance(std::chrono::seconds(1));
    tick();
  }
};

TEST_F(LevelEstimationTest, FirstUpdateCorrectsOnlyAndSetsTheLevelAtOnce) {
  feedFavouringLevelOne();
  tick();
  const double p1 = (1.0 / 8) / (1.0 / 8 + 1.0 / 4096);
  EXPECT_NEAR(engine->_floatLevel, 100.0 / 101.0 * p1, 1e-9);
  EXPECT_EQ(engine->_currentLevel, 1);
  EXPECT_EQ(engine->_lastLevelUpdateTime, clock.now());
  EXPECT_EQ(chosenMinors().size(), 2u);
}

TEST_F(LevelEstimationTest, CoverageThresholdDecidesWhetherBeaconsCorrect) {
  const struct {
    double distance;
    bool corrects;
  } cases[] = {{24, false}, {23, true}};
  for (const auto& c : cases) {
    makeEngine();
    feed(1, 0, 0, 1, c.distance);
    tick();
    EXPECT_NEAR(engine->_floatLevel, c.corrects ? 100.0 / 101.0 : 0.0, 1e-9) << c.distance;
    EXPECT_EQ(engine->_currentLevel, 1);  // without a correction: the nearest level that has a probability
  }
}

TEST_F(LevelEstimationTest, LevelChangesOnlyPastTheGraceThreshold) {
  feed(1, 0, 0, 0, 2);
  tick();
  ASSERT_EQ(engine->_currentLevel, 0);
  bool passed = false;
  for (int second = 0; second < 30; ++second) {
    feedFavouringLevelOne();
    nextSecond();
    passed = passed || engine->_floatLevel > 0.8;
    EXPECT_EQ(engine->_currentLevel, passed ? 1 : 0) << engine->_floatLevel;
  }
  EXPECT_TRUE(passed);
}

TEST_F(LevelEstimationTest, BarometerChangeIsTheControlOfThePrediction) {
  feedAltitude(100);
  feedFavouringLevelOne();
  tick();
  const double before = engine->_levelFilter._x(0, 0);
  feedAltitude(97);
  feedFavouringLevelOne();
  nextSecond();
  EXPECT_NEAR(engine->_levelFilter._Q(0, 0), 0.4 * 0.4, 1e-12);
  EXPECT_NEAR(engine->_levelFilter._xPrior(0, 0), before - 3, 1e-12);

  // Without an altitude before the previous update: the fixed noise and no control.
  makeEngine();
  feedFavouringLevelOne();
  tick();
  feedAltitude(97);
  feedFavouringLevelOne();
  nextSecond();
  EXPECT_NEAR(engine->_levelFilter._Q(0, 0), 0.5 * 0.5, 1e-12);
}

// After a building change the level entered is carried in: beacons of another level heard first (a
// hall's opening) do not decide it alone, while the barometer still moves it across the change.
TEST_F(LevelEstimationTest, ACarriedLevelHoldsAgainstOtherLevelsBeaconsAndFollowsTheBarometer) {
  const struct {
    const char* name;
    int carried;
    double altitudeAfter;
    int expected;
  } cases[] = {
      {"plain reset: the beacons alone", KVR::kUnsetInteger, 100, 0},
      {"carried level, steady altitude", 1, 100, 1},
      {"carried level, one level down", 1, 97, 0},
  };
  for (const auto& c : cases) {
    makeEngine();
    feedAltitude(100);
    sync();
    if (c.carried == KVR::kUnsetInteger) {
      engine->reset();
    } else {
      engine->resetCarryingLevel(c.carried);
    }
    feedAltitude(c.altitudeAfter);
    for (int second = 0; second < 5; ++second) {
      feed(1, 0, 0, 0, 2);  // level 0, near
      feed(2, 1, 0, 0, 2);
      feed(3, 0, 1, 1, 4);  // level 1, farther
      nextSecond();
    }
    EXPECT_EQ(engine->_currentLevel, c.expected) << c.name;
  }
}

TEST_F(LevelEstimationTest, BeaconAtZeroDistanceLeavesTheLevelAlone) {
  feed(1, 0, 0, 1, 0);
  tick();
  EXPECT_EQ(engine->_currentLevel, KVR::kUnsetInteger);
  EXPECT_FALSE(last().isValid());
}

// Two flights of stairs of 3 m each; one beacon per level, nearer the closer the user's height is.
TEST_F(LevelEstimationTest, SyntheticClimbOverTwoLevels) {
  KVR::test::SyntheticWalk walk(0, 0, 0);
  walk.stand(5).climbStairs(5, 0, 3).stand(5).climbStairs(10, 0, 3).stand(10);
  KVR::test::SensorStreamOptions options;
  options.start = clock.now();
  const KVR::test::SensorStreams streams = KVR::test::makeSensorStreams(walk, options);
  const auto end = streams.barometer.back().getTimestamp();

  std::vector<int> levels;
  size_t next = 0;
  for (auto time = options.start; time <= end; time += std::chrono::seconds(1)) {
    clock.set(time);
    while (next < streams.barometer.size() && streams.barometer[next].getTimestamp() <= time) {
      engine->onAltitudeChanged(streams.barometer[next++]);
    }
    const double height = streams.truth[std::min(streams.truth.size() - 1, 2 * next)].height;
    for (int level = 0; level < 3; ++level)
      feed(static_cast<uint16_t>(level), level, 0, level, 3 + 2 * std::fabs(height - 3 * level));
    tick();
    if (levels.empty() || levels.back() != engine->_currentLevel) levels.push_back(engine->_currentLevel);
  }
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2}));
  EXPECT_NEAR(engine->_floatLevel, 2, 0.2);
}

}  // namespace
