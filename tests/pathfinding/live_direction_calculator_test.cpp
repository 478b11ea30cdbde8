/*
 * Checks which live direction a session gives from its state, the first direction of its path, the
 * user's heading and the mode. Small builders make directions at a chosen distance, and the
 * fixture's calculate() puts one of them in front of a destination on an active path. The
 * distances are picked around the configured bounds, so that each bound is tested on both sides
 * and at its exact value. Texts go through the process-wide localization map, so the fixture puts
 * English back after each of its tests.
 */
#include "pathfinding/live_direction_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/calculated_location.h"
#include "pathfinding/localization.h"
#include "pathfinding/route_instruction_templates.h"
#include "route_samples.h"

namespace {

// Stands for an unknown heading in both angle systems: sourceHeading() has to hand it on unchanged
// instead of turning it into an angle.
constexpr double kNoHeading = -999999.0;

// The final 9 of the location matches the key under which a test below changes the turn distance
// in the configurations.
std::shared_ptr<__KVRCalculatedLocation> userFacing(double compassHeading, int level = 0) {
  return std::make_shared<__KVRCalculatedLocation>(__KVRLocation(__KVRGeoPoint(47.37, 8.54), level, 4, 9),
                                                   __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0,
                                                   compassHeading, 0.1, __KVRHeadingAccuracyClass::High);
}

// Distance and duration differ on purpose: a turn at 4 m gets 4 and 6, so a result that mixed up
// the two would fail.
__KVRPathDirection turnLeftAt(double distance) {
  return __KVRPathDirection(__KVRLocation(47.3701, 8.5401), KVR::kDirectionLeft, "Turn Left", KVR::kMessageTurnLeft,
                            0.5, distance, distance * 1.5, __KVRTransitionInfo());
}

// The name goes both into the finished text and into the portal info, because a portal close by
// repeats that text while one farther ahead needs the bare name in another sentence.
__KVRPathDirection portalAt(double distance, const std::string& name) {
  return __KVRPathDirection(__KVRLocation(47.3701, 8.5401), KVR::kDirectionPortalUp, "Take " + name + " up to L2",
                            KVR::kMessageTakeTransitionUp, 0.0, distance, 60.0, KVR::test::portalInfo(name, 3));
}

__KVRPathDirection destinationAt(double distance) {
  return __KVRPathDirection(__KVRLocation(47.3702, 8.5402), KVR::kDirectionDestination, "Destination",
                            KVR::kMessageDestination, 0.0, distance, distance, __KVRTransitionInfo());
}

// Sets nothing but the directions; an empty list gives a path that exists but has no last
// direction to arrive at.
std::shared_ptr<__KVRPath> pathWith(std::vector<__KVRPathDirection> directions) {
  auto path = std::make_shared<__KVRPath>();
  path->_directions = std::move(directions);
  return path;
}

class LiveDirectionCalculatorTest : public ::testing::Test {
 protected:
  // The German test changes a map that outlives the fixture; without this reset, later tests that
  // compare English texts would depend on the order of the run.
  void TearDown() override { __KVRLocalization::findLocalizationMap(""); }

  // The destination 3 m away is always the second direction. A first direction of
  // destinationAt(20) must therefore report 20, which shows that the first one is used and not the
  // last.
  std::optional<__KVRLiveDirection> calculate(const __KVRPathDirection& first, double compassHeading,
                                              __KVRPathfindingMode mode) const {
    return __KVRLiveDirectionCalculator::calculate(kPathSessionActive, pathWith({first, destinationAt(3)}),
                                                   userFacing(compassHeading), _configurations, mode);
  }

  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations = KVR::test::routeConfigurations();
};

// Defaults: portal sensitivity 5 m in both modes; turn anticipation 8 m and turn distance 4 m, or
// 10 m and 3 m in accessible mode.
TEST_F(LiveDirectionCalculatorTest, TheFirstDirectionIsWordedByHowFarAheadItIs) {
  struct Case {
    std::string label;
    __KVRPathfindingMode mode;
    // When false the user gets kNoHeading. Turns are then not announced, even 2 m ahead, but a
    // portal within its sensitivity still is.
    bool headingKnown;
    __KVRPathDirection first;
    // In the cases 0 is going on along the route, 1 a turn and 2 a portal to take now.
    int32_t type;
    int32_t messageType;
    std::string message;
    bool showsDistance;
  };
  const auto all = kPathfindingModeAllPortals;
  const auto accessible = kPathfindingModeAccessiblePortalsOnly;
  // In the labels S is the portal sensitivity, T the turn distance and A the turn anticipation.
  // Their bounds are not alike: a portal at exactly 5 m is still followed and 4.99 m takes it,
  // while a turn at exactly 4 m already hides its distance and one at exactly 8 m is already a
  // turn. Inter-building names are left out of the sentence, in either letter case.
  const std::vector<Case> cases = {
      {"destination", all, true, destinationAt(20), 0, 2, "Follow the line towards your destination", true},
      {"portal at S", all, true, portalAt(5, "Elevator"), 0, 1, "Follow the line to Elevator", true},
      {"portal beyond S, unnamed", all, true, portalAt(6, "Inter-Building Portal"), 0, 0, "Follow the line", true},
      {"portal inside S", all, true, portalAt(4.99, "Elevator"), 2, 10, "Take Elevator up to L2", false},
      {"portal inside S, no heading", all, false, portalAt(3, "Stairs"), 2, 10, "Take Stairs up to L2", false},
      {"turn at T", all, true, turnLeftAt(4), 1, 3, "Turn Left", false},
      {"turn between T and A", all, true, turnLeftAt(6), 1, 3, "Turn Left", true},
      {"turn at A", all, true, turnLeftAt(8), 1, 3, "Turn Left", true},
      {"turn beyond A", all, true, turnLeftAt(8.01), 0, 0, "Follow the line", true},
      {"turn without heading", all, false, turnLeftAt(2), 0, 0, "Follow the line", true},
      {"accessible, no heading", accessible, false, turnLeftAt(2), 0, 19, "Keep moving for the system to calibrate",
       false},
      {"accessible destination", accessible, true, destinationAt(20), 0, 18, "Go straight towards your destination",
       true},
      {"accessible portal at S", accessible, true, portalAt(5, "Elevator"), 0, 17, "Go straight towards Elevator",
       true},
      {"accessible portal, unnamed", accessible, true, portalAt(7, "inter-building transition"), 0, 16, "Go straight",
       true},
      {"accessible portal inside S", accessible, true, portalAt(4, "Elevator"), 2, 10, "Take Elevator up to L2", false},
      {"accessible turn at T", accessible, true, turnLeftAt(3), 1, 3, "Turn Left", false},
      {"accessible turn between T and A", accessible, true, turnLeftAt(3.5), 1, 3, "Turn Left", true},
      {"accessible turn at A", accessible, true, turnLeftAt(10), 1, 3, "Turn Left", true},
      {"accessible turn beyond A", accessible, true, turnLeftAt(10.5), 0, 16, "Go straight", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto live = calculate(c.first, c.headingKnown ? 0.3 : kNoHeading, c.mode);
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->_type, c.type);
    EXPECT_EQ(live->_messageType, c.messageType);
    EXPECT_EQ(live->_message, c.message);
    EXPECT_EQ(live->_shouldDisplayDistance, c.showsDistance);
    EXPECT_EQ(live->_pathDirection, c.first);
    // The calibration message keeps the first direction but none of its figures: for the turn 2 m
    // ahead, distance and duration are 0 instead of 2 and 3.
    const bool calibrating = c.messageType == KVR::kMessageKeepMovingToCalibrate;
    EXPECT_EQ(live->_distance, calibrating ? 0.0 : c.first._distance);
    EXPECT_EQ(live->_duration, calibrating ? 0.0 : c.first._duration);
    EXPECT_EQ(live->_portalInfo, calibrating ? __KVRTransitionInfo() : c.first._portalInfo);
  }
}

TEST_F(LiveDirectionCalculatorTest, ATurnDistanceBeyondTheAnticipationHidesTheDistanceOfEveryTurnWithinIt) {
  // The turn distance of 12 m now exceeds the anticipation of 8 m. A turn at 9 m lies beyond the
  // anticipation and still counts as a turn, so the larger bound decides; only 12.5 m, beyond
  // both, reads as going on.
  _configurations.at(9)->_pathManager->setFloat("directionTurnDistance", 12.0, false);
  for (double distance : {2.0, 9.0, 12.0}) {
    const auto live = calculate(turnLeftAt(distance), 0.3, kPathfindingModeAllPortals);
    ASSERT_TRUE(live.has_value());
    EXPECT_EQ(live->_type, kLiveDirectionTurn) << distance;
    EXPECT_FALSE(live->_shouldDisplayDistance) << distance;
  }
  EXPECT_EQ(calculate(turnLeftAt(12.5), 0.3, kPathfindingModeAllPortals)->_type, kLiveDirectionContinue);
}

TEST_F(LiveDirectionCalculatorTest, FinalStatesAndMissingInputs) {
  const auto path = pathWith({turnLeftAt(6), destinationAt(3)});
  const auto user = userFacing(0.3);
  const auto calculateFor = [&](__KVRPathSessionState state, const std::shared_ptr<__KVRPath>& p,
                                const std::shared_ptr<__KVRLocationAware>& source) {
    return __KVRLiveDirectionCalculator::calculate(state, p, source, _configurations, kPathfindingModeAllPortals);
  };
  // A failed session is reported without a user and with or without a path, and carries a default
  // direction, whose type is -1.
  for (const auto& failedPath : {path, std::shared_ptr<__KVRPath>()}) {
    const auto failed = calculateFor(kPathSessionFailed, failedPath, nullptr);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->_type, kLiveDirectionFailed);
    EXPECT_EQ(failed->_messageType, KVR::kMessageFailed);
    EXPECT_EQ(failed->_message, "Failed to calculate route");
    EXPECT_EQ(failed->_pathDirection, __KVRPathDirection());
    EXPECT_EQ(failed->_pathDirection._directionType, -1);
  }
  // Arrival needs no user position and takes the last direction of the path, not the turn at its
  // front.
  const auto arrived = calculateFor(kPathSessionArrived, path, nullptr);
  ASSERT_TRUE(arrived.has_value());
  EXPECT_EQ(arrived->_type, kLiveDirectionArrived);
  EXPECT_EQ(arrived->_message, "You have arrived");
  EXPECT_EQ(arrived->_pathDirection, path->_directions.back());
  EXPECT_FALSE(arrived->_shouldDisplayDistance);

  // Without a last direction there is nothing to arrive at, even though a user is given.
  EXPECT_FALSE(calculateFor(kPathSessionArrived, pathWith({}), user).has_value());
  EXPECT_FALSE(calculateFor(kPathSessionActive, nullptr, user).has_value());
  EXPECT_FALSE(calculateFor(kPathSessionActive, path, nullptr).has_value());
  EXPECT_FALSE(calculateFor(kPathSessionFading, path, userFacing(0.3, KVR::kUnsetInteger)).has_value());
  // A session that was only just created gives a direction as soon as path and user are there.
  EXPECT_TRUE(calculateFor(kPathSessionCreated, path, user).has_value());
}

TEST_F(LiveDirectionCalculatorTest, PortalNamesAreLocalizedOrInsertedAsTheyAre) {
  // At 9 m both portals lie beyond the 5 m sensitivity, so the sentence is worded anew in German
  // rather than taken from the direction's English text. "Escalator" has a translation; "Gate 4"
  // has none and is inserted unchanged.
  __KVRLocalization::findLocalizationMap("de");
  EXPECT_EQ(calculate(portalAt(9, "Escalator"), 0.3, kPathfindingModeAllPortals)->_message,
            "Folge der Linie zu Rolltreppe");
  EXPECT_EQ(calculate(portalAt(9, "Gate 4"), 0.3, kPathfindingModeAccessiblePortalsOnly)->_message,
            "Gehe geradeaus in Richtung Gate 4");
}

TEST(LiveDirectionSourceHeadingTest, CompassHeadingsBecomeMathematicalAngles) {
  // The angle is pi/2 minus the compass heading, brought into the range above -pi up to pi: pi
  // gives -pi/2, and -pi/2 gives pi.
  const std::vector<std::pair<double, double>> cases = {
      {0.0, M_PI / 2}, {M_PI / 2, 0.0}, {M_PI, -M_PI / 2}, {-M_PI / 2, M_PI}, {kNoHeading, kNoHeading}};
  for (const auto& [compass, mathematical] : cases) {
    EXPECT_NEAR(__KVRLiveDirectionCalculator::sourceHeading(userFacing(compass)), mathematical, 1e-12) << compass;
  }
  // A source that carries no heading gives the same value as no source at all.
  EXPECT_EQ(__KVRLiveDirectionCalculator::sourceHeading(std::make_shared<__KVRLocation>(47.0, 8.0)), kNoHeading);
  EXPECT_EQ(__KVRLiveDirectionCalculator::sourceHeading(nullptr), kNoHeading);
}

}  // namespace
