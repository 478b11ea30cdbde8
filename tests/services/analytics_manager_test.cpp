#include "services/analytics_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "configuration/analytics_configuration.h"
#include "configuration/configuration.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/location_sharing_configuration.h"
#include "fake_clock.h"
#include "fake_configuration_manager.h"
#include "fake_user_session_store.h"
#include "geofence_model/geofence.h"
#include "geofence_model/geofence_event.h"
#include "log_capture.h"
#include "network/user_manager.h"
#include "parsed_json.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "request_builder_harness.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeConfigurationManager;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using KVR::test::RequestBuilderHarness;
using KVR::test::ScriptedTransfer;
using KVR::test::TempDir;

const char* const kX = "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b01";
const char* const kY = "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b02";

std::shared_ptr<__KVRPoi> poi(const std::string& fid) {
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                      "properties": {"fid": ")" + fid + R"(", "typeCode": "Cafe-Bar"}})");
  return std::make_shared<__KVRPoi>(json.value());
}

std::shared_ptr<__KVRGeofence> geofence(bool global) {
  const std::string place = global ? "" : R"("sid": 1, "bid": 2, "lvl": 0,)";
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                      "properties": {)" + place + R"("fid": ")" + kX + R"(", "typeCode": "gf"}})");
  return std::make_shared<__KVRGeofence>(json.value());
}

__KVRUuid id(const char* text) { return __KVRUuid::fromString(text); }

class FakeSources : public __KVRAnalyticsSources {
 public:
  int getAppState() override { return _appState; }
  __KVRCalculatedLocation getCurrentLocation() override { return _location; }
  std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() override { return _inside; }
  void addListener(const std::shared_ptr<__KVRAnalyticsManager>&, const std::shared_ptr<__KVRDispatchQueue>&) override {
    ++_registrations;
  }
  void removeListener(const std::shared_ptr<__KVRAnalyticsManager>&) override { --_registrations; }

  int _appState = 2;
  __KVRCalculatedLocation _location;
  std::vector<std::shared_ptr<__KVRGeofence>> _inside;
  int _registrations = 0;
};

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dataStorage->init(_dir.file("store.sqlite3"), KVR::generateStorageKey(""));
    _sources->_location = __KVRCalculatedLocation(__KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, 2, 3),
                                                  __KVRLocationType::Indoor, __KVRLocationState::Active, 1.0, 0.0,
                                                  0.1, __KVRHeadingAccuracyClass::High);
    setBoolean(configuration()->_analytics, __KVRAnalyticsConfiguration::kIsEnabled, true);
  }
  void TearDown() override { _manager->stopQueue(); }

  std::shared_ptr<__KVRConfiguration> configuration() { return _configurationManager->_configuration; }
  static void setBoolean(const std::shared_ptr<__KVRConfigurationSection>& section, int key, bool value) {
    ASSERT_TRUE(section->setBoolean(key, value, false));
  }
  std::shared_ptr<__KVRAnalyticsData> stored() { return _storage.getAnalytics(); }
  std::vector<std::string> sentBodies(size_t count) {
    std::vector<std::string> bodies;
    for (size_t i = 0; i < count; ++i) bodies.push_back(_harness.nextTransfer().package->_request->_requestData);
    return bodies;
  }

  TempDir _dir;
  RequestBuilderHarness _harness;
  std::shared_ptr<__KVRDataStorage> _dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRAnalyticsStorage _storage{_dataStorage};
  std::shared_ptr<__KVRUserManager> _userManager = std::make_shared<__KVRUserManager>(
      std::make_shared<__KVRNonVersionedRequests>(_harness._coordinator),
      std::make_shared<KVR::test::FakeUserSessionStore>());
  std::shared_ptr<FakeConfigurationManager> _configurationManager = std::make_shared<FakeConfigurationManager>();
  std::shared_ptr<FakeSources> _sources = std::make_shared<FakeSources>();
  std::shared_ptr<__KVRAnalyticsManager> _manager =
      std::make_shared<__KVRAnalyticsManager>(_userManager, _dataStorage, _configurationManager, _sources);
};

struct SearchStep {
  std::vector<const char*> results;  // empty: no container
  const char* selected;              // nullptr: all-zero
  const char* text;
};
struct ExpectedSearch {
  const char* input;
  bool successful;
  std::vector<const char*> results;
};
struct SearchCase {
  const char* name;
  std::vector<SearchStep> steps;
  std::vector<ExpectedSearch> records;
};

TEST_F(AnalyticsManagerTest, SearchNotificationsBecomeSearchRecords) {
  const std::vector<const char*> found = {kX, kY};
  const std::vector<SearchCase> cases = {
      {"typing then a pick", {{found, nullptr, "c"}, {found, nullptr, "co"}, {found, nullptr, "cof"}, {{}, kX, "<last>"}},
       {{"cof", true, {kX}}}},
      {"a pick with another text", {{found, nullptr, "c"}, {found, nullptr, "cof"}, {{}, kX, "cafe"}, {{}, kX, "<last>"}},
       {{"cof", false, found}}},
      {"erasing freezes the longer text once",
       {{found, nullptr, "cof"}, {{kY}, nullptr, "co"}, {{kX}, nullptr, "c"}, {{kX}, nullptr, "ca"}},
       {{"cof", false, found}, {"ca", false, {kX}}}},
      {"a different text", {{found, nullptr, "cof"}, {{kY}, nullptr, "tea"}}, {{"cof", false, found}, {"tea", false, {kY}}}},
      {"a pick without a container", {{{}, nullptr, "cof"}, {{}, kX, "cof"}}, {{"cof", true, {kX}}}},
      {"nothing open", {{found, nullptr, "<last>"}, {found, nullptr, ""}}, {}},
      {"a successful new entry", {{{kX}, kX, "cof"}}, {{"cof", true, {kX}}}},
  };
  for (const SearchCase& c : cases) {
    auto manager = std::make_shared<__KVRAnalyticsManager>(_userManager, _dataStorage, _configurationManager, _sources);
    manager->start();
    for (const SearchStep& step : c.steps) {
      std::vector<std::shared_ptr<__KVRPoi>> pois;
      for (const char* fid : step.results) pois.push_back(poi(fid));
      const auto container = pois.empty() ? nullptr : std::make_shared<__KVRPoiContainer>(pois);
      manager->onPoiManagerUpdatedSearchedPoi(container, step.selected ? id(step.selected) : __KVRUuid(), step.text);
    }
    const std::shared_ptr<__KVRAnalyticsData> record = stored();
    ASSERT_NE(record, nullptr) << c.name;
    ASSERT_EQ(record->_searchData.size(), c.records.size()) << c.name;
    for (size_t i = 0; i < c.records.size(); ++i) {
      const __KVRAnalyticsSearchData& search = record->_searchData[i];
      EXPECT_EQ(search._input, c.records[i].input) << c.name << " " << i;
      EXPECT_EQ(search._isSuccessfulSearch, c.records[i].successful) << c.name << " " << i;
      std::vector<__KVRUuid> expected;
      for (const char* fid : c.records[i].results) expected.push_back(id(fid));
      EXPECT_EQ(search._results, expected) << c.name << " " << i;
    }
    _storage.setAnalytics(nullptr);
    manager->stopQueue();
  }
}

TEST_F(AnalyticsManagerTest, RecordingNeedsTheManagerStartedAndEnabled) {
  LogCapture log;
  _manager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "cof");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Analytics manager is stopped, disregarding incoming data."));
  _manager->start();
  setBoolean(configuration()->_analytics, __KVRAnalyticsConfiguration::kIsEnabled, false);
  _manager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "cof");
  _manager->onNavigationStarted(id(kX));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Analytics manager is disabled, disregarding incoming data."));
  EXPECT_EQ(stored(), nullptr);
  _manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Analytics manager already started, skipping start"));
  EXPECT_EQ(_sources->_registrations, 1);
}

TEST_F(AnalyticsManagerTest, NavigationRecordIsOverwrittenWhenItEnds) {
  _manager->start();
  EXPECT_FALSE(_manager->onPathManagerStartedPathSession(std::make_shared<__KVRGeofence>()));
  ASSERT_TRUE(_manager->onPathManagerStartedPathSession(poi(kX)));
  _harness._clock.advance(std::chrono::milliseconds(59900));
  _manager->onPathSessionUpdatedState(poi(kY), __KVRAnalyticsManager::kPathSessionArrived);
  ASSERT_EQ(stored()->_pathFindingData.size(), 1u);
  EXPECT_FALSE(stored()->_pathFindingData[0]._isComplete);
  _manager->onPathSessionUpdatedState(poi(kX), 2);
  _manager->onPathSessionUpdatedState(poi(kX), __KVRAnalyticsManager::kPathSessionArrived);
  const std::vector<__KVRAnalyticsPathFindingData> navigations = stored()->_pathFindingData;
  ASSERT_EQ(navigations.size(), 1u);
  EXPECT_TRUE(navigations[0]._isComplete);
  EXPECT_EQ(navigations[0]._durationSeconds, 59);
  EXPECT_EQ(navigations[0]._poiIdentifier, id(kX));
}

// The stop flushes: one request per stored search and navigation; afterwards only the navigation in
// progress stays, to be sent again once it ends.
TEST_F(AnalyticsManagerTest, FlushSendsEachRecordOnceAndKeepsTheNavigationInProgress) {
  _manager->start();
  _manager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "cof");
  _manager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "tea");
  _manager->onNavigationStarted(id(kY));
  _manager->onNavigationArrived(id(kY));
  _manager->onNavigationStarted(id(kX));
  _manager->stop();
  EXPECT_EQ(stored(), nullptr);
  const std::vector<std::string> first = sentBodies(4);
  EXPECT_EQ(_harness.settle(), 4u);

  _manager->start();
  _manager->onNavigationArrived(id(kX));
  _manager->stop();
  const std::vector<std::string> second = sentBodies(1);
  const nlohmann::json event = nlohmann::json::parse(second[0]);
  EXPECT_EQ(event["action"], "NavigationComplete");
  EXPECT_EQ(event["poiIdentifier"], kX);
  EXPECT_EQ(_harness.settle(), 5u);
}

// A stop that finds the network stopped keeps what it could not hand over.
TEST_F(AnalyticsManagerTest, RecordsStayStoredWhenTheUploadIsNotTaken) {
  _manager->start();
  _manager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "cof");
  _harness._coordinator->stop();
  _manager->stop();
  ASSERT_NE(stored(), nullptr);
  EXPECT_EQ(stored()->_searchData.size(), 1u);
}

TEST_F(AnalyticsManagerTest, SavedPositionsFollowTheirItemsAndGoOutInTheForeground) {
  const auto& sharing = configuration()->_locationSharing;
  __KVRCalculatedLocation gpsOnly(__KVRLocation(__KVRGeoPoint(47.4, 8.4), KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger), __KVRLocationType::Outdoor,
                                  __KVRLocationState::Active, 5.0, KVR::kUnsetCoordinate, 0.1,
                                  __KVRHeadingAccuracyClass::Low);
  gpsOnly._timestamp = __KVRTime::fromMicroseconds(5000000);
  __KVRCalculatedLocation onSite = _sources->_location;
  onSite._timestamp = __KVRTime::fromMicroseconds(6000000);

  _manager->onPositionManagerCalculatedLocation(onSite);
  setBoolean(sharing, __KVRLocationSharingConfiguration::kShouldUploadLocationDataOnSite, true);
  _manager->onPositionManagerCalculatedLocation(gpsOnly);
  _manager->onPositionManagerCalculatedLocation(onSite);
  EXPECT_EQ(_storage.getSavedLocations().size(), 1u);
  setBoolean(sharing, __KVRLocationSharingConfiguration::kShouldUploadLocationDataOffSite, true);
  _manager->onPositionManagerCalculatedLocation(gpsOnly);
  EXPECT_EQ(_storage.getSavedLocations().size(), 2u);

  // Without a device identifier nothing goes out and the positions stay.
  _harness._coordinator->setDeviceIdentifier("");
  _manager->start();
  EXPECT_EQ(_storage.getSavedLocations().size(), 2u);
  _harness._coordinator->setDeviceIdentifier("device-1");
  _sources->_appState = 3;
  _manager->onAppStateManagerChangeState(3, 0);
  EXPECT_EQ(_storage.getSavedLocations().size(), 2u);
  _sources->_appState = 2;
  _manager->onAppStateManagerChangeState(2, 0);
  EXPECT_TRUE(_storage.getSavedLocations().empty());
  const ScriptedTransfer transfer = _harness.nextTransfer();
  EXPECT_EQ(transfer.url, RequestBuilderHarness::url("/positions"));
  EXPECT_EQ(nlohmann::json::parse(transfer.package->_request->_requestData).size(), 2u);
}

// Saved positions go out once the interval of the app's state (20 s in the foreground, 900 s in the
// background, the defaults) has passed since the last upload, and not a second earlier.
TEST_F(AnalyticsManagerTest, SavedPositionsWaitForTheUploadIntervalOfTheAppState) {
  const auto& sharing = configuration()->_locationSharing;
  setBoolean(sharing, __KVRLocationSharingConfiguration::kShouldUploadLocationDataOnSite, true);
  setBoolean(sharing, __KVRLocationSharingConfiguration::kShouldUploadLocationDataOffSite, true);
  struct Case {
    int appState;
    int64_t elapsedSeconds;
    bool sent;
  };
  const Case cases[] = {{2, 19, false}, {2, 20, true}, {3, 899, false}, {3, 900, true}};
  KVR::test::FakeClock clock;
  int64_t base = 1700000000;
  for (const Case& c : cases) {
    base += 10000;
    _sources->_appState = 2;
    clock.set(__KVRTime::fromMicroseconds(base * 1000000));
    _manager->onPositionManagerCalculatedLocation(_sources->_location);
    _manager->uploadSavedLocationsIfDue();  // long after the previous one: the upload that starts the wait
    ASSERT_TRUE(_storage.getSavedLocations().empty());
    _harness.nextTransfer();

    _sources->_appState = c.appState;
    _manager->onPositionManagerCalculatedLocation(_sources->_location);
    clock.set(__KVRTime::fromMicroseconds((base + c.elapsedSeconds) * 1000000));
    _manager->uploadSavedLocationsIfDue();
    EXPECT_EQ(_storage.getSavedLocations().empty(), c.sent)
        << "app state " << c.appState << ", " << c.elapsedSeconds << " s after the last upload";
    if (c.sent) _harness.nextTransfer();
  }
}

TEST_F(AnalyticsManagerTest, GeofenceEventsAreReportedByTheirKind) {
  const auto& section = configuration()->_geofenceManager;
  setBoolean(section, __KVRGeofenceManagerConfiguration::kShouldUploadGlobalGeofenceStateUpdates, true);
  _sources->_inside = {geofence(true), geofence(false)};
  _manager->start();
  _manager->onGeofenceManagerGeofenceEvent(__KVRGeofenceEvent(geofence(false), __KVRGeofenceEventType::Exit, 1));
  _manager->onGeofenceManagerGeofenceEvent(__KVRGeofenceEvent(geofence(true), __KVRGeofenceEventType::Exit, 1));
  // The coordinator sends them in any order.
  std::set<std::string> urls = {_harness.nextTransfer().url, _harness.nextTransfer().url};
  EXPECT_EQ(urls, (std::set<std::string>{RequestBuilderHarness::url(std::string("/geofences/") + kX + "/events/enter"),
                                         RequestBuilderHarness::url(std::string("/geofences/") + kX + "/events/exit")}));
  EXPECT_EQ(_harness.settle(), 2u);
}

}  // namespace
