// The core object started with the sample site, and a visitor's walk replayed through the real location
// and sensor data suppliers: sightings of the mapped beacons around the walk's path, by a path-loss model
// without noise, once per second, and (with fusion) motion and altitude samples of a synthetic walk,
// under a fake clock with every positioning timer ticked by hand. The calculated locations follow the
// walk from building A's ground floor up to its second floor and across the bridge into building B.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/data_manager_configuration.h"
#include "content/data_manager.h"
#include "core/app_state_manager.h"
#include "core/kavlor.h"
#include "fake_clock.h"
#include "foundation/file_helper.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "kavlor_fixture.h"
#include "loopback_backend.h"
#include "positioning/position_manager.h"
#include "sample_beacons.h"
#include "sample_site_params.h"
#include "sensor_streams.h"
#include "services/maintenance_manager.h"
#include "synthetic_walk.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::waitUntil;
using Type = __KVRDataType;

// One leg of the walk: from its start to its end time along its path, in one building and level.
struct WalkLeg {
  double from, to;
  std::vector<std::pair<double, double>> path;
  int building, level;
};

std::vector<WalkLeg> walkLegs() {
  std::vector<WalkLeg> legs;
  const nlohmann::json walk = KVR::test::readSampleJson(std::string(VELMORA_SAMPLE_SIM_DIR) + "/walk-main.json");
  for (const auto& s : walk["segments"]) {
    if (!s.contains("building")) continue;
    WalkLeg leg{s["from"], s["to"], {}, s["building"], s["level"]};
    for (const auto& point : s["path"]) leg.path.emplace_back(point[0], point[1]);
    legs.push_back(leg);
  }
  return legs;
}

// The walker's place at a time of the leg: along the path at an even pace.
std::pair<double, double> placeOnLeg(const WalkLeg& leg, double time) {
  if (leg.path.size() == 1) return leg.path[0];
  double length = 0;
  for (size_t i = 1; i < leg.path.size(); ++i) {
    length += std::hypot(leg.path[i].first - leg.path[i - 1].first, leg.path[i].second - leg.path[i - 1].second);
  }
  double along = length * std::clamp((time - leg.from) / (leg.to - leg.from), 0.0, 1.0);
  for (size_t i = 1; i < leg.path.size(); ++i) {
    const double dx = leg.path[i].first - leg.path[i - 1].first, dy = leg.path[i].second - leg.path[i - 1].second;
    const double step = std::hypot(dx, dy);
    if (along <= step && step > 0) {
      return {leg.path[i - 1].first + dx * along / step, leg.path[i - 1].second + dy * along / step};
    }
    along -= step;
  }
  return leg.path.back();
}

class KavlorPositioningTest : public testing::Test {
 protected:
  void SetUp() override {
    __KVRPositionManager::setManualTicks(true);
    core = KVR::test::makeCore();
    std::string packageError;
    params = KVR::test::sampleSiteParams(files, recorder, content, packageError);
    ASSERT_EQ(packageError, "");
    backend.serveContent(content, "client-1");
    const std::string versions = __KVRFileHelper::getContents(content + "/42/versions.json");
    backend.setAnswer(
        "/api/v8/sites/42/versions",
        LoopbackAnswer::json(200, std::regex_replace(versions, std::regex(R"re("cdnUrl"\s*:\s*"[^"]*")re"),
                                                     "\"cdnUrl\": \"" + backend.cdnUrl() + "\"")));
    backend.setAnswer("/api/v8/auth/token",
                      LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt("device-1"))));
    params._baseUrl = backend.baseUrl();
    core->setParams(params);
  }

  // Runs the core object with fusion on or off, once the content is in and the app in the foreground,
  // then moves to the fake clock; the first sighting in building A's corridor enters the building.
  void startWalking(bool fusionEnabled, bool beaconStatusUploads = false) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(runtime->_positionManager->setBoolean("isFusionEnabled", fusionEnabled, false));
    if (beaconStatusUploads) {
      ASSERT_TRUE(runtime->_dataManager->setBoolean(__KVRDataManagerConfiguration::kIsBeaconStatusesUploadEnabled,
                                                    true, false));
    }
    core->_configurationManager->updateRuntimeConfiguration(runtime);
    core->start();
    ASSERT_TRUE(waitUntil([&] { return core->_state.load() == __KavlorState::Running; }));
    ASSERT_TRUE(core->waitUntil({42}, {Type::Beacons, Type::Codec, Type::Sites, Type::Configuration}, 10.0));
    ASSERT_TRUE(waitUntil([&] { return core->_dataManager->updatesInProgress() == 0; }));
    core->_appStateManager->onAppStateChanged(2);
    clock = std::make_unique<KVR::test::FakeClock>(__KVRTime::systemNow());
    // The supplier takes its codecs on the global queue once it started.
    ASSERT_TRUE(waitUntil([&] {
      hearBeacons(101, 0, {1, 7});
      int building = -1;
      core->_positionManager->getQueue()->dispatchSync([&] { building = core->_positionManager->_currentBuildingId; });
      return building == 101;
    }));
  }

  void TearDown() override {
    clock.reset();
    core->stop();
    core.reset();
    __KVRPositionManager::setManualTicks(false);
  }

  // Every mapped beacon of the walker's building and level within 15 m, heard at the walk's time.
  void hearBeaconsAt(const WalkLeg& leg, double time) { hearBeacons(leg.building, leg.level, placeOnLeg(leg, time)); }
  void hearBeacons(int building, int level, std::pair<double, double> place) {
    KVR::test::hearBeacons(*core->_locationDataSupplier, beacons, clock->now(), building, level, place);
  }

  // One simulated second: the sightings, then the raw engine's and the manager's ticks.
  void runSecond(const WalkLeg& leg, double time) {
    clock->advance(std::chrono::seconds(1));
    hearBeaconsAt(leg, time);
    tickRawEngineAndManager();
  }

  void tickRawEngineAndManager() {
    __KVRPositionManager& manager = *core->_positionManager;
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    manager._rawPositionEngine->_queue->runTickNow();
    ASSERT_TRUE(manager._rawPositionEngine->_queue->dispatchSync([] {}));
    manager.getQueue()->runTickNow();
    ASSERT_TRUE(manager.getQueue()->dispatchSync([] {}));
  }

  // The supplier's deliveries reach the manager's queue through the advertiser; one round trip there
  // and on the raw engine's queue lets them all land.
  bool settled() {
    __KVRPositionManager& manager = *core->_positionManager;
    return manager.getQueue()->dispatchSync([] {}) && manager._rawPositionEngine->_queue->dispatchSync([] {});
  }

  KVR::test::TempDir files;
  std::string content;
  KVR::test::StateRecorder recorder;
  KVR::test::LoopbackBackend backend;
  __KavlorParams params;
  std::shared_ptr<__Kavlor> core;
  std::unique_ptr<KVR::test::FakeClock> clock;
  const std::vector<KVR::test::SampleBeacon> beacons = KVR::test::heardBeacons();
};

TEST_F(KavlorPositioningTest, TheWalkGoesUpALevelAndAcrossIntoTheOtherBuilding) {
  // Raw positions become locations directly: this walk has no motion samples.
  ASSERT_NO_FATAL_FAILURE(startWalking(false));
  const std::vector<WalkLeg> legs = walkLegs();
  ASSERT_GT(legs.size(), 2u);
  std::vector<std::pair<int, int>> visited;  // (building, level) of each change of the current location
  for (const WalkLeg& leg : legs) {
    for (double time = leg.from; time < leg.to; time += 1.0) {
      runSecond(leg, time);
      const __KVRCalculatedLocation location = core->_positionManager->getCurrentLocation();
      if (!location.isValid()) continue;
      const std::pair<int, int> where(location._buildingId, location._levelIndex);
      if (visited.empty() || visited.back() != where) visited.push_back(where);
    }
  }
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{101, 0}, {101, 2}, {102, 1}}));
  const __KVRCalculatedLocation last = core->_positionManager->getLastValidLocation();
  ASSERT_TRUE(last.getLevel());
  EXPECT_EQ(last.getLevel()->_index, 1);
  ASSERT_TRUE(last.getBuilding());
  EXPECT_EQ(last.getBuilding()->getInternalIdentifier(), 102);
}

// A beacon that reports its own state is heard by the running core object's maintenance manager, which
// uploads its status with the place the device heard it from.
TEST_F(KavlorPositioningTest, TheMaintenanceManagerReportsTheStatusOfABeaconHeardOnSite) {
  ASSERT_NO_FATAL_FAILURE(startWalking(false, true));
  for (int second = 0; second < 5; ++second) {
    clock->advance(std::chrono::seconds(1));
    hearBeacons(101, 0, {1, 7});
    ASSERT_NO_FATAL_FAILURE(tickRawEngineAndManager());
  }
  ASSERT_TRUE(core->_positionManager->getCurrentLocation().isValid());
  const KVR::test::SampleBeacon& beacon = beacons.front();
  const __KVRRawBeaconData reporting(clock->now(), 1, beacon.major, beacon.minor, beacon.uuid, -60,
                                     {{"kKVRUniqueNameKey", std::string("\x01\x02\xAB")},
                                      {"kKVRFirmwareKey", std::string("\x01\x02")},
                                      {"kKVRTxPowerKey", std::string("\xC5")},
                                      {"kKVRBatteryKey", std::string("\x50")}});
  const auto statusesPosted = [&] {
    for (const auto& request : backend.requests()) {
      if (request.path.find("/beacons/all/statuses") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(waitUntil([&] {
    core->_locationDataSupplier->feedBeaconData(reporting);
    core->_maintenanceManager->flushCache();
    return statusesPosted();
  }));
}

// The same walk with motion samples and fusion: the elevator ride, the corridor and the bridge as a
// synthetic walk whose truth places the sightings.
TEST_F(KavlorPositioningTest, FusedLocationsFollowTheWalkToo) {
  ASSERT_NO_FATAL_FAILURE(startWalking(true));
  KVR::test::SyntheticWalk walk(1, 7, 0);
  walk.stand(3).walkTo(16, 7).walkTo(17.25, 9.4).walkTo(17.25, 11.8).stand(2).rideElevator(8).stand(2);
  walk.walkTo(17.25, 7).walkTo(27.2, 7).walkTo(40.8, 7).walkTo(41.8, 2.6).walkTo(53, 2.6).stand(5);
  KVR::test::SensorStreamOptions options;
  options.start = clock->now();
  options.withNoise = false;
  const KVR::test::SensorStreams streams = KVR::test::makeSensorStreams(walk, options);

  __KVRPositionManager& manager = *core->_positionManager;
  std::vector<std::pair<int, int>> visited, walked;  // (building, level) of each change
  bool headed = false;
  size_t barometer = 0;
  for (size_t i = 0; i < streams.inertial.size(); ++i) {
    clock->set(streams.inertial[i].getTimestamp());
    core->_sensorDataSupplier->advertiseInertialData(streams.inertial[i]);
    while (barometer < streams.barometer.size() && streams.barometer[barometer].getTimestamp() <= clock->now()) {
      core->_sensorDataSupplier->advertiseBarometerData(streams.barometer[barometer++]);
    }
    if (i % 5 == 4) {  // 0.1 s
      ASSERT_TRUE(waitUntil([&] { return settled(); }));
      const __KVRTime::TimePoint now = clock->now();
      manager._fusionEngine->getQueue()->dispatchSync([&] { manager._fusionEngine->processMeasurements(now); });
    }
    if (i % 50 == 49) {  // 1 s
      const KVR::test::WalkTruth& truth = streams.truth[i];
      const int building = truth.x < 27.2 ? 101 : 102;
      const int level = building == 101 ? static_cast<int>(std::lround(truth.height / 4)) : 1;
      if (walked.empty() || walked.back() != std::make_pair(building, level)) walked.emplace_back(building, level);
      hearBeacons(building, level, {truth.x, truth.y});
      tickRawEngineAndManager();
      const __KVRCalculatedLocation location = manager.getCurrentLocation();
      if (!location.isValid()) continue;
      headed = headed || location._heading != KVR::kUnsetCoordinate;
      const std::pair<int, int> where(location._buildingId, location._levelIndex);
      if (visited.empty() || visited.back() != where) visited.push_back(where);
    }
  }
  EXPECT_EQ(visited, walked) << "the cabin passes level 1 on its way up";
  EXPECT_EQ(walked.back(), std::make_pair(102, 1));
  EXPECT_TRUE(headed) << "fusion gives the locations a heading";
}

}  // namespace
