#include "services/location_sharing_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/location_sharing_configuration.h"
#include "fake_configuration_manager.h"
#include "log_capture.h"
#include "network/non_versioned_requests.h"
#include "recording_listener.h"
#include "request_builder_harness.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeConfigurationManager;
using KVR::test::LogCapture;
using KVR::test::RecordingListener;
using KVR::test::RequestBuilderHarness;
using Sharing = __KVRLocationSharingConfiguration;

class FakeAppState : public __KVRAppStateSource {
 public:
  int getAppState() override { return _state; }
  void addListener(const std::shared_ptr<__KVRAppStateFollower>&, const std::shared_ptr<__KVRDispatchQueue>&) override {
    ++_followers;
  }
  void removeListener(const std::shared_ptr<__KVRAppStateFollower>&) override { --_followers; }

  std::atomic<int> _state{2};
  int _followers = 0;
};

class Listener : public __KVRLocationSharingManagerListener, public RecordingListener<std::vector<__KVROnlineLocation>> {
 public:
  void onLocationSharingOnlineLocationsUpdated(const std::vector<__KVROnlineLocation>& locations) override {
    record(locations);
  }
};

class LocationSharingManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& section = _configurationManager->_configuration->_locationSharing;
    ASSERT_TRUE(section->setBoolean(Sharing::kIsSeeOtherPeopleOnlineEnabled, true, false));
    ASSERT_TRUE(section->setFloat("maxAgeOnlineLocationsInSeconds", 90.9, false));
    _manager->addListener(_listener, nullptr);
  }
  void TearDown() override { _manager->stopQueue(); }

  // Polls and runs the coordinator until the poll's answer has been handled on the manager's queue.
  void pollAndSettle() {
    _manager->pollOnlineLocations();
    _harness.settle();
    _manager->pollOnlineLocations();  // a no-op poll behind the posted answer, so the answer is in
  }

  RequestBuilderHarness _harness;
  std::shared_ptr<FakeConfigurationManager> _configurationManager = std::make_shared<FakeConfigurationManager>();
  std::shared_ptr<FakeAppState> _appState = std::make_shared<FakeAppState>();
  std::shared_ptr<Listener> _listener = std::make_shared<Listener>();
  std::shared_ptr<__KVRLocationSharingManager> _manager = std::make_shared<__KVRLocationSharingManager>(
      std::make_shared<__KVRNonVersionedRequests>(_harness._coordinator), _configurationManager, _appState);
};

TEST_F(LocationSharingManagerTest, PollsAtMostOncePerPeriodAfterAnAnswer) {
  _manager->start();
  EXPECT_FALSE(_manager->isTimerPaused());
  _harness._coordinator->queueAnswer(200, R"({"body": [
      {"deviceIdentifier": "d1", "externalUserId": "u1", "timestamp": 7, "userName": null, "assetIdentifier": "cart",
       "lat": 47.5, "lon": 8.5, "level": 1.7, "rotation": 180, "siteInternalIdentifier": 2,
       "buildingInternalIdentifier": 3},
      {"externalUserId": "nobody"}]})");
  pollAndSettle();
  ASSERT_EQ(_harness._coordinator->transferCount(), 1u);
  EXPECT_EQ(_harness._coordinator->transfers()[0].url,
            RequestBuilderHarness::url("/location-sharing/positions?lastNSeconds=90"));
  ASSERT_TRUE(_listener->waitForEvents(1));
  const std::vector<__KVROnlineLocation> locations = _listener->events()[0];
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0]._name, "cart");
  EXPECT_EQ(locations[0]._location._levelIndex, 1);
  EXPECT_DOUBLE_EQ(locations[0]._rotation, M_PI);

  // Within the period of the handled answer nothing goes out; after it a failed answer leaves the
  // time as it was, so the next poll goes out again.
  pollAndSettle();
  EXPECT_EQ(_harness._coordinator->transferCount(), 1u);
  _harness._clock.advance(std::chrono::seconds(11));
  _harness._coordinator->queueAnswer(500);
  pollAndSettle();
  _harness._coordinator->queueAnswer(200, R"({"body": []})");
  pollAndSettle();
  EXPECT_EQ(_harness._coordinator->transferCount(), 3u);
  pollAndSettle();
  EXPECT_EQ(_harness._coordinator->transferCount(), 3u);
  EXPECT_EQ(_listener->eventCount(), 1u);
}

TEST_F(LocationSharingManagerTest, PollsOnlyInTheForegroundWithSeeingOthersEnabled) {
  _appState->_state = 3;
  _manager->start();
  EXPECT_TRUE(_manager->isTimerPaused());
  pollAndSettle();
  _manager->onAppStateManagerChangeState(2, 0);
  EXPECT_FALSE(_manager->isTimerPaused());
  _appState->_state = 2;
  ASSERT_TRUE(_configurationManager->_configuration->_locationSharing->setBoolean(Sharing::kIsSeeOtherPeopleOnlineEnabled,
                                                                                  false, false));
  _manager->onConfigurationManagerChangedGlobalConfiguration();
  pollAndSettle();
  EXPECT_EQ(_harness._coordinator->transferCount(), 0u);
  _manager->onAppStateManagerChangeState(3, 0);
  EXPECT_TRUE(_manager->isTimerPaused());
  _manager->onConfigurationManagerChangedGlobalConfiguration();
  EXPECT_TRUE(_manager->isTimerPaused());
}

TEST_F(LocationSharingManagerTest, StartAndStopRegisterOnce) {
  LogCapture log;
  _manager->stop();
  _manager->start();
  _manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "LocationSharingManager already started, won't start again"));
  EXPECT_EQ(_appState->_followers, 1);
  _manager->stop();
  EXPECT_EQ(_appState->_followers, 0);
  EXPECT_TRUE(_manager->isTimerPaused());
  EXPECT_FALSE(_manager->isStarted());
}

}  // namespace
