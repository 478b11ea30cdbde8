/*
 * Follows a beacon sighting through the intake: whether it is valid for positioning, what distance
 * its signal gives, what measurement it becomes, which building it votes for and how much coverage
 * recent measurements add up to. Sightings carry the time of __KVRTime, so each test creates a
 * FakeClock before the first one and moves time itself. The building tests put events straight
 * into the estimator's window or feed sightings, then check the building in force and the pending
 * exit.
 */
#include "positioning/beacon_intake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "log_capture.h"
#include "positioning/beacon_coverage_estimator.h"
#include "positioning/building_estimator.h"

namespace {

using KVR::kUnsetInteger;

// It must not be zero, because a beacon with a zero uuid is refused.
const __KVRUuid kUuid(0x1234, 0x5678);

// The defaults describe a beacon that passes validation, so a test needs to change only the value
// it is about.
__KVRBeaconData sighting(int building, uint16_t major = 1, uint16_t minor = 1, int rssi = -70) {
  const __KVRRawBeaconData raw(__KVRTime::now(), 0, major, minor, kUuid, rssi, {});
  return __KVRBeaconData(raw, __KVRLocation(__KVRGeoPoint(47.0, 8.0), 0, 1, building), true, {});
}

TEST(BeaconIntakeTest, ValidationForPositioning) {
  KVR::test::FakeClock clock;
  const struct {
    const char* name;
    void (*change)(__KVRBeaconData&);
    // Signal strengths from -126 to -1 are valid, while 0 and -127 just outside are not. Major and
    // minor are refused only when both are 0. Level, site and building must all be set, and the
    // coordinates must be in range.
    bool valid;
  } cases[] = {
      {"as decoded", [](__KVRBeaconData&) {}, true},
      {"rssi 0", [](__KVRBeaconData& b) { b._rssi = 0; }, false},
      {"rssi -127", [](__KVRBeaconData& b) { b._rssi = -127; }, false},
      {"rssi -1", [](__KVRBeaconData& b) { b._rssi = -1; }, true},
      {"rssi -126", [](__KVRBeaconData& b) { b._rssi = -126; }, true},
      {"major and minor 0", [](__KVRBeaconData& b) { b._major = b._minor = 0; }, false},
      {"major 0, minor 5", [](__KVRBeaconData& b) { b._major = 0, b._minor = 5; }, true},
      {"zero uuid", [](__KVRBeaconData& b) { b._uuid = __KVRUuid(); }, false},
      {"disabled", [](__KVRBeaconData& b) { b._enabled = false; }, false},
      {"latitude 91", [](__KVRBeaconData& b) { b._location = __KVRLocation(__KVRGeoPoint(91, 8), 0, 1, 2); }, false},
      {"longitude -181", [](__KVRBeaconData& b) { b._location = __KVRLocation(__KVRGeoPoint(47, -181), 0, 1, 2); },
       false},
      {"no level", [](__KVRBeaconData& b) { b._location = __KVRLocation(__KVRGeoPoint(47, 8), kUnsetInteger, 1, 2); },
       false},
      {"no site", [](__KVRBeaconData& b) { b._location = __KVRLocation(__KVRGeoPoint(47, 8), 0, kUnsetInteger, 2); },
       false},
      {"no building",
       [](__KVRBeaconData& b) { b._location = __KVRLocation(__KVRGeoPoint(47, 8), 0, 1, kUnsetInteger); }, false},
  };
  for (const auto& c : cases) {
    // Each case changes a fresh beacon, so one change cannot affect the next result.
    __KVRBeaconData beacon = sighting(2);
    c.change(beacon);
    EXPECT_EQ(KVR::isBeaconValidForPositioning(beacon), c.valid) << c.name;
  }
}

TEST(BeaconIntakeTest, DistanceFromSignalStrengthByPowerLevel) {
  const struct {
    int rssi, level;
    double metres;
  } cases[] = {
      {-70, 4, std::pow(10.0, 5.0 / 22)},  {-60, 1, std::pow(10.0, -0.9)},      {-70, 0, std::pow(10.0, 5.0 / 22)},
      {-70, 10, std::pow(10.0, 5.0 / 22)}, {-80, 9, std::pow(10.0, 29.0 / 22)},
  };
  // At -70, level 4 gives 10^(5/22), about 1.69 metres. Levels 0 and 10 give the same distance as
  // level 4 for that strength. At -80, level 9 gives about 20.8 metres.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(KVR::beaconDistance(c.rssi, c.level), c.metres) << c.level;
}

TEST(BeaconIntakeTest, MeasurementIsInTheLocalPlaneOfTheSite) {
  KVR::test::FakeClock clock;
  const __KVRBeaconData beacon = sighting(2);
  // The reference point is the beacon's own position, so x and y are zero. The distance is passed
  // in and kept as it is, not worked out again from the signal.
  const __KVRInternalBeaconData measurement = KVR::makeBeaconMeasurement(beacon, __KVRGeoPoint(47.0, 8.0), 1.5);
  EXPECT_NEAR(measurement._x, 0, 1e-9);
  EXPECT_NEAR(measurement._y, 0, 1e-9);
  EXPECT_EQ(measurement._buildingId, 2);
  EXPECT_EQ(measurement._siteId, 1);
  EXPECT_EQ(measurement._distance, 1.5);
  EXPECT_EQ(measurement._weight, 1.0);
  EXPECT_EQ(measurement._minor, beacon._minor);
}

class BuildingEstimatorTest : public ::testing::Test {
 protected:
  // Events already in the window, one second apart and ending one second ago.
  void prefill(const std::vector<int>& buildings) {
    // For three buildings the events lie 3, 2 and 1 seconds back, oldest first, as feeding them
    // would have left them.
    auto time = clock.now() - std::chrono::seconds(static_cast<int64_t>(buildings.size()));
    for (int building : buildings) {
      estimator._events.push_back({building, time});
      time += std::chrono::seconds(1);
    }
  }

  KVR::test::FakeClock clock;
  std::shared_ptr<__KVRGeofenceManagerConfiguration> configuration =
      std::make_shared<__KVRGeofenceManagerConfiguration>(true);
  // Members are initialised in the order of declaration, so the configuration must stand above the
  // estimator that takes it.
  __KVRBuildingEstimator estimator{configuration};
};

TEST_F(BuildingEstimatorTest, VoteSequences) {
  const struct {
    int current;
    std::vector<int> window;
    // The sighting is counted before the vote. A window of 1, 1, 2, 2 and a sighting of 2 gives
    // three against two and changes the building; 1, 1, 2 and a sighting of 2 gives two each, and
    // a tie keeps the current one.
    int sighting;
    int after;
    const char* log;
  } cases[] = {
      {kUnsetInteger, {}, 4, 4, "First building (4) entry"},
      {1, {1, 1, 2, 2}, 2, 2, "Building changed from (1) to (2)"},
      {1, {1, 2}, 2, 2, "Winner building: 2"},
      {1, {1, 1, 2}, 2, 1, "Scores tied at 2"},
      {1, {2, 2, 2}, 1, 1, ""},  // a sighting of the current building only confirms it
      {1, {1, 1, 2}, 3, 1, "Will ignore enter event for building 3"},  // 1 wins with 2
  };
  // The vote is the same whether its verbose lines are written or not.
  for (const auto& c : cases) for (KVR::LogLevel threshold : {KVR::LogLevel::Verbose, KVR::LogLevel::Info}) {
    SCOPED_TRACE(testing::Message() << c.sighting << " at threshold " << static_cast<int>(threshold));
    // One estimator serves all the cases, so it is reset first; the window and the current
    // building are set afterwards, or the reset would clear them.
    estimator.reset();
    prefill(c.window);
    estimator._currentBuildingId = c.current;
    KVR::test::LogCapture log(threshold);
    estimator.feedBeaconData(sighting(c.sighting));
    EXPECT_EQ(estimator.getCurrentBuildingId(), c.after);
    // At the Info threshold verbose lines are not captured, so the text is checked only at
    // Verbose, and an empty text means there is nothing to look for.
    if (*c.log && threshold == KVR::LogLevel::Verbose) {
      EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, c.log));
    }
    if (c.after != c.current) {
      EXPECT_EQ(estimator._lastEventTime, clock.now());
    }
  }
}

TEST_F(BuildingEstimatorTest, OldEventsDoNotVoteAndAreTrimmed) {
  estimator._currentBuildingId = 1;
  // At 11 seconds these events are too old to vote. If they counted, building 2 would win by three
  // to one; without them it is one each and building 1 stays.
  estimator._events.push_back({2, clock.now() - std::chrono::seconds(11)});
  estimator._events.push_back({2, clock.now() - std::chrono::seconds(11)});
  prefill({1});
  estimator.feedBeaconData(sighting(2));  // 1:1 and 2:1 inside the window
  EXPECT_EQ(estimator.getCurrentBuildingId(), 1);
  // The prefilled event and the new one remain: the vote dropped the two old ones long before the
  // window reached 61 events.
  EXPECT_EQ(estimator._events.size(), 2u);

  // The 61st event trims, here nothing because every event is inside the window.
  estimator.reset();
  estimator._currentBuildingId = 1;
  // A sighting of the current building starts no vote, so here the number of events alone sets off
  // the trim.
  for (int i = 0; i < 60; ++i) estimator._events.push_back({1, clock.now()});
  KVR::test::LogCapture log;
  estimator.feedBeaconData(sighting(1));
  EXPECT_EQ(estimator._events.size(), 61u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "Number of events to remove from window: 0"));
}

// A clock that went back leaves an old event behind newer ones; the trim still finds it.
TEST_F(BuildingEstimatorTest, TrimFindsTheLastOldEventAfterTheClockWentBack) {
  const auto start = clock.now();
  clock.set(start + std::chrono::seconds(20));
  for (int i = 0; i < 30; ++i) estimator.feedBeaconData(sighting(1));
  clock.set(start);
  estimator.feedBeaconData(sighting(1));
  clock.set(start + std::chrono::seconds(20));
  for (int i = 0; i < 30; ++i) estimator.feedBeaconData(sighting(1));
  // The events are 30 new ones, one that is 20 seconds old, and 30 new ones. The 61st sets off the
  // trim, which removes everything up to and including the last old event, so the first 30 go too
  // although they are recent.
  EXPECT_EQ(estimator._events.size(), 30u);
}

TEST_F(BuildingEstimatorTest, ExitOnTheSecondExpiredCheck) {
  estimator.feedBeaconData(sighting(1));
  clock.advance(std::chrono::seconds(300));
  estimator.checkExitTimeout();
  EXPECT_FALSE(estimator._isExitPending);  // exactly the time-out is not over it
  clock.advance(std::chrono::seconds(1));
  // At 301 seconds the first expired check only marks the exit as pending, and the building stays
  // in force.
  estimator.checkExitTimeout();
  EXPECT_TRUE(estimator._isExitPending);
  EXPECT_EQ(estimator.getCurrentBuildingId(), 1);
  estimator.feedBeaconData(sighting(1));  // a confirmation leaves the flag
  // The time-out has now run out counted from the confirming sighting as well. The mark is still
  // set, so this single check ends the stay in the building.
  clock.advance(std::chrono::seconds(301));
  estimator.checkExitTimeout();
  EXPECT_EQ(estimator.getCurrentBuildingId(), kUnsetInteger);
}

TEST(BeaconCoverageEstimatorTest, FreshnessWeightedCloseness) {
  KVR::test::FakeClock clock;
  __KVRBeaconCoverageEstimator estimator(std::make_shared<__KVRPositionManagerConfiguration>(true));
  // Without measurements the metric is 0.
  EXPECT_EQ(estimator.calculateCoverageMetric(clock.now()), 0);
  // The age is in seconds before now, and the minor alone tells one beacon from another.
  const auto at = [&](uint16_t minor, double distance, int age) {
    const __KVRRawBeaconData raw(clock.now() - std::chrono::seconds(age), 0, 1, minor, kUuid, -70, {});
    return __KVRInternalBeaconData(raw, 0, 0, 0, 1, 1, distance);
  };
  estimator.addMeasurement(at(1, 9, 1));
  // The last measurement added for a beacon counts, even though this one is four seconds older
  // than the one it replaces.
  estimator.addMeasurement(at(1, 5, 5));   // replaces the first
  estimator.addMeasurement(at(2, 1, 10));  // exactly the window old: weight 0, removed
  // Five metres give a closeness of exp(-0.5), and an age of 5 seconds in a 10-second window
  // halves it, which makes about 0.303.
  EXPECT_NEAR(estimator.calculateCoverageMetric(clock.now()), std::exp(-0.5) * 0.5, 1e-12);
  // Calculating the metric also removes expired measurements, so the call changes the estimator's
  // state.
  EXPECT_EQ(estimator._measurements.size(), 1u);
}

}  // namespace
