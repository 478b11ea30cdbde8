/*
 * Drives the portal activity detector with hand-set state and with synthetic sensor replays, and
 * checks its probability, its active flag and what its listener hears. Altitude samples give the
 * detector its vertical speed; a raw position then scans the portal nodes for the nearest
 * distance, updates the probability from speed and distance, and may start or end a ride. The
 * smaller tests write the speed and distance fields directly to isolate the model. The replay at
 * the end feeds both inputs in time order instead, so the smoothing and the scan take part as
 * well.
 */
#include "fusion/portal_activity_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "portal_nodes.h"
#include "recording_listener.h"
#include "sensor_streams.h"

namespace {

using KVR::test::makeSensorStreams;
using KVR::test::portalNodes;
using KVR::test::RecordingListener;
using KVR::test::SensorStreams;
using KVR::test::SyntheticWalk;

constexpr int64_t kPortalStart = 1700000000000000;

// Start and end calls go into one ordered event list, so a test can check their sequence. Region
// reports stay out of that list, because they repeat on each raw position of a ride and would
// swamp it.
class RecordingPortalListener : public __KVRPortalDetectorListener, public RecordingListener<std::string> {
 public:
  void onPortalDetectorStartedPortalUsage() override { record("started"); }
  void onPortalDetectorEndedPortalUsage() override { record("ended"); }
  void onPortalDetectorUpdatedPortalRegions(const std::vector<__KVRInternalPosition>& portals) override {
    regions = portals;
    ++regionReports;
  }

  std::vector<__KVRInternalPosition> regions;
  // Counted apart from the regions, since an empty report and no report at all leave the same
  // empty vector.
  int regionReports = 0;
};

// Repeated calls with the default time carry the same timestamp. The model tests still see the
// probability move, because the transition is applied per update and not per elapsed time.
__KVRRawPosition rawPositionAt(double x, double y, int64_t time = kPortalStart, int level = 0) {
  __KVRRawPosition position;
  position._x = x;
  position._y = y;
  position._levelIndex = level;
  position._accuracy = 3;
  position._timestamp = __KVRTime::fromMicroseconds(time);
  return position;
}

class PortalActivityDetectorTest : public ::testing::Test {
 protected:
  // A raw position at the given distance from the nearest portal, with no portal nodes to scan.
  void positionAt(__KVRPortalActivityDetector& d, double distance) {
    // The planted distance holds only while the detector has no portal nodes. With nodes, the scan
    // inside onPositionUpdate runs before the probability is computed and replaces it.
    d._nearestPortalDistance = distance;
    d.onPositionUpdate(rawPositionAt(0, 0));
  }

  std::shared_ptr<__KVRConfiguration> configuration = std::make_shared<__KVRConfiguration>(true);
  std::shared_ptr<RecordingPortalListener> listener = std::make_shared<RecordingPortalListener>();
  // Must stay below the configuration and the listener: members are initialised in declaration
  // order, and this initialiser reads both.
  __KVRPortalActivityDetector detector{configuration, {}, listener};
};

// One update from (0.5, 0.5) near a portal: the speed term a alone, so portal use gets 1 - a.
TEST_F(PortalActivityDetectorTest, VerticalSpeedDecidesNearAPortal) {
  const struct {
    double speed, distance, probability;
  } cases[] = {
      {0.0, 2.0, 1 - 1 / (1 + std::exp(-0.45))},  // a about 0.61: portal use loses slowly
      {1.0, 2.0, 0.9276},                         // a about 0.07
      {-1.0, 2.0, 0.9276},
      {0.15, 2.0, 0.5},                     // exactly one half counts as in use
      {1.0, 5.0, 0.9276},                   // at the threshold b is 0.5, so the speed still decides
      {1.0, 8.0, 1 / (1 + std::exp(3.0))},  // 3 m beyond it b is above 0.95 and decides
      {1.2, 1e9, 0.0},                      // no portal on the level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s at " << c.distance << " m");
    // A new detector per row, because a second update would start from the probability the
    // previous row left behind.
    __KVRPortalActivityDetector fresh(configuration, {}, listener);
    fresh._verticalSpeed = c.speed;
    positionAt(fresh, c.distance);
    EXPECT_NEAR(fresh.getPortalUsageProbability(), c.probability, 1e-4);
    // The tolerance above does not help here: the 0.15 m/s row has to come out at 0.5 or more, as
    // a result a hair below would leave the detector inactive.
    EXPECT_EQ(fresh.isActive(), c.probability >= 0.5);
  }
}

// From the second update on, the old probability first passes through a transition that keeps a
// state with 0.95 and switches with 0.05. Here 0.9276 becomes about 0.885, and weighing that with
// 1 - a = 0.9276 against a = 0.0724 gives about 0.990.
TEST_F(PortalActivityDetectorTest, LaterUpdatesApplyTheTransitionFirst) {
  detector._verticalSpeed = 1.0;
  positionAt(detector, 1.0);
  const double first = detector.getPortalUsageProbability();
  positionAt(detector, 1.0);
  const double a = 1 - 1 / (1 + std::exp(-3 * 0.85));
  const double predicted = 0.05 * (1 - first) + 0.95 * first;
  EXPECT_NEAR(detector.getPortalUsageProbability(), (1 - a) * predicted / ((1 - a) * predicted + a * (1 - predicted)),
              1e-12);
}

TEST_F(PortalActivityDetectorTest, WithoutAPortalNearbyItNeverBecomesActive) {
  detector._verticalSpeed = 1.2;
  for (int i = 0; i < 10; ++i) detector.onPositionUpdate(rawPositionAt(0, 0));
  EXPECT_EQ(detector._nearestPortalDistance, 1e9);
  EXPECT_FALSE(detector.isActive());
  EXPECT_EQ(listener->eventCount(), 0u);
}

TEST_F(PortalActivityDetectorTest, ActivityStartsAndEndsOnRawPositionsOnly) {
  detector._nearestPortalDistance = 1.0;
  detector._verticalSpeed = 1.2;
  // Called directly, this moves the probability but neither the active flag nor the listener;
  // those change in onPositionUpdate.
  detector.updatePortalUsageProbability();
  EXPECT_GT(detector.getPortalUsageProbability(), 0.5);
  EXPECT_FALSE(detector.isActive());
  positionAt(detector, 1.0);
  EXPECT_TRUE(detector.isActive());
  detector._verticalSpeed = 0.0;
  // At rest the odds shrink by a factor of about 0.64 per update while the transition pulls
  // towards one half, so the ride ends after about five updates. The bound of 30 keeps a detector
  // that stays active from looping forever.
  for (int i = 0; i < 30 && detector.isActive(); ++i) positionAt(detector, 1.0);
  EXPECT_FALSE(detector.isActive());
  EXPECT_EQ(listener->events(), (std::vector<std::string>{"started", "ended"}));
}

TEST_F(PortalActivityDetectorTest, NewPortalNodesEndAnActiveRideAndStartAfresh) {
  detector._verticalSpeed = 1.2;
  positionAt(detector, 1.0);
  ASSERT_TRUE(detector.isActive());
  // Replacing the nodes ends the ride first, so the listener gets its "ended", and then clears
  // speed, probability, distance and smoother, as the old values belong to the old portals.
  detector.updatePortalNodes(portalNodes({{3, 4}}));
  EXPECT_EQ(detector._portalNodes.size(), 1u);
  EXPECT_FALSE(detector.isActive());
  EXPECT_EQ(listener->events(), (std::vector<std::string>{"started", "ended"}));
  EXPECT_EQ(detector.getVerticalSpeed(), 0.0);
  EXPECT_EQ(detector.getPortalUsageProbability(), 0.5);
  EXPECT_EQ(detector._nearestPortalDistance, 1e9);
  EXPECT_FALSE(detector._hasPrior);
  EXPECT_EQ(detector._altitudeSmoother._sampleCount, 0);
  detector.updatePortalNodes({});  // an inactive detector restarts silently
  EXPECT_TRUE(detector._portalNodes.empty());
  EXPECT_EQ(listener->eventCount(), 2u);
}

// The scan: portals of the raw position's level only, nearby under the threshold, at half distance
// while active; the nearby portals reach the listener on every raw position while active.
TEST_F(PortalActivityDetectorTest, PortalsOfTheLevelAreScannedAndReportedWhileActive) {
  auto nodes = portalNodes({{3, 4}, {8, 0}, {30, 0}});
  // Only 1 m away, this portal would be the nearest if the scan ignored levels. The helper adds
  // 1000 per level to the ids, so the insert below meets no duplicate key and drops nothing.
  const auto upstairs = portalNodes({{0, 1}}, 1);
  nodes.insert(upstairs.begin(), upstairs.end());
  detector.updatePortalNodes(nodes);
  detector._verticalSpeed = 1.2;
  detector.onPositionUpdate(rawPositionAt(0, 0));
  // The full distance from (0, 0) to (3, 4): the detector was inactive when this update began, so
  // halving starts with the next one, even though the ride starts here.
  EXPECT_EQ(detector._nearestPortalDistance, 5.0);
  EXPECT_TRUE(detector._nearbyPortals.empty());  // 5 m is not under the threshold
  ASSERT_TRUE(detector.isActive());              // at the threshold the speed decides
  EXPECT_EQ(listener->regionReports, 1);
  EXPECT_TRUE(listener->regions.empty());

  detector.onPositionUpdate(rawPositionAt(0, 0));
  EXPECT_EQ(detector._nearestPortalDistance, 2.5);
  ASSERT_EQ(listener->regions.size(), 2u);  // 8 m counts as 4 m during a ride; 30 m does not
  EXPECT_EQ(listener->regionReports, 2);
  for (const __KVRInternalPosition& p : listener->regions) {
    EXPECT_EQ(p._levelIndex, 0);
    EXPECT_TRUE(p._point.x == 3 || p._point.x == 8) << p._point.x;
  }

  // A level without portals: far from every portal, so the ride ends and no region is reported.
  for (int i = 0; i < 5 && detector.isActive(); ++i) detector.onPositionUpdate(rawPositionAt(0, 0, kPortalStart, 2));
  // The nodes are still there, but none is on level 2, so the scan falls back to the far value
  // instead of keeping the last distance.
  EXPECT_EQ(detector._nearestPortalDistance, 1e9);
  EXPECT_FALSE(detector.isActive());
  const int reports = listener->regionReports;
  detector.onPositionUpdate(rawPositionAt(0, 0, kPortalStart, 2));
  EXPECT_EQ(listener->regionReports, reports);
  EXPECT_EQ(listener->events().back(), "ended");
}

TEST_F(PortalActivityDetectorTest, ALostListenerIsSkipped) {
  auto gone = std::make_shared<RecordingPortalListener>();
  __KVRPortalActivityDetector orphan(configuration, portalNodes({{1, 0}}), gone);
  // Gives up the test's reference before the first update. The ride must still start and the scan
  // must still fill the nearby portals with nobody to tell.
  gone.reset();
  orphan._verticalSpeed = 1.2;
  orphan.onPositionUpdate(rawPositionAt(0, 0));
  EXPECT_TRUE(orphan.isActive());
  EXPECT_EQ(orphan._nearbyPortals.size(), 1u);
}

TEST_F(PortalActivityDetectorTest, SamplesWithoutAltitudeNeverReachTheSmoother) {
  detector.onBarometerDataUpdated(__KVRBarometerData(1, __KVRTime::fromMicroseconds(kPortalStart), 402.0, 965.0));
  // An altitude of -999999 means unset. Had it reached the smoother, the count would be 2 and the
  // speed below would be enormous.
  detector.onBarometerDataUpdated(__KVRBarometerData(1, __KVRTime::fromMicroseconds(kPortalStart + 40000), -999999, 0));
  EXPECT_EQ(detector._altitude, 402.0);
  EXPECT_EQ(detector._altitudeSmoother._sampleCount, 1);
  detector.onBarometerDataUpdated(
      __KVRBarometerData(1, __KVRTime::fromMicroseconds(kPortalStart + 80000), 402.1, 965.0));
  // The raw step is 0.1 m in 80 ms, or 1.25 m/s, so the bound also shows that the smoother damps
  // it.
  EXPECT_LT(std::fabs(detector.getVerticalSpeed()), 0.5);
  EXPECT_EQ(detector._previousSampleTime, __KVRTime::fromMicroseconds(kPortalStart + 80000));
}

// Altitude at 25 Hz and one raw position a second at the true place; the detector holds the scenario's
// portals as portal nodes.
struct Replay {
  bool started = false;
  bool startedAwayFromARide = false;
  bool ended = false;
};

// Plays the streams in time order and sorts the listener's events into the three flags. The
// listener must be the one the detector was built with, or no event is seen.
Replay replay(__KVRPortalActivityDetector& detector, RecordingPortalListener& listener, const SensorStreams& streams) {
  Replay result;
  std::size_t altitude = 0;
  // Truth and inertial samples share an index and lie 20 ms apart, so 50 of them make one second.
  for (std::size_t i = 0; i < streams.truth.size(); i += 50) {
    const __KVRTime::TimePoint now = streams.inertial[i]._timestamp;
    // Altitudes up to this moment go in first, so the position update judges an up-to-date
    // vertical speed.
    while (altitude < streams.barometer.size() && streams.barometer[altitude]._timestamp <= now) {
      detector.onBarometerDataUpdated(streams.barometer[altitude++]);
    }
    const auto& truth = streams.truth[i];
    const std::size_t before = listener.eventCount();
    detector.onPositionUpdate(rawPositionAt(truth.x, truth.y, __KVRTime::microseconds(now)));
    const auto events = listener.events();
    for (std::size_t e = before; e < events.size(); ++e) {
      result.ended = result.ended || events[e] == "ended";
      if (events[e] != "started") continue;
      result.started = true;
      // The smoother's output is a second old, and the model needs a few updates to turn.
      bool nearRide = false;
      // Looks from 6 s before the update to 1 s after it. The test on i matters because the index
      // is unsigned and i - 300 would wrap round near the start.
      for (std::size_t j = i > 300 ? i - 300 : 0; j < std::min(streams.truth.size(), i + 50); ++j) {
        nearRide = nearRide || streams.truth[j].inPortal;
      }
      result.startedAwayFromARide = result.startedAwayFromARide || !nearRide;
    }
  }
  return result;
}

TEST_F(PortalActivityDetectorTest, LiftRideAndStairClimbAreDetectedAndALevelWalkIsNot) {
  const std::vector<__KVRPoint> portals = {{10, 0}, {40, 0}};  // a lift and the foot of a flight
  struct Scenario {
    const char* name;
    SyntheticWalk walk;
    bool detected;
  };
  Scenario scenarios[] = {
      {"lift", SyntheticWalk(0, 0, 0), true},
      {"stairs", SyntheticWalk(0, 0, 0), true},
      {"walk past both portals", SyntheticWalk(0, 0, 0), false},
      {"ramp past the lift", SyntheticWalk(0, 0, 0), false},
  };
  // The walks go on after the ride or the stairs so that the detector has updates left in which to
  // report the end; cutting them short could fail the check on ended.
  scenarios[0].walk.stand(3).walkTo(10, 0).stand(5).rideElevator(8).stand(3).walkTo(10, 6).stand(10);
  scenarios[1].walk.stand(3).walkTo(38, 0).climbStairs(44, 0, 3.0).walkTo(48, 0).stand(10);
  scenarios[2].walk.stand(3).walkTo(10, 1).stand(5).walkTo(40, 1).stand(5).walkTo(40, -8).stand(20);
  scenarios[3].walk.stand(3).walkTo(0, 20, 1.0).walkTo(10, 2).stand(5).walkTo(10, 20).stand(5);
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    for (Scenario& s : scenarios) {
      SCOPED_TRACE(testing::Message() << s.name << ", seed " << seed);
      auto heard = std::make_shared<RecordingPortalListener>();
      __KVRPortalActivityDetector fresh(configuration, portalNodes(portals), heard);
      KVR::test::SensorStreamOptions options;
      options.seed = seed;
      const Replay result = replay(fresh, *heard, makeSensorStreams(s.walk, options));
      EXPECT_EQ(result.started, s.detected);
      EXPECT_FALSE(result.startedAwayFromARide);
      EXPECT_EQ(result.ended, s.detected);
    }
  }
}

}  // namespace
