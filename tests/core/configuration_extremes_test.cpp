// Every numeric configuration item at once at an extreme value, given through the real configuration
// manager as a downloaded or runtime setting would be: the core object over the sample site starts,
// walks a minute through the real location supplier with fusion on, and routes across the site. What
// it calculates is not checked, only that it neither trips a sanitizer nor spends unbounded time or
// memory on a value outside an item's range: every wait is bounded, and the program's time-out
// catches a loop that never ends. After each round a request still reaches the backend: no value may
// switch the network off.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "content/data_manager.h"
#include "core/app_state_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "fake_clock.h"
#include "foundation/file_helper.h"
#include "geometry/calculated_location.h"
#include "kavlor_fixture.h"
#include "loopback_backend.h"
#include "network/api_request.h"
#include "network/network_coordinator.h"
#include "package_maker.h"
#include "pathfinding/path_manager.h"
#include "positioning/position_manager.h"
#include "positioning/raw_position_engine.h"
#include "sample_beacons.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::waitUntil;

struct Extreme {
  const char* name;
  long long integer;
  double real;
};

void PrintTo(const Extreme& extreme, std::ostream* out) { *out << extreme.name; }

constexpr long long kHugeInteger = std::numeric_limits<int32_t>::max();
// Above the longest dispatch period a setting can give, plus a transfer to the loopback backend.
constexpr std::chrono::seconds kRequestBound{20};

const Extreme kExtremes[] = {
    {"Zero", 0, 0.0},
    {"MinusOne", -1, -1.0},
    {"Huge", kHugeInteger, 4294967296.0},
    {"NotANumber", std::numeric_limits<long long>::max(), std::numeric_limits<double>::quiet_NaN()},
    {"PlusLargest", std::numeric_limits<long long>::max(), 1e308},
    {"MinusLargest", std::numeric_limits<long long>::min(), -1e308},
};

// One numeric item of a section: its section's slot in the configuration, its key and its type.
struct NumericItem {
  std::shared_ptr<__KVRConfigurationSection> __KVRConfiguration::*section;
  int key;
  bool isInteger;
};

constexpr std::shared_ptr<__KVRConfigurationSection> __KVRConfiguration::*kSections[] = {
    &__KVRConfiguration::_positionManager,   &__KVRConfiguration::_sdk,         &__KVRConfiguration::_geofenceManager,
    &__KVRConfiguration::_locationSharing,   &__KVRConfiguration::_pathManager, &__KVRConfiguration::_poiManager,
    &__KVRConfiguration::_userInterface,     &__KVRConfiguration::_dataManager, &__KVRConfiguration::_appStateManager,
    &__KVRConfiguration::_augmentingReality, &__KVRConfiguration::_analytics,   &__KVRConfiguration::_product};

// Rounds of items: round i holds the i-th numeric item of every section that has one, so that within
// a section one item at a time leaves the usual value.
std::vector<std::vector<NumericItem>> itemRounds() {
  const __KVRConfiguration defaults(true);
  std::vector<std::vector<NumericItem>> rounds;
  for (auto slot : kSections) {
    size_t round = 0;
    const auto add = [&](int key, bool isInteger) {
      if (rounds.size() <= round) rounds.emplace_back();
      rounds[round++].push_back({slot, key, isInteger});
    };
    for (const auto& [key, holder] : (defaults.*slot)->_integerValues) add(key, true);
    for (const auto& [key, holder] : (defaults.*slot)->_floatValues) add(key, false);
  }
  return rounds;
}

// Sets the item in the runtime layer to the value, or back to its default.
void setItem(__KVRConfiguration& configuration, const NumericItem& item, const Extreme* extreme) {
  __KVRConfigurationSection& section = *(configuration.*item.section);
  if (item.isInteger) {
    const long long value = extreme ? extreme->integer : section._integerValues.at(item.key)._defaultValue;
    section.set(section._integerValues, item.key, value, false);
  } else {
    const double value = extreme ? extreme->real : section._floatValues.at(item.key)._defaultValue;
    section.set(section._floatValues, item.key, value, false);
  }
}

class ConfigurationExtremesTest : public testing::TestWithParam<Extreme> {
 protected:
  void SetUp() override {
    __KVRPositionManager::setManualTicks(true);
    _params = KVR::test::completeParams(_files, _recorder);
    _params._deviceIdentifier = "device-1";
    _params._clientCredentials[static_cast<int>(__KavlorEnvironment::Development)] = "dev-secret";
    _params._offlineContentPath = _files.path() + "/package";
    __KVRFileHelper::createDirectories(_params._offlineContentPath);
    ASSERT_EQ(KVR::packageMaker::makePackage(VELMORA_SAMPLE_CONTENT_DIR,
                                             _params._offlineContentPath + "/KavlorContent" +
                                                 KVR::environmentStorageSuffix(_params._environment) + ".zip"),
              "");
    _backend.serveContent(VELMORA_SAMPLE_CONTENT_DIR, "client-1");
    _backend.setAnswer("/api/v8/auth/token",
                       LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt("device-1"))));
    _params._baseUrl = _backend.baseUrl();
    _core->setParams(_params);
    // Raw positions become locations directly: the walk has no motion samples.
    auto rawOnly = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(rawOnly->_positionManager->setBoolean("isFusionEnabled", false, false));
    _core->_configurationManager->updateRuntimeConfiguration(rawOnly);
    _core->start();
    ASSERT_TRUE(waitUntil([&] { return _core->_state.load() == __KavlorState::Running; }));
    ASSERT_TRUE(_core->waitUntil({42}, kSiteTypes, 10.0));
    ASSERT_TRUE(waitUntil([&] { return _core->_dataManager->updatesInProgress() == 0; }));
    _core->_appStateManager->onAppStateChanged(2);
    _clock = std::make_unique<KVR::test::FakeClock>(__KVRTime::systemNow());
    // The supplier takes its codecs on the global queue once it started: heard until they decode.
    ASSERT_TRUE(waitUntil([&] {
      walkSecond({1.0, 7.0});
      int building = -1;
      _core->_positionManager->getQueue()->dispatchSync(
          [&] { building = _core->_positionManager->_currentBuildingId; });
      return building == 101;
    }));
    for (int second = 0; second < 5; ++second) walkSecond({1.0, 7.0});
  }

  void TearDown() override {
    _clock.reset();
    _core->stop();
    _core.reset();
    __KVRPositionManager::setManualTicks(false);
  }

  // The sightings and the ticks of one simulated second at the place.
  void walkSecond(std::pair<double, double> place) {
    __KVRPositionManager& manager = *_core->_positionManager;
    _clock->advance(std::chrono::seconds(1));
    KVR::test::hearBeacons(*_core->_locationDataSupplier, _beacons, _clock->now(), 101, 0, place);
    manager._rawPositionEngine->_queue->runTickNow();
    manager._rawPositionEngine->_queue->dispatchSync([] {});
    manager.getQueue()->runTickNow();
    manager.getQueue()->dispatchSync([] {});
  }

  // Hands the coordinator a request of its own path; true once the backend has heard it.
  bool requestReachesTheBackend(const std::string& path) {
    _core->_networkCoordinator->sendApiRequest(
        std::make_shared<__KVRApiRequest>(path, __KVRHttpMethod::Get, "", __KVRApiTaskType::Data),
        __KVRHttpPriority::Normal, false, false);
    return waitUntil([&] { return _backend.requestCount("/api/v8" + path) > 0; }, kRequestBound);
  }

  // A few seconds along building A's ground-floor corridor, then a route from the visitor to the
  // pavilion.
  void walkAndRoute(int seconds) {
    for (int second = 0; second < seconds; ++second) walkSecond({1.0 + 0.5 * second, 7.0});
    _core->_pathManager->calculatePath({kPavilion});
  }

  const std::shared_ptr<__KVRLocationAware> kPavilion = std::make_shared<__KVRLocation>(
      __KVRGeoPoint(46.5220000 + 3.15 * 8.9959e-6, 6.6280000 + 55.85 * 1.30324e-5), 1, 42, 102);

  const std::set<__KVRDataType> kSiteTypes = {__KVRDataType::Beacons, __KVRDataType::Codec, __KVRDataType::Sites,
                                              __KVRDataType::Graph, __KVRDataType::Obstacles};
  KVR::test::TempDir _files;
  KVR::test::LoopbackBackend _backend;
  KVR::test::StateRecorder _recorder;
  __KavlorParams _params;
  std::shared_ptr<__Kavlor> _core = KVR::test::makeCore();
  std::unique_ptr<KVR::test::FakeClock> _clock;
  const std::vector<KVR::test::SampleBeacon> _beacons = KVR::test::heardBeacons();
};

// Round by round, so that the calculations that read an item are reached with the other items of its
// section at their usual values: the round's items at the extreme (and the last round's back at their
// defaults), then a short walk, a route and a request to the backend.
TEST_P(ConfigurationExtremesTest, EachItemAtTheExtremeKeepsTheCoreBounded) {
  walkAndRoute(20);
  std::vector<NumericItem> previous;
  int roundNumber = 0;
  for (const std::vector<NumericItem>& round : itemRounds()) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    for (const NumericItem& item : previous) setItem(*runtime, item, nullptr);
    for (const NumericItem& item : round) setItem(*runtime, item, &GetParam());
    _core->_configurationManager->updateRuntimeConfiguration(runtime);
    walkAndRoute(3);
    EXPECT_TRUE(requestReachesTheBackend("/probe/" + std::to_string(++roundNumber))) << "round " << roundNumber;
    previous = round;
  }
  EXPECT_EQ(_core->_state.load(), __KavlorState::Running);
}

INSTANTIATE_TEST_SUITE_P(EveryNumericItem, ConfigurationExtremesTest, testing::ValuesIn(kExtremes),
                         [](const testing::TestParamInfo<Extreme>& extreme) {
                           return std::string(extreme.param.name);
                         });

}  // namespace
