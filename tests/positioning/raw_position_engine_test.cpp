#include "positioning/raw_position_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/polygon_operations.h"
#include "raw_position_engine_fixture.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;
using KVR::test::RawPositionEngineFixture;

constexpr int kUnset = -999999;

class RawPositionEngineTest : public ::testing::Test, public RawPositionEngineFixture {};

__KVRMultiPolygon rectangle(double x0, double y0, double x1, double y1) {
  return __KVRMultiPolygon({__KVRPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {})});
}

TEST_F(RawPositionEngineTest, GatesHoldBackOutputUntilEnoughMeasurementsAndTime) {
  setInteger(Item::kRequiredMeasurementsForPositionReporting, 10);
  setReal("requiredDurationBeforeInitialRawPosition", 2.0);
  for (uint16_t i = 0; i < 9; ++i) feed(i, i, 0, 0, 2);
  for (int second = 0; second < 5; ++second) {
    clock.advance(std::chrono::seconds(1));
    tick();
  }
  EXPECT_TRUE(listener.positions.empty());

  feed(9, 9, 0, 0, 2);  // the tenth, 5 s after the first
  tick();
  ASSERT_EQ(listener.positions.size(), 1u);

  // After a reset the count starts again, and measurements of a stopped engine are dropped.
  engine->reset();
  EXPECT_EQ(engine->getResetTime(), clock.now());
  engine->_isStarted = false;
  for (uint16_t i = 0; i < 10; ++i) feed(i, i, 0, 0, 2);
  clock.advance(std::chrono::seconds(3));
  tick();
  EXPECT_EQ(engine->_measurementCount, 0);
  EXPECT_EQ(listener.positions.size(), 1u);
}

TEST_F(RawPositionEngineTest, StartStopAndNewConfiguration) {
  engine->_isStarted = false;
  engine->start();
  EXPECT_TRUE(engine->_isStarted);
  EXPECT_FALSE(engine->_queue->isTimerPaused());
  feed(1, 0, 0, 0, 1);
  sync();
  EXPECT_EQ(engine->_measurementCount, 1);

  engine->stop();
  EXPECT_FALSE(engine->_isStarted);
  EXPECT_TRUE(engine->_queue->isTimerPaused());
  EXPECT_EQ(engine->_measurementCount, 0);
  EXPECT_TRUE(engine->_measurementHistory.empty());

  // A new configuration resets, but the history timespan stays the one read at construction.
  engine->_isStarted = true;
  feed(1, 0, 0, 0, 1);
  setReal("measurementHistoryTimespan", 2.0);
  engine->updateConfiguration(configuration);
  EXPECT_EQ(engine->_measurementCount, 0);
  EXPECT_EQ(engine->_measurementHistoryTimespan, 8.0);
}

TEST_F(RawPositionEngineTest, SingleBeaconGivesItsPositionWithAgedAccuracy) {
  feed(1, 4, 5, 0, 3, 2.0);
  tick();
  EXPECT_EQ(last()._x, 4);
  EXPECT_EQ(last()._y, 5);
  EXPECT_EQ(last()._levelIndex, 0);
  // Freshness 0.75 after 2 of 8 s, which changes nothing for one beacon.
  EXPECT_DOUBLE_EQ(last()._accuracy, 1.0 * 2 + 3);
  EXPECT_EQ(last()._timestamp, clock.now());
}

// Beacons heard only on one side (the user on a bridge or in a corridor's end, the beacons far behind)
// lie close together, so their spread claims metres less than the user can be off: the accuracy is at
// least their distance, weighed as their places are (scores 4 and 1 in the third case), not the
// nearest alone, the lowest of the faded estimates. Beacons round the user keep their spread.
TEST_F(RawPositionEngineTest, TwoBeaconsAreNoMoreAccurateThanTheyAreFar) {
  setInteger(Item::kNumberOfNearestBeaconsToUse, 2);
  makeEngine();
  const struct {
    double x1, y1, d1, x2, y2, d2;
    double accuracy;
  } cases[] = {
      {10, 0, 8, 10, 2, 8, 8},     // both behind, 2 m apart: spread 1
      {0, 0, 1, 6, 0, 1, 3},       // one on each side, close: spread 3
      {10, 0, 6, 10, 2, 12, 7.2},  // both behind, one nearer: spread 0.8
  };
  for (const auto& c : cases) {
    engine->reset();
    feed(1, c.x1, c.y1, 0, c.d1);
    feed(2, c.x2, c.y2, 0, c.d2);
    tick();
    EXPECT_NEAR(last()._accuracy, c.accuracy, 1e-9) << "beacons at " << c.x1 << ", " << c.x2;
  }
}

// Scores 1 and 3 (freshness 1 over the squared distance).
TEST_F(RawPositionEngineTest, FixedAndAutomaticCountsOfTwoBeacons) {
  setInteger(Item::kNumberOfNearestBeaconsToUse, 2);
  makeEngine();
  feed(1, 0, 0, 0, 1);
  feed(2, 4, 0, 0, 1 / std::sqrt(3.0));
  tick();
  EXPECT_NEAR(last()._x, 3, 1e-9);
  EXPECT_NEAR(last()._y, 0, 1e-9);
  EXPECT_NEAR(last()._accuracy, std::sqrt(3.0), 1e-9);
  EXPECT_EQ(chosenMinors(), (std::vector<uint16_t>{2, 1}));

  setInteger(Item::kNumberOfNearestBeaconsToUse, kUnset);
  tick();
  EXPECT_EQ(chosenMinors(), (std::vector<uint16_t>{2}));
  EXPECT_EQ(last()._x, 4);
}

TEST_F(RawPositionEngineTest, BeaconChoiceByCount) {
  const struct {
    int fixedCount;
    std::vector<double> distances;  // minors 1, 2, ... in order
    std::vector<uint16_t> chosen;
  } cases[] = {
      {2, {4, 1, 3, 2}, {2, 4}},                        // strongest first
      {kUnset, {1, 1, 1, 1, 1 / std::sqrt(8.0)}, {5}},  // scores 1, 1, 1, 1, 8: the strongest alone
      {kUnset, {1, 1, 1}, {1, 2, 3}},                   // equal scores: all of them
      {0, {1, 2}, {}},                                  // a count below 1 chooses nothing
      {-3, {1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixedCount);
    setInteger(Item::kNumberOfNearestBeaconsToUse, c.fixedCount);
    makeEngine();
    for (size_t i = 0; i < c.distances.size(); ++i) feed(static_cast<uint16_t>(i + 1), i, 0, 0, c.distances[i]);
    tick();
    std::vector<uint16_t> chosen = chosenMinors();
    if (c.fixedCount == kUnset) std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, c.chosen);
    if (c.chosen.empty()) {
      EXPECT_FALSE(last().isValid());
      EXPECT_EQ(last()._accuracy, kUnset);
    }
  }
}

TEST_F(RawPositionEngineTest, StaleMeasurementsAreErasedBeforeTheLevelEstimate) {
  feed(1, 0, 0, 1, 1, 8.5);  // older than the 8 s history: would win the level
  feed(2, 5, 5, 0, 4, 1.0);
  tick();
  EXPECT_EQ(engine->_measurementHistory.size(), 1u);
  EXPECT_EQ(engine->_currentLevel, 0);
  EXPECT_EQ(chosenMinors(), (std::vector<uint16_t>{2}));
}

TEST_F(RawPositionEngineTest, NoBeaconOnTheCurrentLevelReportsAnInvalidPosition) {
  feed(1, 0, 0, 0, 1, 9.0);  // passes the gate, then ages out: no level was ever estimated
  tick();
  ASSERT_EQ(listener.positions.size(), 1u);
  EXPECT_FALSE(last().isValid());
  EXPECT_TRUE(listener.chosen.back().empty());
}

TEST_F(RawPositionEngineTest, SpeedLimitCutsJumpsOnTheSameLevelOnly) {
  const struct {
    int previousLevel;
    double x, y;
  } cases[] = {
      {0, 6, 8},      // 10 m in one 1 s period: cut to 3 m
      {1, 60, 80},    // another level: not limited
      {0, 1.8, 2.4},  // 3 m: kept
  };
  for (const auto& c : cases) {
    __KVRRawPosition previous;
    previous._x = 0;
    previous._y = 0;
    previous._levelIndex = c.previousLevel;
    engine->_lastRawPosition = previous;
    __KVRRawPosition next = previous;
    next._x = c.x;
    next._y = c.y;
    next._levelIndex = 0;
    engine->limitSpeed(next);
    const double expectedLength = c.previousLevel == 0 ? std::min(3.0, std::hypot(c.x, c.y)) : std::hypot(c.x, c.y);
    EXPECT_NEAR(std::hypot(next._x, next._y), expectedLength, 1e-9);
    EXPECT_NEAR(std::atan2(next._y, next._x), std::atan2(c.y, c.x), 1e-12);
  }

  // Through the tick: a beacon 10 m away from the previous output.
  feed(1, 0, 0, 0, 1);
  tick();
  clock.advance(std::chrono::seconds(1));
  feed(1, 10, 0, 0, 1);
  tick();
  EXPECT_NEAR(last()._x, 3, 1e-9);
}

class ClusteringTest : public RawPositionEngineTest {
 protected:
  ClusteringTest() {
    setBoolean(Item::kIsBeaconClusteringEnabled, true);
    makeEngine();
  }
};

TEST_F(ClusteringTest, StrongerOfTwoDistantGroupsIsUsedAlone) {
  feed(1, 0, 0, 0, 2);
  feed(2, 5, 0, 0, 2);
  feed(3, 40, 0, 0, 1);
  feed(4, 45, 0, 0, 1);
  feed(5, 42, 3, 0, 3);
  tick();
  std::vector<uint16_t> chosen = chosenMinors();
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<uint16_t>{3, 4, 5}));
}

// Beacon 1 alone on the left of a wall at x 1.5 to 2.5; beacons 2 and 3, together weaker, on the right.
TEST_F(ClusteringTest, WallSplitsAClusterOnlyWhenItIsKnown) {
  for (bool withWall : {false, true}) {
    SCOPED_TRACE(withWall);
    makeEngine();
    if (withWall) {
      const __KVRMultiPolygon wall = rectangle(1.5, -50, 2.5, 50);
      engine->updatePolygons({{0, wall}});
      engine->updateBspTrees({{0, std::make_shared<__KVRBspTree>(wall)}});
    }
    feed(1, 0, 0, 0, 0.6);
    feed(2, 4, 0, 0, 1);
    feed(3, 5, 1, 0, 1);
    tick();
    std::vector<uint16_t> chosen = chosenMinors();
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (withWall ? std::vector<uint16_t>{1} : std::vector<uint16_t>{1, 2, 3}));
  }
}

TEST_F(ClusteringTest, BeaconInsideAnObstacleKeepsItsWholeCircle) {
  const __KVRMultiPolygon pillar = rectangle(-1, -1, 1, 1);
  engine->updatePolygons({{0, pillar}});
  engine->updateBspTrees({{0, std::make_shared<__KVRBspTree>(pillar)}});
  feed(1, 0, 0, 0, 1);
  tick();
  double area = 0;
  engine->_queue->dispatchSync([&] {
    const __KVRMultiPolygon region = engine->getBeaconClusterRegion(engine->_chosenBeacons.front(), 15);
    for (const auto& polygon : region.getPolygons()) {
      area += __KVRPolygon::signedArea(polygon.getOuterContour());
      for (const auto& hole : polygon.getInnerContours()) area += __KVRPolygon::signedArea(hole);
    }
  });
  const double circle = 0.5 * 20 * 15 * 15 * std::sin(3.14159265358979323846 / 10);
  EXPECT_NEAR(area, circle, 0.1);  // clipping works on a millimetre grid
}

TEST_F(RawPositionEngineTest, EdgeShiftPullsTowardsAWallWithinReach) {
  setBoolean(Item::kIsEdgeCorrectionEnabled, true);
  const __KVRMultiPolygon wall = rectangle(1, -30, 30, 30);
  const struct {
    bool withTree;
    double x;  // beacon position on y = 0
    bool shifted;
  } cases[] = {{true, 0, true}, {true, -20, false}, {false, 0, false}};
  for (const auto& c : cases) {
    makeEngine();
    if (c.withTree) engine->updateBspTrees({{0, std::make_shared<__KVRBspTree>(wall)}});
    feed(1, c.x, 0, 0, 1);
    tick();
    __KVRPoint shifted;
    engine->_queue->dispatchSync([&] { shifted = engine->getEdgeShiftedPosition(engine->_chosenBeacons.front()); });
    if (!c.shifted) {
      EXPECT_EQ(shifted, (__KVRPoint{c.x, 0}));
      continue;
    }
    EXPECT_GT(shifted.x, c.x);
    EXPECT_LE(std::hypot(shifted.x - c.x, shifted.y), 3.0 + 1e-9);
    EXPECT_NEAR(shifted.y, 0, 1e-9);
  }
}

}  // namespace
