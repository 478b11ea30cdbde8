// The core object's geofence manager takes the platform's geofencing through the real location data
// supplier: a platform Enter reaches the manager's listeners, and the nearest global geofences are
// handed to the platform side, also to one installed only after a list was ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/configuration_section.h"
#include "configuration/geofence_manager_configuration.h"
#include "core/kavlor.h"
#include "foundation/time.h"
#include "foundation/uuid.h"
#include "geofence/geofence_manager.h"
#include "input/location_data_supplier.h"
#include "input/native_location_data_supplier.h"
#include "recording_listener.h"
#include "sample_site_core.h"
#include "wait_until.h"

namespace {

using KVR::test::waitUntil;

constexpr int kFencedSite = 42;
const char* const kCampus = "1a5c4787-6f98-35d7-910c-036d55f8574c";
const char* const kParvis = "9a1b55c7-f415-30f9-9c6b-63053c1e58ba";

// Records the identifiers of each list handed over.
class RecordingPlatformSide : public __KVRNativeLocationDataSupplier,
                              public KVR::test::RecordingListener<std::vector<std::string>> {
 public:
  void start() override {}
  void stop() override {}
  __KVRPositioningServiceState getState() override { return PositioningServiceOK; }
  void registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) override {
    std::vector<std::string> identifiers;
    for (const auto& event : events) identifiers.push_back(event._identifier.toString());
    record(identifiers);
  }
  void platformCommand() override {}
  bool platformQuery() override { return false; }

  std::vector<std::vector<std::string>> lists() const { return events(); }
};

// "E:<identifier>" or "X:<identifier>" per event.
class RecordingGeofenceListener : public __KVRGeofenceManagerListener,
                                  public KVR::test::RecordingListener<std::string> {
 public:
  void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) override {
    record(std::string(event.type == __KVRGeofenceEventType::Enter ? "E:" : "X:") + event.geofence->getFid().toString());
  }
};

class PlatformGeofencingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KVR::test::openSampleSite(*core, files, recorder, kFencedSite));
    ASSERT_TRUE(waitUntil([&] { return core->_geofenceManager->getGlobalGeofences().size() == 3; }));
    // Two of the three global geofences: the campus and the parvis lie next to each other, the station
    // half a kilometre away.
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(runtime->_geofenceManager->setInteger(
        __KVRGeofenceManagerConfiguration::kGeofencesToRegisterMaxCountAndroid, 2, false));
    core->_configurationManager->updateRuntimeConfiguration(runtime);
    core->_geofenceManager->addListener(listener, nullptr);
  }
  void TearDown() override { core->_geofenceManager->stop(); }

  void enterCampus() { enter(kCampus); }
  void enter(const char* geofence) {
    __KVRGeofenceServiceEvent event;
    event._identifier = __KVRUuid::fromString(geofence);
    event._type = 0;
    event._time = __KVRTime::microseconds(__KVRTime::now()) / 1000000;
    core->_locationDataSupplier->advertiseGeofenceEvent(event);
  }

  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
  std::shared_ptr<RecordingGeofenceListener> listener = std::make_shared<RecordingGeofenceListener>();
  std::shared_ptr<RecordingPlatformSide> platform = std::make_shared<RecordingPlatformSide>();
};

TEST_F(PlatformGeofencingTest, APlatformEnterIsAnEventAndThePlatformWatchesTheNearestGlobalGeofences) {
  core->_locationDataSupplier->setNativeLocationDataSupplier(platform);
  core->_geofenceManager->start();
  enterCampus();
  ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); })) << "the platform's Enter reached no listener";
  EXPECT_EQ(std::vector<std::string>{std::string("E:") + kCampus}, listener->events());
  ASSERT_TRUE(waitUntil([&] { return !platform->lists().empty(); })) << "nothing was handed to the platform";
  std::vector<std::string> expected{kCampus, kParvis};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, platform->lists().back());
}

TEST_F(PlatformGeofencingTest, APlatformSideInstalledLaterGetsTheListItCouldNotTakeBefore) {
  core->_geofenceManager->start();
  enterCampus();
  ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); }));
  core->_locationDataSupplier->setNativeLocationDataSupplier(platform);
  ASSERT_TRUE(waitUntil([&] { return !platform->lists().empty(); })) << "the pending list was not offered again";
  EXPECT_EQ(2u, platform->lists().back().size());
}

// Stopping lets go of the platform's geofence events and starting takes them again: an Enter while
// stopped reaches no listener, one after the new start does.
TEST_F(PlatformGeofencingTest, APlatformEnterIsHeardAgainOnceTheManagerStoppedAndStartedAgain) {
  core->_locationDataSupplier->setNativeLocationDataSupplier(platform);
  core->_geofenceManager->start();
  core->_geofenceManager->stop();
  enter(kParvis);
  core->_geofenceManager->start();
  enterCampus();
  ASSERT_TRUE(waitUntil([&] { return !listener->events().empty(); })) << "the restarted manager hears no platform";
  // The stopped manager's Enter would have arrived first.
  EXPECT_EQ(std::vector<std::string>{std::string("E:") + kCampus}, listener->events());
}

}  // namespace
