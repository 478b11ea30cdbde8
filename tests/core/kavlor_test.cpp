/*
 * Checks how a core object is put together and taken apart, without ever starting it. The traced
 * steps are compared as complete lists, so a change to the order of construction or destruction in
 * the core object has to be matched here. The teardown tests keep a weak or shared pointer to one
 * component across the reset, to see whether it is released in time or how it behaves once its
 * queue is stopped. The remaining tests cover the parsing of the version text and a configuration
 * change that reaches the coordinator.
 */
#include "core/kavlor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configuration/configuration_manager.h"
#include "core/app_state_manager.h"
#include "core/library_version.h"
#include "input/location_data_supplier.h"
#include "input/native_location_data_supplier.h"
#include "kavlor_fixture.h"
#include "log_capture.h"
#include "network/network_coordinator.h"
#include "queue_drain.h"
#include "storage/data_storage.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::WiringTrace;

TEST(LibraryVersion, MajorVersionIsTheLeadingNumber) {
  struct Case {
    const char* text;
    int major;
  };
  // Reading stops at the first character that is not part of the number, so "12" needs no dot and
  // "-2.0" gives -2. Text that does not begin with a number gives -999999, which keeps it apart
  // from a real 0 as in "0.9". A number too large for an int is held at 2147483647.
  const Case cases[] = {
      {"3.12.0", 3}, {"12", 12},           {"0.9", 0},           {"007.1", 7},        {"v3.1", -999999},
      {"", -999999}, {"Unknown", -999999}, {".5", -999999},      {"-2.0", -2},        {"99999999999.1", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(KVR::majorVersionOf(c.text), c.major) << c.text;
}

TEST(Kavlor, ConstructionWiresTheComponentsInOrderAndRecordsTheVersion) {
  WiringTrace trace;
  std::string versionSeenByFactory;
  // The factory runs inside the constructor, so what it reads here is the version as it stands at
  // the moment the coordinator is made.
  auto core = std::make_shared<__Kavlor>("3.12.0", [&versionSeenByFactory] {
    versionSeenByFactory = KVR::libraryVersion();
    return std::make_shared<__KVRNetworkCoordinator>("");
  });
  EXPECT_EQ(trace.steps(),
            (std::vector<std::string>{"_queue", "libraryVersion", "_networkCoordinator", "_dataStorage",
                                      "_dataManager", "_siteBuildingManager", "_configurationManager",
                                      "_featureTypeCoordinator", "_featureAvailabilityCoordinator",
                                      "setConfigurationManager", "_appStateManager", "_beaconCodecManager", "_locationDataSupplier",
                                      "_sensorDataSupplier", "_userManager", "setUserManager", "_graphManager",
                                      "_obstacleManager", "_positionManager", "_pathManager", "_geofenceManager", "_poiManager",
                                      "_analyticsManager",
                                      "_locationSharingManager", "_maintenanceManager", "_arController"}));
  EXPECT_EQ(versionSeenByFactory, "3.12.0") << "the version is recorded before the coordinator is made";
  EXPECT_EQ(KVR::libraryVersion(), "3.12.0");
  EXPECT_EQ(KVR::libraryMajorVersion(), 3);

  EXPECT_EQ(core->_state.load(), __KavlorState::Off);
  EXPECT_TRUE(core->_clientInternalIdentifier.empty());
  EXPECT_TRUE(core->_baseUrl.empty());
  EXPECT_FALSE(core->_isStopping.load());
  EXPECT_TRUE(core->_params._internalFilesPath.empty());
  // The loop sees plain bools, so a failure tells that a component is absent but not which one.
  for (bool present : {bool(core->_queue), bool(core->_networkCoordinator), bool(core->_dataStorage),
                       bool(core->_configurationManager), bool(core->_appStateManager), bool(core->_userManager),
                       bool(core->_siteBuildingManager), bool(core->_beaconCodecManager),
                       bool(core->_locationDataSupplier), bool(core->_sensorDataSupplier), bool(core->_graphManager),
                       bool(core->_obstacleManager), bool(core->_positionManager), bool(core->_positionRelay),
                       bool(core->_geofenceManager), bool(core->_poiManager),
                       bool(core->_analyticsManager), bool(core->_maintenanceManager),
                       bool(core->_locationSharingManager), bool(core->_arController)}) {
    EXPECT_TRUE(present);
  }
}

TEST(Kavlor, DestructionStopsThenStopsEveryQueueBeforeReleasing) {
  WiringTrace trace;
  auto core = KVR::test::makeCore();
  // Weak, so that the test itself does not keep the manager alive past the reset.
  std::weak_ptr<__KVRAppStateManager> appStateManager = core->_appStateManager;
  trace.clear();
  LogCapture log;
  core.reset();
  // The managers' queues stop first, then those of the coordinator, then the core object's own.
  // Only after the wait for the global queue are the components released, so no task still running
  // there finds them gone.
  EXPECT_EQ(trace.steps(),
            (std::vector<std::string>{
                "stopQueue _siteBuildingManager", "stopQueue _appStateManager", "stopQueue _beaconCodecManager",
                "stopQueue _poiManager", "stopQueue _graphManager", "stopQueue _obstacleManager",
                "stopQueue _positionManager", "stopQueue _pathManager", "stopQueue _analyticsManager",
                "stopQueue _maintenanceManager", "stopQueue _locationSharingManager", "stopQueue _userManager",
                "stopQueue _arController", "stopQueue _geofenceManager", "stopQueue _configurationManager",
                "stopQueues _networkCoordinator", "stop _queue", "await global queue", "released"}));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "NetworkCoordinator is not started, won't stop again"))
      << "the stop procedure runs first";
  EXPECT_TRUE(appStateManager.expired());
}

// A platform side whose stop waits until it is let go (for a while at most).
class HeldPlatformSide : public __KVRNativeLocationDataSupplier {
 public:
  void start() override {}
  // Waiting gives up the mutex, so stopping() and letGo() can be called meanwhile. If letGo() came
  // first, the predicate already holds and this returns at once. The 10 seconds keep a failing
  // test from hanging.
  void stop() override {
    std::unique_lock<std::mutex> lock(_mutex);
    _stopping = true;
    _changed.notify_all();
    _changed.wait_for(lock, std::chrono::seconds(10), [this] { return _letGo; });
  }
  __KVRPositioningServiceState getState() override { return PositioningServiceOK; }
  void registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>&) override {}
  void platformCommand() override {}
  bool platformQuery() override { return false; }

  bool stopping() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stopping;
  }
  // The flag stays set, so a repeated call changes nothing.
  void letGo() {
    std::lock_guard<std::mutex> lock(_mutex);
    _letGo = true;
    _changed.notify_all();
  }

 private:
  // Guards both flags, which are set and read on different threads.
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _stopping = false;
  bool _letGo = false;
};

// The location data supplier's own stop, running on the global queue when the core object goes, holds
// the supplier; the core object waits for it, so that the supplier (and the storage it keeps through the
// configuration manager) is released with the core object and not later on the global queue.
TEST(Kavlor, DestructionWaitsForTheTasksOfTheGlobalQueue) {
  auto platform = std::make_shared<HeldPlatformSide>();
  auto listener = std::make_shared<__KVRLocationDataListener>();
  auto core = KVR::test::makeCore();
  std::weak_ptr<__KVRLocationDataSupplier> supplier = core->_locationDataSupplier;
  core->_locationDataSupplier->setNativeLocationDataSupplier(platform);
  core->_locationDataSupplier->addListener(listener, nullptr);
  // Lets the work posted by adding the listener finish first, so the next thing to run there is
  // the stop.
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  core->_locationDataSupplier->removeListener(listener);  // posts the supplier's stop
  // From here the stop is known to be blocked on the global queue, so the reset below meets a task
  // that is really under way.
  ASSERT_TRUE(KVR::test::waitUntil([&] { return platform->stopping(); }));
  // Lets go only when the core object announces its wait. A destructor that did not wait would
  // return with the supplier still held by the task.
  __Kavlor::setWiringObserver([platform](const std::string& step) {
    if (step == "await global queue") platform->letGo();
  });
  core.reset();
  // The observer is static: left in place, it would be called for the core objects of later tests
  // and keep the platform side alive.
  __Kavlor::setWiringObserver(nullptr);
  EXPECT_TRUE(supplier.expired()) << "the supplier outlived the core object on the global queue";
  // Covers the case in which the awaited step never came, so that the drain below does not have to
  // sit out the 10 seconds.
  platform->letGo();
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
}

TEST(Kavlor, AQueueHeldElsewhereIsStoppedWithTheCoreObject) {
  auto core = KVR::test::makeCore();
  // This second owner keeps the manager alive after the core object is gone, while its queue has
  // been stopped.
  std::shared_ptr<__KVRAppStateManager> kept = core->_appStateManager;
  core.reset();
  EXPECT_EQ(kept->getAppState(), 0) << "a stopped queue runs no getter";
  kept->onBatteryLevelChanged(0.5);
  // The 0.5 is never stored, because the update needs the stopped queue as well, and the getter
  // falls back to zero.
  EXPECT_EQ(kept->getBatteryLevel(), 0.0f);
}

TEST(Kavlor, TheCoordinatorFollowsTheDataManagerSectionOfTheConfiguration) {
  // Created before the core object, so no message of the coordinator can be missed.
  LogCapture log;
  auto core = KVR::test::makeCore();
  auto runtime = std::make_shared<__KVRConfiguration>(true);
  ASSERT_TRUE(runtime->_dataManager->setFloat("networkCoordinatorDispatchPeriod", 0.5, true));
  core->_configurationManager->updateRuntimeConfiguration(runtime);
  // Awaited, because the change may reach the coordinator after updateRuntimeConfiguration() has
  // returned. The 0.5 set above is logged with two decimals, hence 0.50.
  EXPECT_TRUE(KVR::test::waitUntil(
      [&] { return log.contains(LogLevel::Info, "Changed NetworkCoordinator dispatch period to 0.50 sec."); }));
}

}  // namespace
