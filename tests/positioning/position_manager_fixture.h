// A position manager over a two-building campus (site 42: building 101 with levels 0 to 2, building 102
// with levels 0 and 1), real configuration, obstacle, graph and site managers on a fresh store, a sensor
// data supplier, a scripted app state and a listener that records what the manager advertises. Time is
// a fake clock and every timer ticks only by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration_manager.h"
#include "content/site_building_manager.h"
#include "fake_clock.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/sensor_data_supplier.h"
#include "log_capture.h"
#include "positioning/beacon_intake.h"
#include "positioning/position_manager.h"
#include "positioning/sensor_intake.h"
#include "queue_drain.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace KVR::test {

// The app state as the core object's relay hands it over: changes reach each follower on its queue.
class ScriptedAppState : public __KVRAppStateSource {
 public:
  // Reads the atomic without the mutex, so a follower may ask for the state from inside its
  // callback while another thread is adding or removing followers.
  int getAppState() override { return _state.load(); }
  void addListener(const std::shared_ptr<__KVRAppStateFollower>& follower,
                   const std::shared_ptr<__KVRDispatchQueue>& queue) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _followers.emplace_back(follower, queue);
  }
  void removeListener(const std::shared_ptr<__KVRAppStateFollower>& follower) override {
    std::lock_guard<std::mutex> lock(_mutex);
    // An entry whose follower has died locks to null, so it never matches a live follower and
    // stays in the list. A follower added twice loses both entries.
    _followers.erase(std::remove_if(_followers.begin(), _followers.end(),
                                    [&](const auto& entry) { return entry.first.lock() == follower; }),
                     _followers.end());
  }
  void change(int state) {
    // Stored before a task is posted, so a follower that calls getAppState from its callback sees
    // this change or a later one, not the state before it.
    _state.store(state);
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& entry : _followers) {
      // The task holds the follower weakly and locks it only on delivery: a pending change doesn't
      // keep a follower alive, and one that died in the meantime is skipped. A follower removed
      // after the posting but still alive gets the call all the same.
      std::weak_ptr<__KVRAppStateFollower> follower = entry.first;
      entry.second->dispatchAsync([follower, state] {
        if (auto live = follower.lock()) live->onAppStateManagerChangeState(state, 1);
      });
    }
  }

 private:
  std::atomic<int> _state{2};
  std::mutex _mutex;
  // Followers are held weakly but their queues strongly, so the list keeps a queue alive for as
  // long as its entry stays.
  std::vector<std::pair<std::weak_ptr<__KVRAppStateFollower>, std::shared_ptr<__KVRDispatchQueue>>> _followers;
};

// The using-declaration gives entryCount public access here, so a test can call it on the
// supplier; the rest behaves as in the base.
class CountingSensorSupplier : public __KVRSensorDataSupplier {
 public:
  using __KVRSensorDataSupplier::entryCount;
};

// One advertised event: its name and what it carried.
struct PositionEvent {
  explicit PositionEvent(std::string eventName, __KVRCalculatedLocation eventLocation = {},
                         int eventLevel = KVR::kUnsetInteger)
      : name(std::move(eventName)), location(std::move(eventLocation)), level(eventLevel) {}

  std::string name;
  __KVRCalculatedLocation location;
  // Also carries the service state as a number: a change to state 6 is recorded as "serviceState"
  // with level 6.
  int level;
};

class RecordingPositionListener : public __KVRPositionManagerDebugListener, public RecordingListener<PositionEvent> {
 public:
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override {
    record(PositionEvent("location", location));
  }
  void onPositionManagerPositioningServiceStateChangedTo(__KVRPositioningServiceState state) override {
    record(PositionEvent("serviceState", {}, static_cast<int>(state)));
  }
  void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__KVRLevel> level) override {
    // A null level, which means that no level is detected, is recorded as -1, so a test can tell
    // it from level 0.
    record(PositionEvent("level", {}, level ? level->_index : -1));
  }
  void onPositionManagerPositionIsFading() override { record(PositionEvent("fading")); }
  void onPositionManagerPositionIsLost() override { record(PositionEvent("lost")); }
  // The raw, beacon and fusion state callbacks keep only the name: tests can count them and check
  // their order, but not what they carried.
  void onRawLocationCalculated(const __KVRLocation&) override { record(PositionEvent("rawLocation")); }
  void onRawPositionCalculated(const __KVRRawPosition&) override { record(PositionEvent("rawPosition")); }
  void onChosenBeacons(const std::vector<__KVRInternalBeaconData>&) override { record(PositionEvent("chosenBeacons")); }
  void onFusionStateUpdated(const __KVRTransform2D&) override { record(PositionEvent("fusionState")); }
  void onARLocationCalculated(const __KVRCalculatedLocation& location) override {
    record(PositionEvent("arLocation", location));
  }
  void onFusionLocationCalculated(const __KVRCalculatedLocation& location) override {
    record(PositionEvent("fusionLocation", location));
  }

  // Names in the order recorded. To see what one tick added, take eventCount before it and drop
  // that many names from the front.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& event : events()) result.push_back(event.name);
    return result;
  }
  // Empty when no such event was recorded, so check for that before calling back() on the result.
  std::vector<PositionEvent> named(const std::string& name) const {
    std::vector<PositionEvent> result;
    for (const auto& event : events()) {
      if (event.name == name) result.push_back(event);
    }
    return result;
  }
};

class PositionManagerFixture : public testing::Test {
 protected:
  static constexpr int kSite = 42;
  static constexpr int kMainBuilding = 101;
  static constexpr int kPavilion = 102;

  void SetUp() override {
    // A static switch shared by all managers in the process, so it is set before one is built and
    // undone in TearDown, as is the random factory.
    __KVRPositionManager::setManualTicks(true);
    // Each generator handed out is built from the same 7, so random draws repeat from run to run.
    __KVRPositionManager::setRandomFactory([] { return __KVRRandom(7); });
    dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey(""));
    auto site = std::make_shared<__KVRSite>(kSite, "campus", "Campus");
    addBuilding(site, kMainBuilding, 46.522, 6.628, {0, 1, 2});
    addBuilding(site, kPavilion, 46.522, 6.630, {0, 1});
    // The site goes into the store before the managers over that store are built, so it is there
    // whenever they first read it.
    dataStorage->writeStoredEntry("Sites", std::vector<std::shared_ptr<__KVRSite>>{site});
    siteBuildingManager =
        std::make_shared<__KVRSiteBuildingManager>(dataStorage, std::weak_ptr<__KVRDataManagerAdvertiser>());
    configurationManager = std::make_shared<__KVRConfigurationManager>(nullptr, siteBuildingManager, "");
    obstacleManager = std::make_shared<__KVRObstacleManager>(dataStorage, std::weak_ptr<__KVRDataManager>());
    graphManager = std::make_shared<__KVRGraphManager>(dataStorage, std::weak_ptr<__KVRDataManager>());
  }

  void TearDown() override {
    // Null when a test made no manager. It stops first because it works with the other four, which
    // then stop in the reverse of the order SetUp built them.
    if (manager) manager->stopQueue();
    graphManager->stopQueue();
    obstacleManager->stopQueue();
    configurationManager->stopQueue();
    siteBuildingManager->stopQueue();
    __KVRPositionManager::setRandomFactory(nullptr);
    __KVRPositionManager::setManualTicks(false);
  }

  static void addBuilding(const std::shared_ptr<__KVRSite>& site, int id, double lat, double lon,
                          const std::vector<int>& levels) {
    auto building = std::make_shared<__KVRBuilding>(id, "b" + std::to_string(id), "B", site);
    // A square of 0.001 degrees whose fifth point repeats the first to close the ring. The main
    // building spans longitude 6.628 to 6.629 and the pavilion 6.630 to 6.631, so a gap of 0.001
    // degrees keeps them apart.
    building->_geometry = __KVRGeoPolygon(
        {__KVRGeoPoint(lat, lon), __KVRGeoPoint(lat, lon + 0.001), __KVRGeoPoint(lat + 0.001, lon + 0.001),
         __KVRGeoPoint(lat + 0.001, lon), __KVRGeoPoint(lat, lon)},
        {});
    for (int index : levels) building->_levels.push_back(std::make_shared<__KVRLevel>(index, "", "", building, ""));
    site->_buildings.push_back(building);
  }

  // Settings of the "PositionManager" section laid over the runtime layer; before makeManager.
  void setFlag(const std::string& name, bool value) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    // A refused name fails the test, but ASSERT_TRUE returns only from this helper: the setting
    // isn't applied and the test body runs on.
    ASSERT_TRUE(runtime->_positionManager->setBoolean(name, value, false));
    configurationManager->updateRuntimeConfiguration(runtime);
  }
  void setReal(const std::string& name, double value) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(runtime->_positionManager->setFloat(name, value, false));
    configurationManager->updateRuntimeConfiguration(runtime);
  }

  void makeManager() {
    // The location supplier is an empty weak pointer, so tests play its part by calling the
    // onLocationDataSupplier methods themselves.
    manager = std::make_shared<__KVRPositionManager>(std::weak_ptr<__KVRLocationDataSupplier>(), sensorSupplier,
                                                     siteBuildingManager, configurationManager, appState,
                                                     obstacleManager, graphManager);
    manager->addListener(listener, nullptr);
  }
  void startManager() {
    // A test that has to act on the manager before it starts calls makeManager first; this then
    // starts that same one.
    if (!manager) makeManager();
    manager->start();
  }

  // Runs the function as a task of the manager's queue and waits for it.
  template <typename F>
  void run(F&& function) {
    // Waiting for the task is what lets callers capture locals by reference. The function must be
    // copyable, since std::function stores it.
    ASSERT_TRUE(manager->getQueue()->dispatchSync(std::function<void()>(std::forward<F>(function))));
  }
  // The tasks posted so far, then the deliveries to listeners.
  void settle() {
    // This order matters: a task still waiting on the manager's queue may post deliveries, which a
    // drain done first would miss.
    run([] {});
    ASSERT_TRUE(drainGlobalQueue());
  }
  void tick() {
    // One tick however far the clock has moved: advance(60) and then tick() gives a single check
    // at 60 s, not sixty.
    manager->getQueue()->runTickNow();
    settle();
  }
  // Rounds to whole microseconds, since differences of decimals fall short: 5.1 - 5.0 gives
  // 99999.9999999996, which truncation would make 99999 instead of 100000, leaving the clock just
  // short of the time a test means.
  void advance(double seconds) { clock.advance(__KVRTime::Duration(std::llround(seconds * 1000000))); }
  // The manager's location type as a number (0 Unknown, 1 Outdoor, 2 Transition, 3 Indoor), and the
  // type a test starts from; on the manager's queue.
  int locationType() const { return static_cast<int>(manager->_locationType.current()); }
  void startFromLocationType(int type) {
    // Replaces the whole machine, not just its type, so nothing it held carries over from one
    // table row to the next.
    manager->_locationType = __KVRLocationTypeMachine(static_cast<__KVRLocationType>(type));
  }
  // The building of site 42 in force, without what a change starts; on the manager's queue.
  void setBuildingInForce(int buildingId) {
    manager->_buildingInForce.enter(buildingId, kSite, manager->_siteBuildingLevelCache.getSiteCenter(kSite));
  }

  // A sighting of a beacon placed at the south-west corner of the building (plus offsets in degrees).
  __KVRBeaconData sighting(int buildingId, int levelIndex, uint16_t minor, int rssi = -70, double dLat = 0,
                           double dLon = 0) const {
    // Must match the longitudes SetUp gives to addBuilding; an id other than the main building's
    // is placed at the pavilion.
    const double lon = buildingId == kMainBuilding ? 6.628 : 6.630;
    // Stamped with the fake time at the moment of the call, so advance the clock before making the
    // sighting, not after.
    const __KVRRawBeaconData raw(clock.now(), 0, 1, minor,
                                 __KVRUuid::fromString("f7826da6-4fa2-4e98-8024-bc5b71e0893e"), rssi, {});
    // With zero offsets the beacon lies 0.0002 degrees north and east of the corner, so inside the
    // square: 46.5222, 6.6282 for the main building.
    return __KVRBeaconData(
        raw, __KVRLocation(__KVRGeoPoint(46.5222 + dLat, lon + 0.0002 + dLon), levelIndex, kSite, buildingId), true,
        {});
  }
  void feed(const __KVRBeaconData& beacon) {
    // Returns once the manager has handled the beacon, but listeners may not have been told yet;
    // call settle or tick before checking events.
    run([&] { manager->onLocationDataSupplierReceivedBeaconData(beacon); });
  }
  // A raw position of the beacon engine on the level, in local metres.
  __KVRRawPosition rawPosition(double x, double y, int level) const {
    // Tests use a default-constructed position to mean that beacons give none; the fields set
    // below make it a usable one.
    __KVRRawPosition position;
    position._x = x;
    position._y = y;
    position._levelIndex = level;
    position._accuracy = 2.0;
    position._timestamp = clock.now();
    return position;
  }

  // Members are destroyed in reverse order, so the clock, log and directory outlast the managers
  // and the store file inside the directory.
  FakeClock clock;
  LogCapture log;
  TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager;
  std::shared_ptr<__KVRConfigurationManager> configurationManager;
  std::shared_ptr<__KVRObstacleManager> obstacleManager;
  std::shared_ptr<__KVRGraphManager> graphManager;
  std::shared_ptr<ScriptedAppState> appState = std::make_shared<ScriptedAppState>();
  std::shared_ptr<CountingSensorSupplier> sensorSupplier = std::make_shared<CountingSensorSupplier>();
  std::shared_ptr<RecordingPositionListener> listener = std::make_shared<RecordingPositionListener>();
  // Null until makeManager runs, so settings can be laid down first. Declared last, its reference
  // is dropped before those of the objects it was built with.
  std::shared_ptr<__KVRPositionManager> manager;
};

}  // namespace KVR::test
