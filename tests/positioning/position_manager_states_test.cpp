#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graph_model/graph_storage.h"
#include "parsed_json.h"
#include "position_manager_fixture.h"

namespace {

using KVR::LogLevel;
using KVR::test::PositionManagerFixture;

class PositionManagerStatesTest : public PositionManagerFixture {};

// The inputs of the indoor and outdoor decision as the manager reads them: beacon silence, a beacon
// position in a building, a fresh GPS fix and high beacon coverage (the rules alone:
// location_type_machine_test.cpp).
struct TypeCase {
  int from;
  bool silence, beaconPosition, gps, coverage;
  int to;
};

TEST_F(PositionManagerStatesTest, LocationTypeFollowsTheTransitionTable) {
  const TypeCase cases[] = {
      // Unknown
      {0, true, false, true, false, 1},
      {0, true, false, false, true, 0},
      {0, false, true, false, true, 3},
      {0, false, false, false, true, 0},
      {0, false, true, true, false, 1},
      {0, false, true, false, false, 3},
      {0, false, false, false, false, 0},
      // Outdoor
      {1, false, true, true, true, 3},
      {1, false, false, true, true, 1},
      {1, false, true, false, false, 0},
      {1, false, true, true, false, 1},
      {1, true, false, false, false, 0},
      // Transition
      {2, true, false, true, false, 1},
      {2, true, false, false, false, 0},
      {2, false, true, true, true, 3},
      {2, false, true, true, false, 2},
      // Indoor
      {3, true, false, true, false, 1},
      {3, true, false, false, false, 0},
      {3, false, true, true, false, 2},
      {3, false, true, false, false, 3},
      {3, false, true, true, true, 3},
  };
  makeManager();
  for (const TypeCase& c : cases) {
    int type = -1;
    run([&] {
      const __KVRTime::TimePoint now = clock.now();
      manager->_startTime = now - std::chrono::seconds(10);
      startFromLocationType(c.from);
      manager->_isInBeaconSilence = c.silence;
      setBuildingInForce(kMainBuilding);
      manager->_lastRawPosition = c.beaconPosition ? rawPosition(1, 2, 0) : __KVRRawPosition();
      manager->_isInGpsSilence = !c.gps;
      manager->_lastGpsLocation = c.gps ? __KVRGpsLocation(now, 46.52, 6.62, 8) : __KVRGpsLocation();
      manager->_coverageEstimator->_measurements.clear();
      // High coverage in the table has held long enough to count as an entrance.
      manager->_coverageEstimator->_highSince = c.coverage ? now - std::chrono::seconds(10) : __KVRTime::TimePoint();
      for (uint16_t minor = 1; c.coverage && minor <= 3; ++minor) {
        __KVRInternalBeaconData measurement =
            KVR::makeBeaconMeasurement(sighting(kMainBuilding, 0, minor), __KVRGeoPoint(46.522, 6.628), 1.0);
        manager->_coverageEstimator->addMeasurement(measurement);
      }
      manager->updateLocationType();
      type = locationType();
    });
    EXPECT_EQ(type, c.to) << "from " << c.from << " S=" << c.silence << " B=" << c.beaconPosition << " G=" << c.gps
                          << " C=" << c.coverage;
  }
}

// Indoors reached from Outdoor or Unknown starts the fusion filter afresh, so that the indoor estimate
// begins from the raw positions inside, not from what it learnt before the door; from Transition or
// within Indoor it carries on.
TEST_F(PositionManagerStatesTest, FusionStartsAfreshWhenIndoorsIsEnteredFromOutdoorOrUnknown) {
  const struct {
    int from;
    bool gps;
    bool restarted;
  } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}, {3, true, false}};
  makeManager();
  for (const auto& c : cases) {
    __KVRFusionEngine& fusion = *manager->_fusionEngine;
    ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] {
      fusion._isStarted = true;
      fusion._inertialNavigator->_hasHeading = true;
    }));
    fusion.feedRawPosition(rawPosition(-20, 7, 0));
    ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] { fusion.processMeasurements(clock.now()); }));
    run([&] {
      const __KVRTime::TimePoint now = clock.now();
      manager->_startTime = now - std::chrono::seconds(10);
      startFromLocationType(c.from);
      manager->_isInBeaconSilence = false;
      setBuildingInForce(kMainBuilding);
      manager->_lastRawPosition = rawPosition(1, 2, 0);
      manager->_isInGpsSilence = !c.gps;
      manager->_lastGpsLocation = c.gps ? __KVRGpsLocation(now, 46.52, 6.62, 8) : __KVRGpsLocation();
      manager->_coverageEstimator->_measurements.clear();
      manager->_coverageEstimator->_highSince = now - std::chrono::seconds(10);
      for (uint16_t minor = 1; minor <= 3; ++minor) {
        manager->_coverageEstimator->addMeasurement(
            KVR::makeBeaconMeasurement(sighting(kMainBuilding, 0, minor), __KVRGeoPoint(46.522, 6.628), 1.0));
      }
      manager->updateLocationType();
      EXPECT_EQ(locationType(), 3) << "from " << c.from;
    });
    bool hasFilter = false;
    ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] { hasFilter = fusion._particleFilter != nullptr; }));
    EXPECT_EQ(hasFilter, !c.restarted) << "from " << c.from;
    // The next raw position, inside, is where the new filter starts.
    fusion.feedRawPosition(rawPosition(3, 7, 0));
    __KVRPoint mean{};
    ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] {
      if (!fusion._particleFilter) fusion.processMeasurements(clock.now());
      mean = fusion._particleFilter->getMeanParticle()._position;
    }));
    if (c.restarted) {
      EXPECT_NEAR(mean.x, 3, 1.0) << "from " << c.from;
      EXPECT_TRUE(log.contains(LogLevel::Info, "Restarting fusion filter")) << "from " << c.from;
    }
  }
}

// Faint beacons heard through a facade lift the coverage over the threshold some metres before the
// door: indoors from outside (Outdoor or Unknown) needs it high at every decision for 3 s by default,
// and a dip starts the count again; back from Transition it needs no wait.
// The wait is a setting: 0 turns indoor at the first decision with high coverage, a longer one waits
// that long, whichever side (Outdoor or Unknown) the visitor comes from.
class PositionManagerCoverageHoldTest : public PositionManagerStatesTest,
                                        public ::testing::WithParamInterface<double> {};

TEST_P(PositionManagerCoverageHoldTest, IndoorsFromOutsideWaitsForTheCoverageToHold) {
  const double hold = GetParam();
  struct Step {
    double after;  // s since the previous decision
    bool coverage;
    int expected;
  };
  struct Case {
    int from;
    bool gps;
    std::vector<Step> steps;
  };
  std::vector<Case> cases;
  if (hold == 3.0) {
    cases = {
        {1, true, {{0, true, 1}, {1, true, 1}, {1, false, 1}, {1, true, 1}, {2, true, 1}, {1, true, 3}}},
        {0, false, {{0, true, 0}, {2, true, 0}, {1, true, 3}}},
        {2, true, {{0, true, 3}}},
    };
  } else if (hold == 0.0) {
    cases = {{1, true, {{0, false, 1}, {1, true, 3}}}, {0, false, {{0, true, 3}}}, {2, true, {{0, true, 3}}}};
  } else {
    cases = {{1, true, {{0, true, 1}, {hold - 0.5, true, 1}, {0.5, true, 3}}},
             {0, false, {{0, true, 0}, {hold - 0.5, true, 0}, {0.5, true, 3}}}};
  }
  if (hold != 3.0) setReal("highBeaconCoverageHoldDuration", hold);
  makeManager();
  for (const auto& c : cases) {
    run([&] {
      startFromLocationType(c.from);
      manager->_coverageEstimator->_measurements.clear();
      manager->_coverageEstimator->_highSince = {};
    });
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      advance(step.after);
      int type = -1;
      run([&] {
        const __KVRTime::TimePoint now = clock.now();
        manager->_startTime = now - std::chrono::seconds(10);
        manager->_isInBeaconSilence = false;
        setBuildingInForce(kMainBuilding);
        manager->_lastRawPosition = rawPosition(1, 2, 0);
        manager->_isInGpsSilence = !c.gps;
        manager->_lastGpsLocation = c.gps ? __KVRGpsLocation(now, 46.52, 6.62, 8) : __KVRGpsLocation();
        manager->_coverageEstimator->_measurements.clear();
        for (uint16_t minor = 1; step.coverage && minor <= 3; ++minor) {
          manager->_coverageEstimator->addMeasurement(
              KVR::makeBeaconMeasurement(sighting(kMainBuilding, 0, minor), __KVRGeoPoint(46.522, 6.628), 1.0));
        }
        manager->updateLocationType();
        type = locationType();
      });
      EXPECT_EQ(type, step.expected) << "from " << c.from << ", step " << i;
    }
  }
}

// 3 s is the default; 0 is the rule without a wait.
INSTANTIATE_TEST_SUITE_P(Holds, PositionManagerCoverageHoldTest, ::testing::Values(3.0, 0.0, 5.0, 12.0));

// A graph node of site 42 at the point; a portal of the group when one is given.
std::shared_ptr<__KVRGraphNode> portalNode(const std::string& fid, int building, int level, double lat, double lon,
                                           const std::string& group) {
  char text[512];
  std::snprintf(text, sizeof text,
                R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.7f, %.7f]}, "properties": )"
                R"({"fid": "%s", "typeCode": "bridge-node", "name": "Bridge", "sid": 42, "bid": %d, "lvl": %d, )"
                R"("portalGroupId": "%s"}})",
                lon, lat, fid.c_str(), building, level, group.c_str());
  KVR::test::ParsedJson json(text);
  return std::make_shared<__KVRGraphNode>(json.value());
}

// A building change takes the level the site graph's portals join to the level left (a bridge from the
// main building's level 2 to the pavilion's level 1) into the raw engine, so the first beacons heard in
// the new building do not decide the level alone, and fusion goes on in the site's one frame with that
// level; a level with no way across leaves it to the beacons and starts fusion afresh.
TEST_F(PositionManagerStatesTest, TheLevelLeftIsCarriedAcrossABuildingChange) {
  auto graph = std::make_shared<__KVRSiteGraph>(kSite, __KVRSiteGraph::Nodes());
  const std::string group = "0d5a3f9e-6c21-4b8e-9f47-2a1c3e5b7d90";
  graph->addNode(portalNode("1b4e28ba-2fa1-11d2-883f-0016d3cca427", kMainBuilding, 2, 46.5225, 6.6289, group));
  graph->addNode(portalNode("2b4e28ba-2fa1-11d2-883f-0016d3cca427", kPavilion, 1, 46.5225, 6.6301, group));
  ASSERT_TRUE(__KVRGraphStorage(dataStorage).setGraph(kSite, graph));
  const struct {
    int levelLeft;
    int expected;
    bool carried;
  } cases[] = {{2, 1, true}, {0, KVR::kUnsetInteger, false}};
  startManager();
  size_t carried = 0;
  for (const auto& c : cases) {
    __KVRFusionEngine& fusion = *manager->_fusionEngine;
    std::shared_ptr<__KVRInertialNavigator> navigatorBefore;  // held, so that no new one takes its place
    run([&] {
      // Hearing beacons: the engines run, and stopping them would drop what the reset carried.
      manager->_isInBeaconSilence = false;
      manager->_buildingEstimator->reset();
      manager->_buildingEstimator->enterBuilding(kMainBuilding);
      manager->checkForBuildingChange();
      ASSERT_EQ(manager->_currentBuildingId, kMainBuilding);
      manager->_lastProcessedLocation = __KVRCalculatedLocation(
          __KVRLocation(__KVRGeoPoint(46.5225, 6.6290), c.levelLeft, kSite, kMainBuilding), __KVRLocationType::Indoor,
          __KVRLocationState::Active, 2.0, 0.0, 0.5, __KVRHeadingAccuracyClass::High);
      ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] {
        fusion._latestLevelIndex = c.levelLeft;
        navigatorBefore = fusion._inertialNavigator;
      }));
      // The building left had a configuration of its own, which a new one replaces.
      auto left = std::make_shared<__KVRConfiguration>(true);
      left->_positionManager->set(left->_positionManager->_floatValues,
                                  __KVRPositionManagerConfiguration::Item::kTypicalLevelHeight, 3.5, false);
      manager->_configuration = left;
      manager->_buildingEstimator->exitCurrentBuilding();
      manager->_buildingEstimator->enterBuilding(kPavilion);
      manager->checkForBuildingChange();
      EXPECT_EQ(manager->_currentBuildingId, kPavilion);
      EXPECT_NE(manager->_configuration, left) << "from level " << c.levelLeft;
    });
    int level = -1;
    __KVRRawPositionEngine& raw = *manager->_rawPositionEngine;
    ASSERT_TRUE(raw._queue->dispatchSync([&] { level = raw._currentLevel; }));
    EXPECT_EQ(level, c.expected) << "from level " << c.levelLeft;
    int fusedLevel = -1;
    bool keptNavigator = false, tookConfiguration = false;
    const std::shared_ptr<__KVRConfiguration> entered = manager->_configuration;
    ASSERT_TRUE(fusion.getQueue()->dispatchSync([&] {
      fusedLevel = fusion._latestLevelIndex;
      keptNavigator = fusion._inertialNavigator == navigatorBefore;
      tookConfiguration = fusion._configuration == entered;
    }));
    EXPECT_TRUE(tookConfiguration) << "from level " << c.levelLeft;
    EXPECT_EQ(fusedLevel, c.expected) << "from level " << c.levelLeft;
    EXPECT_EQ(keptNavigator, c.carried) << "from level " << c.levelLeft;
    if (c.carried) ++carried;
    EXPECT_EQ(log.count(LogLevel::Info, "Entering building 102 on level 1 from level 2 of building 101"), carried)
        << "from level " << c.levelLeft;
  }
}

TEST_F(PositionManagerStatesTest, LocationTypeWaitsForTheWarmUpAfterStart) {
  startManager();
  struct {
    double sinceStart;
    int expected;
  } steps[] = {{4.9, 0}, {5.0, 1}};
  for (const auto& step : steps) {
    int type = -1;
    run([&] {
      manager->_startTime = clock.now() - __KVRTime::Duration(static_cast<int64_t>(step.sinceStart * 1000000));
      startFromLocationType(0);
      manager->_isInGpsSilence = false;
      manager->_lastGpsLocation = __KVRGpsLocation(clock.now(), 46.52, 6.62, 8);
      manager->updateLocationType();
      type = locationType();
    });
    EXPECT_EQ(type, step.expected) << step.sinceStart << " s after start";
  }
}

// Fading after more than 5 s without beacons, lost after more than 30 s, silence at 60 s with an unset
// current location while the last valid one stays; one beacon clears it all, and the next silence
// announces again.
TEST_F(PositionManagerStatesTest, SilenceFadingAndLostFollowTheTimeSinceTheLastBeacon) {
  setFlag("isFusionEnabled", false);
  startManager();
  feed(sighting(kMainBuilding, 1, 1));
  run([&] { manager->onRawPositionEngineCalculatedPosition(rawPosition(3, 4, 1)); });
  settle();
  const __KVRCalculatedLocation fix = manager->getLastValidLocation();
  ASSERT_EQ(fix._levelIndex, 1);
  ASSERT_EQ(fix._buildingId, kMainBuilding);
  EXPECT_EQ(fix._state, __KVRLocationState::Active);

  struct Step {
    double at;  // seconds since the beacon
    std::vector<std::string> events;
  };
  const Step steps[] = {{5.0, {}},  {5.1, {"fading"}},    {6.0, {}}, {30.0, {}}, {30.1, {"lost"}},
                        {59.9, {}}, {60.0, {"location"}}, {61.0, {}}};
  double now = 0;
  for (const Step& step : steps) {
    advance(step.at - now);
    now = step.at;
    const size_t before = listener->eventCount();
    tick();
    std::vector<std::string> events = listener->names();
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(events, step.events) << "at " << step.at << " s";
  }
  const __KVRCalculatedLocation silent = listener->named("location").back().location;
  EXPECT_EQ(silent._type, __KVRLocationType::Unknown);
  EXPECT_EQ(silent._state, __KVRLocationState::Unknown);
  EXPECT_FALSE(silent.isGeoValid());
  EXPECT_TRUE(__KVRCalculatedLocation::isEqual(manager->getLastValidLocation(), fix));
  run([&] { EXPECT_TRUE(manager->_isInBeaconSilence); });

  feed(sighting(kMainBuilding, 1, 1));
  run([&] {
    EXPECT_FALSE(manager->_isInBeaconSilence);
    EXPECT_FALSE(manager->_isPositionFaded);
    EXPECT_FALSE(manager->_isPositionLost);
  });
  advance(5.1);
  const size_t before = listener->eventCount();
  tick();
  EXPECT_EQ(listener->eventCount(), before + 1);
  EXPECT_EQ(listener->names().back(), "fading");
}

TEST_F(PositionManagerStatesTest, SilenceWithAFixGivesAnOutdoorLocation) {
  startManager();
  feed(sighting(kMainBuilding, 0, 1));
  run([&] {
    manager->_lastGpsLocation = __KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12);
    manager->_heading = 0.5;
  });
  advance(60);
  tick();
  const auto locations = listener->named("location");
  ASSERT_FALSE(locations.empty());
  const __KVRCalculatedLocation outdoor = locations.back().location;
  EXPECT_EQ(outdoor._type, __KVRLocationType::Outdoor);
  EXPECT_EQ(outdoor._state, __KVRLocationState::Active);
  EXPECT_DOUBLE_EQ(outdoor._headingAccuracy, 1.5707963267948966);
  EXPECT_EQ(outdoor._headingAccuracyClass, __KVRHeadingAccuracyClass::Low);
  EXPECT_DOUBLE_EQ(outdoor._heading, 0.5);
  EXPECT_DOUBLE_EQ(outdoor._accuracy, 12);
  EXPECT_TRUE(listener->named("level").empty()) << "no level before, none outdoors";
}

TEST_F(PositionManagerStatesTest, GpsSilenceKeepsTheLocationWhileBeaconsPosition) {
  startManager();
  run([&] { manager->onLocationDataSupplierReceivedGpsLocation(__KVRGpsLocation(clock.now(), 46.5219, 6.6279, 12)); });
  run([&] { EXPECT_FALSE(manager->_isInGpsSilence); });
  struct {
    bool beaconPosition;
    size_t locations;
  } cases[] = {{true, 0}, {false, 1}};
  for (const auto& c : cases) {
    run([&] {
      manager->_isInGpsSilence = false;
      manager->_lastGpsTime = clock.now();
      manager->_lastRawPosition = c.beaconPosition ? rawPosition(1, 1, 0) : __KVRRawPosition();
    });
    const size_t before = listener->named("location").size();
    advance(120);
    tick();
    run([&] {
      EXPECT_TRUE(manager->_isInGpsSilence);
      EXPECT_FALSE(KVR::isGpsFixValid(manager->_lastGpsLocation));
    });
    EXPECT_EQ(listener->named("location").size() - before, c.locations) << "beacon position " << c.beaconPosition;
  }
}

// Leaving the building after the region time-out takes two checks; the building, site and centre go
// unset together and the engines stop.
TEST_F(PositionManagerStatesTest, TheBuildingIsLeftOnTheSecondExpiredCheck) {
  startManager();
  feed(sighting(kMainBuilding, 0, 1));
  run([&] { EXPECT_TRUE(manager->_rawPositionEngine->_isStarted.load()); });
  run([&] { manager->_lastBeaconTime = clock.now() + std::chrono::seconds(400); });  // no beacon silence
  advance(300.5);
  tick();
  run([&] {
    EXPECT_EQ(manager->_currentBuildingId, kMainBuilding);
    EXPECT_TRUE(manager->_buildingEstimator->_isExitPending);
  });
  advance(1);
  tick();
  run([&] {
    EXPECT_EQ(manager->_currentBuildingId, KVR::kUnsetInteger);
    EXPECT_EQ(manager->_currentSiteId, KVR::kUnsetInteger);
    EXPECT_FALSE(KVR::isGeoPointValid(manager->_siteCenter));
    EXPECT_FALSE(manager->_rawPositionEngine->_isStarted.load()) << "no building, no positioning";
  });
  EXPECT_TRUE(log.contains(LogLevel::Info, "Exiting building (id :101)"));
}

TEST_F(PositionManagerStatesTest, AServiceStateIsAnnouncedOnceAndReadThroughTheQueue) {
  makeManager();
  for (int state : {6, 6, 2}) {
    run([&] { manager->onLocationDataSupplierChangedServiceState(static_cast<__KVRPositioningServiceState>(state)); });
  }
  settle();
  const auto announced = listener->named("serviceState");
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(announced[0].level, 6);
  EXPECT_EQ(announced[1].level, 2);
  EXPECT_EQ(manager->getServiceState(), static_cast<__KVRPositioningServiceState>(2));
  manager->stopQueue();
  EXPECT_EQ(manager->getServiceState(), static_cast<__KVRPositioningServiceState>(0)) << "Unknown once stopped";
}

}  // namespace
