/*
 * Drives a position manager with beacon sightings, raw and fused positions, GPS fixes, motion
 * samples and app state changes, and checks which engines run, what is registered with the sensor
 * supplier and which events reach the listener. Private members are mostly touched inside run, and
 * engine state and listener events are read after run or settle, because the work is handed
 * between queues. The listener accumulates events, also across managers rebuilt within one test,
 * so many tests take a count first and compare the difference. Several tests set the location
 * type, start time or beacon silence by hand to reach one branch without playing through the whole
 * sequence that leads there.
 */
#include "positioning/position_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/conversion_helper.h"
#include "position_manager_fixture.h"

namespace {

using KVR::LogLevel;
using KVR::test::PositionManagerFixture;

constexpr double kManagerPi = 3.14159265358979323846;

// Adds engine probes and sample builders to the fixture. The builders stamp their data with the
// fake clock's current time, so a test that needs old data must move the timestamp back itself.
class PositionManagerTest : public PositionManagerFixture {
 protected:
  // This flag is atomic and can be read from the test's thread, unlike the fusion engine's below.
  bool rawEngineRuns() { return manager->_rawPositionEngine->_isStarted.load(); }
  bool fusionEngineRuns() {
    bool started = false;
    // Reading the plain flag on the engine's own queue avoids a race with start and stop, and lets
    // tasks posted there earlier finish first.
    manager->_fusionEngine->getQueue()->dispatchSync([&] { started = manager->_fusionEngine->_isStarted; });
    return started;
  }
  // Enters building 101 on its first sighting: positioning runs there from now on.
  void enterMainBuilding(int level = 0) { feed(sighting(kMainBuilding, level, 1)); }
  // A device lying flat, top edge to magnetic north, now; without a gyroscope when asked.
  __KVRInertialData motionSample(bool withGyroscope) const {
    // Gravity lies wholly on z, so the device is flat. The field (0, 20, -40) has its horizontal
    // part along y alone, which puts magnetic north at the top edge. The third vector is the
    // gyroscope: zeros mean a device at rest, null means the sensor is missing.
    auto vector = [](double x, double y, double z) { return std::make_shared<__KVRVector3D>(__KVRVector3D{x, y, z}); };
    return __KVRInertialData(1, clock.now(), vector(0, 0, 9.81), vector(0, 20, -40),
                             withGyroscope ? vector(0, 0, 0) : nullptr, nullptr);
  }
  // The accuracies 1.5 and 0.2 are distinct so that a test can tell that each ends up in its own
  // field of the location. The current time keeps the position from being dropped as older than
  // the engine's last reset.
  __KVRFusionPosition fusionPosition(double heading, bool valid) const {
    __KVRFusionPosition position;
    position._x = 5;
    position._y = 6;
    position._levelIndex = 0;
    position._accuracy = 1.5;
    position._heading = heading;
    position._headingAccuracy = 0.2;
    position._isHeadingValid = valid;
    position._timestamp = clock.now();
    return position;
  }
};

TEST_F(PositionManagerTest, StartRegistersAndStopUnregistersWithoutTelling) {
  makeManager();
  EXPECT_EQ(sensorSupplier->entryCount(), 0u) << "construction registers with nothing";
  manager->start();
  EXPECT_EQ(sensorSupplier->entryCount(), 1u);
  EXPECT_FALSE(rawEngineRuns()) << "in beacon silence until the first beacon";
  // A second start must only warn: the supplier still has one entry afterwards, not two.
  manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "PositionManager already started, won't start again"));
  EXPECT_EQ(sensorSupplier->entryCount(), 1u);

  enterMainBuilding();
  EXPECT_TRUE(rawEngineRuns());
  EXPECT_TRUE(fusionEngineRuns());
  // Gives the manager a position to work on, so that the unset locations after stop are checked on
  // a manager that has been in use.
  run([&] { manager->onRawPositionEngineCalculatedPosition(rawPosition(1, 1, 0)); });
  settle();
  // Counted after settle, so that events still on their way from the raw position are not blamed
  // on stop.
  const size_t before = listener->eventCount();

  manager->stop();
  settle();
  EXPECT_EQ(sensorSupplier->entryCount(), 0u);
  EXPECT_FALSE(rawEngineRuns());
  EXPECT_FALSE(fusionEngineRuns());
  EXPECT_FALSE(manager->getCurrentLocation().isGeoValid());
  EXPECT_FALSE(manager->getLastValidLocation().isGeoValid());
  EXPECT_EQ(listener->eventCount(), before) << "stop tells no listener";
  run([&] {
    EXPECT_TRUE(manager->_isInBeaconSilence);
    EXPECT_EQ(manager->_buildingEstimator->getCurrentBuildingId(), KVR::kUnsetInteger);
    EXPECT_EQ(manager->_currentBuildingId, kMainBuilding) << "corrected by the next start's first check";
  });
  manager->stop();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "PositionManager stopped"));
}

// Background and foreground switch the supplier registrations and the engines while started; a stopped
// manager follows the app state but registers with nobody.
TEST_F(PositionManagerTest, AppStateSwitchesRegistrationsAndEnginesOnlyWhileStarted) {
  // Background positioning decides only about the raw engine: with it on, that engine keeps
  // running in the background. Fusion and the supplier registration end there in both cases.
  struct Case {
    bool backgroundPositioning;
    bool rawInBackground;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backgroundPositioning);
    if (manager) manager->stopQueue();
    manager.reset();
    // State 2 is the foreground and 3 the background. The manager is made while the app is in the
    // foreground, so the later change to 3 is a real transition.
    appState->change(2);
    // Set before startManager so that the new manager begins with this value; the old one was
    // discarded above.
    setFlag("isBackgroundPositioningEnabled", c.backgroundPositioning);
    startManager();
    enterMainBuilding();
    appState->change(3);
    settle();
    EXPECT_EQ(sensorSupplier->entryCount(), 0u);
    EXPECT_EQ(rawEngineRuns(), c.rawInBackground);
    EXPECT_FALSE(fusionEngineRuns());
    appState->change(2);
    settle();
    EXPECT_EQ(sensorSupplier->entryCount(), 1u);
    EXPECT_TRUE(rawEngineRuns());
    EXPECT_TRUE(fusionEngineRuns());
    manager->stop();
  }
  appState->change(3);
  appState->change(2);
  settle();
  EXPECT_EQ(sensorSupplier->entryCount(), 0u) << "a stopped manager does not start the sensors";
  EXPECT_FALSE(rawEngineRuns());
}

TEST_F(PositionManagerTest, NothingRunsBeforeTheFirstBuilding) {
  startManager();
  run([&] {
    // Beacon silence alone would keep the engines stopped. Clearing it by hand leaves the missing
    // building as the reason they stay off when their state is updated.
    manager->_isInBeaconSilence = false;
    manager->updateEnginesState();
  });
  EXPECT_FALSE(rawEngineRuns());
  EXPECT_FALSE(fusionEngineRuns());
  run([&] { manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.52, 6.62, 5)); });
  manager->stop();
  const size_t before = listener->eventCount();
  run([&] {
    // Type 1 is the one for which a fix becomes a location, so after stop it is the stopped state
    // that holds the location back, not the type.
    startFromLocationType(1);
    manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.52, 6.62, 5));
  });
  settle();
  EXPECT_EQ(listener->eventCount(), before) << "fixes after stop make no location";
}

// External locations of each type: the invalid ones are dropped; an Unknown one is advertised as it
// comes but kept as the last valid location only when it is a valid indoor location.
TEST_F(PositionManagerTest, ExternalLocationsReplaceInternalPositioning) {
  // A row pairs a declared type with a place that may not fit it, and says whether the location is
  // told to the listener and made current, and whether it also becomes the last valid one.
  struct Case {
    __KVRLocationType type;
    __KVRLocation where;
    bool advertised;
    bool keptAsLastValid;
  };
  const __KVRLocation indoor(__KVRGeoPoint(46.5222, 6.6282), 1, kSite, kMainBuilding);
  const __KVRLocation outdoor(__KVRGeoPoint(46.52, 6.62), KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger);
  // Latitude 95 lies beyond the 90 degree limit, so this place is invalid even outdoors, where no
  // level or building is asked for.
  const __KVRLocation nowhere(__KVRGeoPoint(95, 6.62), KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger);
  // The type picks the check. The outdoor place has no building or level and fails as Indoor but
  // passes as Outdoor; the impossible latitude fails as Outdoor, yet is advertised as Unknown
  // without replacing the last valid location.
  const Case cases[] = {
      {__KVRLocationType::Indoor, indoor, true, true},     {__KVRLocationType::Transition, indoor, true, true},
      {__KVRLocationType::Indoor, outdoor, false, false},  {__KVRLocationType::Outdoor, outdoor, true, true},
      {__KVRLocationType::Outdoor, nowhere, false, false}, {__KVRLocationType::Unknown, nowhere, true, false},
      {__KVRLocationType::Unknown, indoor, true, true},
  };
  startManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    run([&] { manager->stopTask(); });  // both locations unset again
    const size_t before = listener->named("location").size();
    __KVRCalculatedLocation location(c.where, c.type, __KVRLocationState::Active, 3, 0.1, 0.2,
                                     __KVRHeadingAccuracyClass::High);
    manager->feedExternalCalculatedLocation(location);
    settle();
    EXPECT_EQ(listener->named("location").size() - before, c.advertised ? 1u : 0u);
    EXPECT_EQ(__KVRCalculatedLocation::isEqual(manager->getCurrentLocation(), location), c.advertised);
    EXPECT_EQ(__KVRCalculatedLocation::isEqual(manager->getLastValidLocation(), location), c.keptAsLastValid);
  }
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Calculated invalid indoor location"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Calculated invalid outdoor location"));
}

TEST_F(PositionManagerTest, AnExternalLocationStopsInternalPositioningAndReportsItsLevel) {
  startManager();
  enterMainBuilding();
  manager->feedExternalCalculatedLocation(__KVRCalculatedLocation(
      __KVRLocation(__KVRGeoPoint(46.5222, 6.6282), 2, kSite, kMainBuilding), __KVRLocationType::Indoor,
      __KVRLocationState::Active, 3, 0.1, 0.2, __KVRHeadingAccuracyClass::High));
  settle();
  run([&] { EXPECT_FALSE(manager->_isStarted); });
  EXPECT_EQ(sensorSupplier->entryCount(), 0u);
  const auto levels = listener->named("level");
  // Entering the building on level 0 produced no position and so no level event; the single event
  // comes from the external location.
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].level, 2);
  // The location was passed in with bare identifiers, but the stored one also answers with level,
  // building and site objects.
  const __KVRCalculatedLocation stored = manager->getCurrentLocation();
  ASSERT_TRUE(stored.getLevel());
  EXPECT_EQ(stored.getLevel()->_index, 2);
  ASSERT_TRUE(stored.getBuilding());
  EXPECT_EQ(stored.getSite()->getInternalIdentifier(), kSite);
}

// Fusion headings are mathematical angles; locations carry compass headings.
TEST_F(PositionManagerTest, FusionPositionsBecomeLocationsWithCompassHeadings) {
  // The compass heading is pi/2 minus the fusion angle: 0 gives pi/2, pi/2 gives 0 and pi gives
  // -pi/2. An angle marked invalid, or one that is itself the unset value, gives an unset heading
  // of class Low; it must not be run through the subtraction.
  struct Case {
    double fusionHeading;
    bool valid;
    double heading;
    __KVRHeadingAccuracyClass headingClass;
  } cases[] = {{0, true, kManagerPi / 2, __KVRHeadingAccuracyClass::High},
               {kManagerPi / 2, true, 0, __KVRHeadingAccuracyClass::High},
               {kManagerPi, true, -kManagerPi / 2, __KVRHeadingAccuracyClass::High},
               {1.0, false, -999999, __KVRHeadingAccuracyClass::Low},
               {-999999, true, -999999, __KVRHeadingAccuracyClass::Low}};
  startManager();
  enterMainBuilding();
  for (const auto& c : cases) {
    manager->onFusionEngineCalculatedPosition(fusionPosition(c.fusionHeading, c.valid));
    settle();
    const __KVRCalculatedLocation location = manager->getCurrentLocation();
    EXPECT_NEAR(location._heading, c.heading, 1e-12) << c.fusionHeading;
    EXPECT_EQ(location._headingAccuracyClass, c.headingClass);
    EXPECT_DOUBLE_EQ(location._headingAccuracy, 0.2);
    EXPECT_DOUBLE_EQ(location._accuracy, 1.5);
    EXPECT_EQ(location._buildingId, kMainBuilding);
    EXPECT_EQ(location._siteId, kSite);
  }
  run([&] {
    // Projecting the geographic point back around the same site centre must return the x 5 and y 6
    // that went in. Another centre would shift the result.
    const __KVRPoint point =
        __KVRConversionHelper::toInternalCoordinates(manager->getCurrentLocation()._geoPoint, manager->_siteCenter);
    EXPECT_NEAR(point.x, 5, 1e-6);
    EXPECT_NEAR(point.y, 6, 1e-6);
  });
}

TEST_F(PositionManagerTest, ResultsFromBeforeAnEngineResetAreDropped) {
  startManager();
  enterMainBuilding();
  __KVRFusionPosition stale = fusionPosition(0, true);
  __KVRRawPosition staleRaw = rawPosition(1, 1, 0);
  // One microsecond before the clock's time is already too old here, while positions stamped with
  // the current time pass in the other tests. The comparison must therefore let a timestamp equal
  // to the reset time through.
  stale._timestamp -= std::chrono::microseconds(1);
  staleRaw._timestamp -= std::chrono::microseconds(1);
  manager->onFusionEngineCalculatedPosition(stale);
  manager->onRawPositionEngineCalculatedPosition(staleRaw);
  settle();
  EXPECT_TRUE(listener->named("location").empty());
  EXPECT_TRUE(listener->named("rawPosition").empty());
}

// Where a raw position goes: fusion in the foreground, the location directly in the background or with
// fusion off; with the type Outdoor it is only shown to the debug listeners.
TEST_F(PositionManagerTest, RawPositionsGoToFusionOrDirectlyToTheLocation) {
  // Fusion takes the raw position only when it is enabled and the app is active: the first row
  // goes to fusion, the second and third fail one condition each and go directly. The last row has
  // fusion off too, but type 1 keeps the position from becoming a location.
  struct Case {
    bool fusionEnabled;
    bool appActive;
    int locationType;
    bool direct;
  } cases[] = {{true, true, 0, false}, {false, true, 0, true}, {true, false, 0, true}, {false, true, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fusionEnabled << c.appActive << c.locationType);
    if (manager) manager->stopQueue();
    manager.reset();
    setFlag("isFusionEnabled", c.fusionEnabled);
    startManager();
    enterMainBuilding();
    const size_t locations = listener->named("location").size();
    const size_t raws = listener->named("rawPosition").size();
    run([&] {
      // Set directly rather than through the app state, so that only the routing decision changes
      // and no engine or registration is switched.
      manager->_isAppActive = c.appActive;
      startFromLocationType(c.locationType);
      manager->handleRawPosition(rawPosition(2, 3, 0));
    });
    settle();
    EXPECT_EQ(listener->named("location").size() - locations, c.direct ? 1u : 0u);
    EXPECT_EQ(listener->named("rawPosition").size() - raws, 1u) << "always shown to the debug listeners";
  }
}

TEST_F(PositionManagerTest, GpsRawPositionsReachFusionWithinTheAccuracyThreshold) {
  startManager();
  enterMainBuilding();
  // The threshold includes its limit: 30.0 is fed to fusion and 30.5 is not.
  for (double accuracy : {30.0, 30.5}) {
    __KVRRawPosition gps = rawPosition(1, 1, 0);
    gps._type = KVR::kGpsRawPosition;
    gps._accuracy = accuracy;
    run([&] { manager->processRawPosition(gps); });
    bool fed = false;
    manager->_fusionEngine->getQueue()->dispatchSync([&] {
      // The pointer is empty until something is fed. In the second round it still holds the first
      // position, so the accuracy is compared: 30.0 differs from 30.5, which shows that the second
      // one was refused.
      fed = manager->_fusionEngine->_latestRawPosition &&
            manager->_fusionEngine->_latestRawPosition->_accuracy == accuracy;
    });
    EXPECT_EQ(fed, accuracy <= 30.0) << accuracy;
  }
  EXPECT_TRUE(listener->named("location").empty()) << "a GPS raw position never becomes a location itself";
}

// A level change is announced with the level object of the site content, or a bare one.
TEST_F(PositionManagerTest, LevelChangesCarryALevelObject) {
  // With fusion off a raw position becomes a location at once, so its level can be announced
  // without waiting for a fusion result.
  setFlag("isFusionEnabled", false);
  startManager();
  enterMainBuilding();
  // The repeated 1 must not be announced again, so four positions give three events. Level 7 is
  // announced even though no level object is found for it.
  for (int level : {1, 1, 2, 7}) run([&] { manager->handleRawPosition(rawPosition(2, 3, level)); });
  // Then outdoors: a location without a level.
  run([&] {
    // A start time at the clock's epoch puts the warm-up far in the past, so that the location
    // type set next is not held back by it.
    manager->_startTime = {};
    startFromLocationType(1);
    manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12));
  });
  settle();
  std::vector<int> levels;
  for (const auto& event : listener->named("level")) levels.push_back(event.level);
  EXPECT_EQ(levels, (std::vector<int>{1, 2, 7, KVR::kUnsetInteger}))
      << "level 7 is not in the site content, and outdoors there is no level: bare levels";
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Could not find level object for buildingId = 101, levelIndex = 7"));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "Could not find level object for buildingId = -999999"))
      << "leaving to outdoors is no missing level";
}

TEST_F(PositionManagerTest, AnEqualConfigurationChangesNothing) {
  startManager();
  enterMainBuilding();
  // Kept to tell whether the manager swaps its configuration. An announcement without a changed
  // value must leave it in place; after the flag changes, the same call must replace it and stop
  // fusion while the raw engine goes on.
  const auto before = manager->_configuration;
  run([&] { manager->onConfigurationManagerChangedConfiguration(); });
  run([&] { EXPECT_EQ(manager->_configuration, before); });
  setFlag("isFusionEnabled", false);
  run([&] { manager->onConfigurationManagerChangedConfiguration(); });
  run([&] { EXPECT_NE(manager->_configuration, before); });
  EXPECT_TRUE(rawEngineRuns());
  EXPECT_FALSE(fusionEngineRuns());
}

// What a GPS fix gives by the location type: an outdoor location, a GPS raw position for fusion, or
// nothing beyond the stored fix.
TEST_F(PositionManagerTest, GpsFixesByLocationType) {
  // Type 1 turns the fix into a location and type 2 into a raw position. Types 3 and 0 produce
  // neither, so both differences stay at 0.
  struct Case {
    int locationType;
    size_t locations, rawPositions;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {0, 0, 0}};
  startManager();
  enterMainBuilding();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locationType);
    const size_t locations = listener->named("location").size();
    const size_t raws = listener->named("rawPosition").size();
    run([&] {
      // Past the warm-up, with high coverage and no beacon position: every type holds.
      manager->_startTime = {};
      startFromLocationType(c.locationType);
      manager->_isInBeaconSilence = false;
      manager->_lastRawPosition = __KVRRawPosition();
      // Three different beacons in the same building raise the coverage; the last raw position was
      // cleared above so that no beacon position speaks against the type under test.
      for (uint16_t minor = 1; minor <= 3; ++minor) {
        manager->_coverageEstimator->addMeasurement(
            KVR::makeBeaconMeasurement(sighting(kMainBuilding, 0, minor), manager->_siteCenter, 1.0));
      }
      manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12));
      // Handling a fix can re-evaluate the type. If it had changed, the counts below would
      // describe another type than the one in the row.
      EXPECT_EQ(locationType(), c.locationType);
    });
    settle();
    EXPECT_EQ(listener->named("location").size() - locations, c.locations);
    EXPECT_EQ(listener->named("rawPosition").size() - raws, c.rawPositions);
  }
}

// Outdoors the location follows the heading of the motion samples, at most ten times a second.
TEST_F(PositionManagerTest, OutdoorLocationsAreRefreshedByMotionSamples) {
  startManager();
  run([&] {
    manager->_startTime = {};
    startFromLocationType(1);
    manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12));
  });
  // Fifteen samples 0.02 s apart span 0.3 s, which allows three refreshes at one per 0.1 s; with
  // the location from the fix itself that makes four.
  for (int sample = 0; sample < 15; ++sample) {
    advance(0.02);
    run([&] { manager->onSensorDataSupplierReceivedInertialData(motionSample(true)); });
  }
  settle();
  const auto locations = listener->named("location");
  ASSERT_EQ(locations.size(), 4u) << "the fix, then one refresh per 0.1 s of samples";
  // The fix arrived before any motion sample, so its location has no heading yet; the later ones
  // take theirs from the samples.
  EXPECT_EQ(locations.front().location._heading, KVR::kUnsetCoordinate);
  EXPECT_NE(locations.back().location._heading, KVR::kUnsetCoordinate);
  EXPECT_EQ(locations.back().location._type, __KVRLocationType::Outdoor);
}

// Outdoors the locations are the GPS ones: fusion outputs, still made from the last indoor transform,
// neither become locations nor make the level flip between the building's level and none.
TEST_F(PositionManagerTest, OutdoorsFusionOutputsDoNotInterleaveWithGpsLocations) {
  startManager();
  enterMainBuilding();
  run([&] {
    manager->_startTime = {};
    startFromLocationType(1);
  });
  for (int round = 0; round < 3; ++round) {
    advance(0.1);
    run([&] {
      manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12));
      EXPECT_EQ(locationType(), 1);
    });
    advance(0.1);
    // This position is valid, current and on level 0, so nothing but the outdoor type keeps it
    // out. If it were used, the locations would number six instead of three, and the level would
    // switch between 0 and none.
    manager->onFusionEngineCalculatedPosition(fusionPosition(0, true));
    settle();
  }
  const auto locations = listener->named("location");
  ASSERT_EQ(locations.size(), 3u);
  for (const auto& event : locations) EXPECT_EQ(event.location._type, __KVRLocationType::Outdoor);
  EXPECT_TRUE(listener->named("level").empty());
  EXPECT_FALSE(log.contains(LogLevel::Warning, "Could not find level object"));
}

// A device without a gyroscope: its samples are not fused, and the runtime configuration switches
// fusion off, which the manager applies when the configuration manager announces it.
TEST_F(PositionManagerTest, MissingCriticalSensorsSwitchFusionOff) {
  startManager();
  enterMainBuilding();
  // Fusion must be seen running first, otherwise its being off at the end would prove nothing
  // about the missing gyroscope.
  ASSERT_TRUE(fusionEngineRuns());
  run([&] {
    manager->onSensorDataSupplierReceivedInertialData(motionSample(false));
    EXPECT_NE(manager->_heading, KVR::kUnsetCoordinate) << "the heading comes from gravity and field alone";
  });
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Critical sensors are missing, fusion will be disabled"));
  // The switch takes a detour through the configuration manager and arrives later, so it is polled
  // for. The empty run lets the manager's queue finish what it has before the engine is asked
  // again.
  EXPECT_TRUE(KVR::test::waitUntil([&] {
    run([] {});
    return !fusionEngineRuns();
  }));
  // Losing the gyroscope costs only fusion: raw positioning needs beacons, not motion data, and
  // must go on.
  EXPECT_TRUE(rawEngineRuns());
}

TEST_F(PositionManagerTest, WithoutAnArSessionTheTransformIsTheIdentity) {
  makeManager();
  // Asked of a manager that was never started, so the transform has to be usable from construction
  // on.
  const __KVRMatrix transform = manager->getMapToArTransform();
  EXPECT_EQ(transform.rows(), 3);
  EXPECT_EQ(transform.values(), __KVRMatrix::identity(3, 3).values());
}

}  // namespace
