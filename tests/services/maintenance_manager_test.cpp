#include "services/maintenance_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/data_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "input_model/beacon_data.h"
#include "fake_configuration_manager.h"
#include "log_capture.h"
#include "network/non_versioned_requests.h"
#include "request_builder_harness.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeConfigurationManager;
using KVR::test::LogCapture;
using KVR::test::RequestBuilderHarness;

class FakeMaintenanceSources : public __KVRMaintenanceSources {
 public:
  __KVRLocation getCurrentLocation() override { return _location; }
  void addListener(const std::shared_ptr<__KVRMaintenanceManager>&, const std::shared_ptr<__KVRDispatchQueue>&) override {
    ++_listeners;
  }
  void removeListener(const std::shared_ptr<__KVRMaintenanceManager>&) override { --_listeners; }

  __KVRLocation _location{__KVRGeoPoint(47.5, 8.5), 1, 2, 3};
  int _listeners = 0;
};

__KVRBeaconData sighting(uint16_t minor, const std::string& battery, const std::string& firmware = "\x01\x02") {
  __KVRRawBeaconData raw(__KVRTime::now(), BeaconSourceAndroid, 7, minor, __KVRUuid(1, 2), -70,
                         {{"kKVRUniqueNameKey", std::string("\x01\x02\xAB")},
                          {"kKVRFirmwareKey", firmware},
                          {"kKVRTxPowerKey", std::string("\xC5")},
                          {"kKVRBatteryKey", battery}});
  return __KVRBeaconData(raw, __KVRLocation(), true, {});
}

class MaintenanceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { setUploads(true); }
  void TearDown() override { _manager->stopQueue(); }

  void setUploads(bool enabled) {
    ASSERT_TRUE(_configurationManager->_configuration->_dataManager->setBoolean(
        __KVRDataManagerConfiguration::kIsBeaconStatusesUploadEnabled, enabled, false));
  }
  void setPositioning(bool enabled) {
    ASSERT_TRUE(_configurationManager->_configuration->_positionManager->setBoolean(
        __KVRPositionManagerConfiguration::kIsCoreLocationEnabled, enabled, false));
  }
  void hear(const __KVRBeaconData& beacon, int64_t afterMilliseconds = 0) {
    _harness._clock.advance(std::chrono::milliseconds(afterMilliseconds));
    _manager->onLocationDataSupplierReceivedBeaconData(beacon);
  }
  nlohmann::json flushedBody() {
    _manager->flushCache();
    return nlohmann::json::parse(_harness.nextTransfer().package->_request->_requestData);
  }

  RequestBuilderHarness _harness;
  std::shared_ptr<FakeConfigurationManager> _configurationManager = std::make_shared<FakeConfigurationManager>();
  std::shared_ptr<FakeMaintenanceSources> _sources = std::make_shared<FakeMaintenanceSources>();
  std::shared_ptr<__KVRMaintenanceManager> _manager = std::make_shared<__KVRMaintenanceManager>(
      std::make_shared<__KVRNonVersionedRequests>(_harness._coordinator), _configurationManager, _sources);
};

TEST_F(MaintenanceManagerTest, OneRecordPerBeaconWithItsShortestIntervalAndLatestBattery) {
  _manager->start();
  hear(sighting(1, "\x50"));
  hear(sighting(1, "\xF6", "\x09"), 1000);
  hear(sighting(1, "\x40"), 30);
  hear(sighting(2, ""));
  const nlohmann::json body = flushedBody();
  ASSERT_EQ(body.size(), 2u);
  const nlohmann::json& first = body[0];
  EXPECT_EQ(first["minor"], 1);
  EXPECT_EQ(first["major"], 7);
  EXPECT_EQ(first["advertisementInterval"], 1000);
  EXPECT_EQ(first["batteryLevel"], 64);
  EXPECT_EQ(first["timestampUtcEpochSeconds"], __KVRTime::microseconds(__KVRTime::now()) / 1000);
  EXPECT_EQ(first["beaconIdentifier"], "01 02 ab");
  EXPECT_EQ(first["firmware"], "01 02");
  EXPECT_EQ(first["txPowerLevel"], "c5");
  EXPECT_FALSE(first.contains("geometry"));
  EXPECT_EQ(first["detectedFrom"], nlohmann::json::parse(R"({"geometry":{"coordinates":[8.5,47.5],"type":"Point"},)"
                                                         R"("properties":{"bid":3,"lvl":1,"sid":2}})"));
  EXPECT_EQ(body[1]["advertisementInterval"], KVR::kUnsetInteger);
  EXPECT_EQ(body[1]["batteryLevel"], KVR::kUnsetInteger);

  // The flush emptied the cache: nothing more goes out.
  _manager->flushCache();
  EXPECT_EQ(_harness.settle(), 1u);
}

TEST_F(MaintenanceManagerTest, IncompleteOrUnplacedSightingsAreDropped) {
  LogCapture log;
  _manager->start();
  hear(sighting(1, "\x50", ""));
  _sources->_location = __KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, KVR::kUnsetInteger, 3);
  hear(sighting(2, "\x50"));
  EXPECT_EQ(log.count(LogLevel::Verbose, "Maintenance data is not valid, skipping"), 2u);
  _manager->flushCache();
  EXPECT_EQ(_harness.settle(), 0u);
}

TEST_F(MaintenanceManagerTest, DisabledUploadsStillEmptyTheCache) {
  _manager->start();
  hear(sighting(1, "\x50"));
  setUploads(false);
  _manager->flushCache();
  setUploads(true);
  _manager->flushCache();
  EXPECT_EQ(_harness.settle(), 0u);
}

TEST_F(MaintenanceManagerTest, StopUploadsOnceAndPositioningDecidesTheRun) {
  LogCapture log;
  _manager->start();
  EXPECT_FALSE(_manager->isTimerPaused());
  _manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Maintenance manager already started, won't start again"));
  hear(sighting(1, "\x50"));
  _manager->stop();
  EXPECT_TRUE(_manager->isTimerPaused());
  EXPECT_EQ(_sources->_listeners, 0);
  EXPECT_EQ(_harness.settle(), 1u);
  hear(sighting(1, "\x50"));
  _manager->flushCache();
  EXPECT_EQ(_harness.settle(), 1u);

  setPositioning(false);
  _manager->start();
  EXPECT_FALSE(_manager->isStarted());
  setPositioning(true);
  _manager->onConfigurationManagerChangedConfiguration();
  EXPECT_TRUE(_manager->isStarted());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Positioning is enabled, starting maintenance manager"));
  setPositioning(false);
  _manager->onConfigurationManagerChangedConfiguration();
  EXPECT_FALSE(_manager->isStarted());
}

}  // namespace
