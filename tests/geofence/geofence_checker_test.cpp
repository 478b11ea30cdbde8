#include "geofence/geofence_checker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "geofence_fixture.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::circleGeofence;
using KVR::test::DeviceOs;
using KVR::test::fix;
using KVR::test::GeofenceContent;
using KVR::test::GeofenceItem;
using KVR::test::kNone;
using KVR::test::kT0;
using KVR::test::LogCapture;
using KVR::test::Place;
using KVR::test::polygonGeofence;
using KVR::test::Rect;

const Place kLobbyLevel{42, 101, 0};
const Place kUpperLevel{42, 101, 2};

// A checker over stored content that records its events ("E:name" / "X:name", in order), its
// inside-set notifications and the lists it hands on (taken while `platformTakes` is true).
class CheckerTest : public testing::Test {
 protected:
  void SetUp() override {
    content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, true);
    content.setNumber(GeofenceItem::kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds, 5.0);
    content.setNumber(GeofenceItem::kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds, 10.0);
    content.setNumber(GeofenceItem::kGlobalGeofenceDistanceToleranceForEnter, 0.1);
    content.setNumber(GeofenceItem::kGlobalGeofenceDistanceToleranceForExit, 0.25);
  }

  std::shared_ptr<__KVRGeofenceChecker> makeChecker() {
    auto made = std::make_shared<__KVRGeofenceChecker>(content.storage, content.configurationManager, dataManager,
                                                       std::weak_ptr<__KVRGeofencePositionSource>());
    made->_onGeofenceEvent = [this](const __KVRGeofenceEvent& event) {
      events.push_back((event.type == __KVRGeofenceEventType::Enter ? "E:" : "X:") + event.geofence->getTitle());
    };
    made->_onInsideGeofencesChanged = [this] { ++insideChanges; };
    made->_onGeofencesToRegister = [this](const __KVRGeofenceChecker::Registrations& list) {
      if (platformTakes) handedOver.push_back(list);
      return platformTakes;
    };
    return made;
  }

  // The events since the last call, joined by blanks.
  std::string take() {
    std::string joined;
    for (const auto& event : events) joined += (joined.empty() ? "" : " ") + event;
    events.clear();
    return joined;
  }

  static std::vector<std::string> titles(const std::vector<__KVRGeofenceServiceEvent>& list,
                                         const std::vector<std::shared_ptr<__KVRGeofence>>& geofences) {
    std::vector<std::string> names;
    for (const auto& entry : list)
      for (const auto& geofence : geofences)
        if (geofence->getFid() == entry._identifier) names.push_back(geofence->getTitle());
    return names;
  }

  DeviceOs android{"Android"};
  GeofenceContent content;
  std::shared_ptr<KVR::test::FakeContentSource> dataManager = std::make_shared<KVR::test::FakeContentSource>();
  std::vector<std::string> events;
  int insideChanges = 0;
  bool platformTakes = true;
  std::vector<__KVRGeofenceChecker::Registrations> handedOver;
};

// One walk through global geofences (a circle and a polygon) and level geofences (a polygon with a
// hole and a circle), with ignore periods of 5 s (level) and 10 s (global) and the global tolerances
// 0.1 for entering and 0.25 for leaving (the circle of 70 m enters within 77 m and leaves beyond
// 87.5 m).
TEST_F(CheckerTest, TrackThroughLevelAndGlobalGeofences) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70), polygonGeofence(2, "Parvis", {-25, -2, -0.5, 16})});
  content.store(42, {polygonGeofence(3, "Hall", {0, 0, 20, 14}, {{8, 5, 12, 9}}, kLobbyLevel),
                     circleGeofence(4, "Info", 30, 7, 3, kLobbyLevel),
                     polygonGeofence(5, "Bridge", {0, 0, 20, 14}, {}, kUpperLevel)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);

  struct Step {
    int64_t t;
    double x, y, accuracy;
    Place place;
    const char* events;
  };
  const Step track[] = {
      {0, -12, 7, 5, {}, "E:Campus E:Parvis"},  // a fresh geofence passes at once
      {5, 4, 7, 3, kLobbyLevel, "E:Hall"},      // Parvis left raw, 5 s after its last change
      {9, 10, 7, 3, kLobbyLevel, ""},           // in the hole: raw exit 4 s after the enter
      {15, 10, 7, 3, kLobbyLevel, "X:Parvis X:Hall"},
      {17, 30.5, 7, 3, kLobbyLevel, "E:Info"},
      {18, 33.2, 7, 3, kLobbyLevel, ""},  // out of the circle, within the ignore period
      {19, 32.5, 7, 3, kLobbyLevel, ""},  // back in: the period counts again from here
      {23, 33.5, 7, 3, kLobbyLevel, ""},
      {30, 33.5, 7, 3, kLobbyLevel, "X:Info"},
      {31, 4, 7, 3, kUpperLevel, "E:Bridge"},  // same outline, other level: only the level's own
      {40, 200, 7, 150, {}, "X:Bridge"},       // site left: exit at once; Campus too coarse to check
      {50, 200, 7, 5, {}, "X:Campus"},
      {60, 89, 7, 5, {}, "E:Campus"},   // 74 m: within 77 m
      {70, 100, 7, 5, {}, ""},          // 85 m: within 87.5 m
      {80, 105, 7, 5, {}, "X:Campus"},  // 90 m
  };
  for (const Step& step : track) {
    checker->checkLocation(fix(step.t, step.x, step.y, step.accuracy, step.place));
    EXPECT_EQ(take(), step.events) << "at t=" << step.t;
  }
  EXPECT_TRUE(checker->getInsideGeofences().empty());
  EXPECT_GT(dataManager->globalLoads, 0);  // every check asks for fresh global data
}

TEST_F(CheckerTest, LocationsAreFilteredByAccuracyAndCoordinates) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  LogCapture log;
  checker->checkLocation(fix(0, 15, 7, 1000.0));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Ignoring location due to bad accuracy - 1000.000000 meters vs"));
  checker->checkLocation(fix(0, 15, 7, -999999.0));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Ignoring location with invalid accuracy"));
  __KVRCalculatedLocation invalid = fix(0, 15, 7, 5);
  invalid._geoPoint._lat = 91.0;
  checker->onPositionManagerCalculatedLocation(invalid);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Location has invalid geo-coordinates, will ignore"));
  EXPECT_EQ(take(), "");
  checker->onPositionManagerCalculatedLocation(fix(0, 15, 7, 999.9));
  EXPECT_EQ(take(), "E:Campus");
}

// An entered circle of 20 m is not checked with a 50 m location; a circle of 100 m 500 m away is not
// checked with a 30 m location.
TEST_F(CheckerTest, GlobalGeofencesNeedALocationAsSharpAsTheirCircle) {
  content.store(kNone, {circleGeofence(1, "Small", 0, 0, 20), circleGeofence(2, "Far", 500, 0, 100)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 0, 0, 5));
  EXPECT_EQ(take(), "E:Small");
  LogCapture log;
  checker->checkLocation(fix(100, 0, 300, 50));
  EXPECT_EQ(take(), "");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Location is not good enough for Small"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Location is not good enough for Far"));
  EXPECT_EQ(checker->getInsideGeofences().size(), 1u);
}

TEST_F(CheckerTest, NativeOnlyPlatformsDecideGlobalGeofencesOnlyFromPlatformEvents) {
  DeviceOs ios("ios");
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 15, 7, 5));
  EXPECT_EQ(take(), "");
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 0, kT0 + 1}, false);
  EXPECT_EQ(take(), "E:Campus");
}

TEST_F(CheckerTest, SiteSwitchExitsAtOnceAndStatesSurviveReloads) {
  content.store(42, {polygonGeofence(3, "Hall", {0, 0, 20, 14}, {}, kLobbyLevel)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 4, 7, 3, kLobbyLevel));
  EXPECT_EQ(take(), "E:Hall");
  const int changes = insideChanges;
  checker->loadGeofences(42, kT0 + 1);  // same site: the state comes back, nothing changes
  EXPECT_EQ(take(), "");
  EXPECT_EQ(insideChanges, changes);
  EXPECT_EQ(checker->getInsideGeofences().size(), 1u);
  checker->checkLocation(fix(2, 4, 7, 3, {43, 201, 0}));  // the first fix of another site
  EXPECT_EQ(take(), "X:Hall");
  EXPECT_EQ(insideChanges, changes + 1);
}

TEST_F(CheckerTest, ReloadKeepsTheLaterOfTwoEqualIdentifiers) {
  content.store(kNone, {circleGeofence(1, "First", 0, 0, 20)});
  content.store(42, {circleGeofence(1, "Second", 0, 0, 20, kLobbyLevel)});
  auto checker = makeChecker();
  checker->loadGeofences(42, kT0);
  checker->checkLocation(fix(0, 0, 0, 3, kLobbyLevel));
  EXPECT_EQ(take(), "E:Second");
}

// A geofence update during a ride: after a platform Enter the assumed location has no site; the
// reload keeps the site loaded last, so the entered level geofence is not left and entered again.
TEST_F(CheckerTest, ContentUpdateDuringARideKeepsTheSite) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  content.store(42, {polygonGeofence(3, "Hall", {0, 0, 20, 14}, {}, kLobbyLevel)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 4, 7, 3, kLobbyLevel));
  EXPECT_EQ(take(), "E:Campus E:Hall");
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 0, kT0 + 1}, false);
  content.store(42, {polygonGeofence(3, "Hall", {0, 0, 20, 14}, {}, kLobbyLevel),
                     circleGeofence(6, "Kiosk", 25, 7, 2, kLobbyLevel)});
  checker->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::Poi, false, true, {});
  checker->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::Geofence, true, false, {});
  checker->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::Geofence, true, true, {});
  EXPECT_EQ(take(), "");
  checker->checkLocation(fix(3, 25, 7, 1, kLobbyLevel));  // the new geofence is loaded
  EXPECT_EQ(take(), "E:Kiosk");
  EXPECT_EQ(checker->getInsideGeofences().size(), 3u);
}

TEST_F(CheckerTest, PlatformReportsResumeTheTimerAndAreReappliedByTheRecheck) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  EXPECT_TRUE(checker->getQueue()->isTimerPaused());
  LogCapture log;
  checker->checkGeofenceServiceEvent({__KVRUuid(7, 7), {}, 0, kT0}, false);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to find geofence with id"));
  EXPECT_TRUE(checker->getQueue()->isTimerPaused());
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 0, kT0}, false);
  EXPECT_FALSE(checker->getQueue()->isTimerPaused());
  EXPECT_EQ(dataManager->globalLoads, 1);
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 1, kT0 + 3}, false);  // raw exit, debounced
  EXPECT_EQ(take(), "E:Campus");
  checker->recheckLatestEvents(kT0 + 13);  // the stored Exit, re-applied after the ignore period
  EXPECT_EQ(take(), "X:Campus");
  EXPECT_EQ(dataManager->globalLoads, 2);  // re-applied reports ask for nothing
}

// A report or a location without a time (0 or less) happened now: the geofence counts as entered,
// with now as the event's time, and the next re-check sends no second Enter.
TEST_F(CheckerTest, AMissingTimeIsTakenAsNow) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  struct Case {
    const char* what;
    bool platform;
    int64_t seconds;
  };
  const Case cases[] = {{"platform report at 0", true, 0},
                        {"platform report before the epoch", true, -5},
                        {"location at 0", false, 0},
                        {"location before the epoch", false, -3}};
  for (const Case& c : cases) {
    KVR::test::FakeClock clock(__KVRTime::fromMicroseconds((kT0 + 100) * 1000000));
    auto checker = makeChecker();
    std::vector<int64_t> times;
    checker->_onGeofenceEvent = [&](const __KVRGeofenceEvent& event) {
      events.push_back((event.type == __KVRGeofenceEventType::Enter ? "E:" : "X:") + event.geofence->getTitle());
      times.push_back(event._timestamp);
    };
    checker->loadGeofences(kNone, kT0);
    if (c.platform) {
      checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 0, c.seconds}, false);
    } else {
      __KVRCalculatedLocation location = fix(0, 15, 7, 5);
      location._timestamp = __KVRTime::fromMicroseconds(c.seconds * 1000000);
      checker->checkLocation(location);
    }
    EXPECT_EQ(take(), "E:Campus") << c.what;
    EXPECT_EQ(times, std::vector<int64_t>{kT0 + 100}) << c.what;
    EXPECT_EQ(checker->getInsideGeofences().size(), 1u) << c.what;
    checker->recheckLatestEvents(kT0 + 200);
    EXPECT_EQ(take(), "") << c.what;
    checker->getQueue()->stop();
  }
}

TEST_F(CheckerTest, RecheckInPositioningModeChecksTheAssumedLocationAgain) {
  content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 15, 7, 5));
  checker->checkLocation(fix(1, 200, 7, 5));  // raw exit 1 s after the enter
  EXPECT_EQ(take(), "E:Campus");
  checker->recheckLatestEvents(kT0 + 11);
  EXPECT_EQ(take(), "X:Campus");
}

TEST_F(CheckerTest, RecheckPeriodsThatCannotTickAreRefused) {
  std::chrono::microseconds period(60000000);
  LogCapture log;
  for (double seconds : {0.0, 1e-7, -1.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
    EXPECT_FALSE(__KVRGeofenceChecker::recheckPeriod(seconds, period)) << seconds;
    EXPECT_EQ(period.count(), 60000000);
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "Ignoring geofence re-checking period"), 6u);
  EXPECT_TRUE(__KVRGeofenceChecker::recheckPeriod(1e-6, period));
  EXPECT_EQ(period.count(), 1);

  content.setNumber(GeofenceItem::kGeofenceRecheckingPeriodInSeconds, 0.0);
  auto checker = makeChecker();  // keeps the default period
  checker->onConfigurationManagerChangedGlobalConfiguration();
  EXPECT_EQ(log.count(LogLevel::Warning, "Ignoring geofence re-checking period"), 8u);
}

// Twelve global circles east of the origin, every 100 m; with the location at the origin the nearest
// ones are chosen and handed on in identifier order, which here runs from the farthest.
class RegistrationTest : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    for (int i = 0; i < 12; ++i)
      fences.push_back(circleGeofence(i + 1, "G" + std::to_string(11 - i), 100.0 * (11 - i), 0, 10));
    fences.push_back(circleGeofence(20, "Level", 0, 0, 10, kLobbyLevel));
    fences.push_back(circleGeofence(21, "Point", 0, 0, 0));
    content.store(kNone, fences);
  }

  std::vector<std::string> chosen(__KVRGeofenceChecker& checker, double x) {
    return titles(checker.getGeofencesToRegister(fix(0, x, 0, 5)), fences);
  }

  std::vector<std::shared_ptr<__KVRGeofence>> fences;
};

TEST_F(RegistrationTest, NearestCandidatesUpToThePlatformCount) {
  content.setInteger(GeofenceItem::kGeofencesToRegisterMaxCountAndroid, 10);
  content.setInteger(GeofenceItem::kGeofencesToRegisterMaxCountIos, 3);
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  EXPECT_EQ(chosen(*checker, 0),
            (std::vector<std::string>{"G9", "G8", "G7", "G6", "G5", "G4", "G3", "G2", "G1", "G0"}));
  {
    DeviceOs ios("iOS");
    EXPECT_EQ(chosen(*checker, 0), (std::vector<std::string>{"G2", "G1", "G0"}));
  }
  // The distance limit grows to three radii: 10 m circles 280 m away are out at 200 m, a limit of
  // 5 m keeps only the circle within 30 m.
  content.setNumber(GeofenceItem::kGeofencesToRegisterMaxDistanceInMeters, 5.0);
  checker->loadGeofences(kNone, kT0);
  EXPECT_EQ(chosen(*checker, 520), (std::vector<std::string>{"G5"}));
  // Without a location: the first ones in identifier order.
  __KVRCalculatedLocation nowhere;
  EXPECT_EQ(titles(checker->getGeofencesToRegister(nowhere), fences).size(), 10u);
  EXPECT_EQ(titles(checker->getGeofencesToRegister(nowhere), fences).front(), "G11");
  content.setInteger(GeofenceItem::kGeofencesToRegisterMaxCountAndroid, 0);
  checker->loadGeofences(kNone, kT0);
  EXPECT_TRUE(checker->getGeofencesToRegister(fix(0, 0, 0, 5)).empty());
}

TEST_F(RegistrationTest, ThreeRadiiReachBeyondTheDistanceLimit) {
  content.store(kNone, {circleGeofence(1, "Wide", 280, 0, 100)});
  content.setNumber(GeofenceItem::kGeofencesToRegisterMaxDistanceInMeters, 200.0);
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  EXPECT_EQ(checker->getGeofencesToRegister(fix(0, 0, 0, 5)).size(), 1u);
}

TEST_F(RegistrationTest, ListsFollowSignificantMovesAndWaitForAPlatformSide) {
  content.setInteger(GeofenceItem::kGeofencesToRegisterMaxCountAndroid, 10);
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  platformTakes = false;
  checker->checkLocation(fix(0, 0, 0, 5));
  EXPECT_TRUE(handedOver.empty());
  checker->updateGeofencesToRegister();  // nothing took it, so it is still new
  EXPECT_TRUE(handedOver.empty());
  platformTakes = true;
  checker->offerPendingGeofencesToRegister();
  ASSERT_EQ(handedOver.size(), 1u);
  checker->offerPendingGeofencesToRegister();
  checker->updateGeofencesToRegister();  // the same list again is not handed on
  EXPECT_EQ(handedOver.size(), 1u);

  checker->checkLocation(fix(1, 999, 0, 5));  // not a significant move
  EXPECT_EQ(handedOver.size(), 1u);
  checker->checkLocation(fix(2, 1001, 0, 5));
  ASSERT_EQ(handedOver.size(), 2u);
  EXPECT_EQ(titles(handedOver.back(), fences).front(), "G11");

  content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, false);
  checker->onConfigurationManagerChangedGlobalConfiguration();
  ASSERT_EQ(handedOver.size(), 3u);
  EXPECT_TRUE(handedOver.back().empty());  // withdrawn once
  checker->onConfigurationManagerChangedGlobalConfiguration();
  EXPECT_EQ(handedOver.size(), 3u);
}

TEST_F(RegistrationTest, PlatformEnterMovesTheAssumedLocationAndKeepsTheReports) {
  content.setInteger(GeofenceItem::kGeofencesToRegisterMaxCountAndroid, 2);
  auto checker = makeChecker();
  checker->loadGeofences(kNone, kT0);
  checker->checkLocation(fix(0, 0, 0, 5));
  ASSERT_EQ(handedOver.size(), 1u);
  EXPECT_EQ(titles(handedOver.back(), fences), (std::vector<std::string>{"G1", "G0"}));
  // G11 lies 1.1 km away: its centre becomes the assumed location.
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 0, kT0 + 1}, false);
  EXPECT_EQ(take(), "E:G0 E:G11");
  ASSERT_EQ(handedOver.size(), 2u);
  EXPECT_EQ(titles(handedOver.back(), fences), (std::vector<std::string>{"G11", "G10"}));
  EXPECT_FALSE(content.storage->getKeyValueStore("geofenceCheckerAssumedCurrentLocation").empty());
  // An Exit report replaces the Enter; the platform mode re-applies it after the ignore period.
  checker->checkGeofenceServiceEvent({KVR::test::fidUuid(1), {}, 1, kT0 + 2}, false);
  EXPECT_EQ(take(), "");
  checker->recheckLatestEvents(kT0 + 100);
  EXPECT_EQ(take(), "X:G11");
}

}  // namespace
