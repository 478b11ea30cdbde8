// The data manager's loads against the loopback backend serving the sample site, with and without the
// unpacked offline package: the order of the listener events, what lands in the storage, the cache age,
// failures of the backend and of one type, a storage reset in the middle of a load, and sites documents
// of every shape through the package and the download.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "content/data_manager.h"
#include "content/poi_storage.h"
#include "content/site_storage.h"
#include "content/versions_storage.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "geometry/site.h"
#include "graph_model/graph_storage.h"
#include "loopback_backend.h"
#include "network/network_coordinator.h"
#include "package_maker.h"
#include "storage/data_storage.h"
#include "storage/sqlite_storage.h"
#include "storage/storage_key.h"
#include "routed_sample_content.h"
#include "temp_dir.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::waitUntil;
using Type = __KVRDataType;

// The scope id under which client-level content is loaded, reported and stored. The tests also
// expect this number from getKeyValueStoreNumber when a site's update timestamp has not been
// written.
constexpr int kGlobalScope = -999999;
constexpr int kLoadedSite = 42;

// Every event as a short text, in the order the listener's queue delivered them.
class EventLog : public __KVRDataManagerListener {
 public:
  // The callbacks run on the listener queue while the test thread polls, so each of them records
  // through add, which takes the mutex.
  void onDataManagerReadyForSite(std::shared_ptr<__KVRSite> site) override { add(site, "Ready"); }
  void onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site, bool online) override {
    add(site, "Start(" + flag(online) + ")");
  }
  // The lock for the errors is taken only after add has returned: add locks the same mutex, and a
  // std::mutex must not be locked twice by one thread.
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                       const std::vector<std::string>& errors) override {
    add(site, "Complete(" + flag(success) + "," + flag(online) + ")");
    std::lock_guard<std::mutex> lock(_mutex);
    _errors.insert(_errors.end(), errors.begin(), errors.end());
  }
  void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__KVRSite> site, Type type, bool online) override {
    add(site, std::string("Begin(") + KVR::toString(type) + "," + flag(online) + ")");
  }
  // The flags are online first and success second, so "End(Poi,1,0)" is a Poi update of the
  // backend pass that failed. The errors given here are not kept; errors() holds what the Complete
  // events carried, which is why a test can count the errors of a whole pass.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, Type type, bool online, bool success,
                                             const std::vector<std::string>& errors) override {
    add(site, std::string("End(") + KVR::toString(type) + "," + flag(online) + "," + flag(success) + ")");
  }
  // Only the arrival of the versions is logged, not their values; tests check the values through
  // the storage or through which types begin.
  void onDataManagerVersionsRetrieved(std::shared_ptr<__KVRSite> site, bool online,
                                      const __KVRDataTypeVersions& versions) override {
    add(site, "Versions(" + flag(online) + ")");
  }

  // The events of one site.
  std::vector<std::string> of(int siteId) const {
    // Gives back a copy, so the caller can search and compare it without the lock while further
    // events arrive.
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> result;
    for (const auto& [id, text] : _events) {
      if (id == siteId) result.push_back(text);
    }
    return result;
  }
  // Compares the whole text, so the flags must match as well. It takes no lock itself because of()
  // does, and a second lock around that call would deadlock.
  size_t countOf(int siteId, const std::string& text) const {
    auto events = of(siteId);
    return static_cast<size_t>(std::count(events.begin(), events.end(), text));
  }
  std::vector<std::string> errors() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _errors;
  }

 private:
  static std::string flag(bool value) { return value ? "1" : "0"; }
  // A null site is filed under 0, apart from the client level's -999999, so a missing site cannot
  // pass for a client-level event.
  void add(const std::shared_ptr<__KVRSite>& site, std::string text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _events.emplace_back(site ? site->getInternalIdentifier() : 0, std::move(text));
  }

  // Mutable because the const readers have to lock it too.
  mutable std::mutex _mutex;
  std::vector<std::pair<int, std::string>> _events;
  std::vector<std::string> _errors;
};

// The test side, the manager and the storage wrappers share one storage, and the manager reaches
// the loopback backend through a real coordinator. Requests and events are therefore asynchronous:
// a test starts a load, waits with completed(), and only then looks at the events, the request
// counts and the stored rows.
class DataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    _storage->init(_files.file("content.sqlite3"), KVR::generateStorageKey(""));
    // From here on the content is read from, and by some tests rewritten in, _content, so the
    // backend and the packages made later start from the same documents.
    _content = KVR::test::routedSampleContent(VELMORA_SAMPLE_CONTENT_DIR, _files.file("content"));
    _backend.serveContent(_content, "client-7");
    _coordinator = std::make_shared<__KVRNetworkCoordinator>(_backend.baseUrl());
    __KVRNetworkCoordinatorSettings fast;
    fast._networkCoordinatorDispatchPeriod = 0.01;
    fast._networkCoordinatorFlushingPeriod = 0.05;
    _coordinator->updateConfiguration(fast);
    _coordinator->setDeviceIdentifier("device-1");
    _coordinator->setJwtToken(KVR::test::makeJwt());
    _coordinator->start();
    _manager = std::make_shared<__KVRDataManager>(_coordinator, _storage, std::weak_ptr<__KVRConfigurationManager>(),
                                                  "", "");
    // Has to be the id that serveContent was given above, since it is part of the client-level
    // paths, such as /cdn/v8/clients/client-7/sites/latest.json.
    _manager->setClientInternalIdentifier("client-7");
    // The log gets its own serial queue, which keeps the events in the order they were sent; the
    // comparisons of whole event lists depend on that.
    _manager->addListener(_events, _listenerQueue);
  }
  // The manager's queue stops before the coordinator it sends requests through, and everything is
  // stopped before the fixture's members are destroyed.
  void TearDown() override {
    _manager->stopQueue();
    _coordinator->stop();
    _coordinator->stopQueues();
  }

  void unpackSamplePackage() {
    // makePackage returns an error text, and an empty one means success. The ASSERT leaves only
    // this helper, not the test that called it.
    const std::string package = _files.file("KavlorContent.zip");
    ASSERT_EQ(KVR::packageMaker::makePackage(_content, package), "");
    _manager->initOfflineDataDirectories(package, _files.file("offline"), true);
  }

  // The client-level versions with the Sites version raised from 110 to 111, as the package's
  // versions.json would hold them or the backend would answer them.
  std::string raisedSitesVersions() {
    // The cdnUrl is pointed at the loopback backend, so a download decided on by these versions
    // stays local. The second pattern expects exactly one space and the number 110; should the
    // sample's version change, the replacement would match nothing, and the sites document would
    // no longer be newer than the stored one.
    std::string body = __KVRFileHelper::getContents(_content + "/versions.json");
    body = std::regex_replace(body, std::regex(R"re("cdnUrl"\s*:\s*"[^"]*")re"),
                              "\"cdnUrl\": \"" + _backend.cdnUrl() + "\"");
    return std::regex_replace(body, std::regex(R"("site": 110)"), R"("site": 111)");
  }

  size_t storedSiteCount() { return __KVRSiteStorage(_storage).getSites().size(); }

  // The backend's versions of the site with the Poi version raised.
  void raiseOnlinePoiVersion() {
    // Each "poi": 100 in the document becomes 200, while the other types keep the versions that
    // the package also has. After an offline pass, Poi is thus the one type the backend pass finds
    // newer.
    std::string body = __KVRFileHelper::getContents(_content + "/42/versions.json");
    body = std::regex_replace(body, std::regex(R"re("cdnUrl"\s*:\s*"[^"]*")re"),
                              "\"cdnUrl\": \"" + _backend.cdnUrl() + "\"");
    body = std::regex_replace(body, std::regex(R"("poi": 100)"), R"("poi": 200)");
    _backend.setAnswer("/api/v8/sites/42/versions", LoopbackAnswer::json(200, body));
  }

  // Waits for a pass to end either way, so a test that cares about success has to check the event
  // itself. The count runs from the start of the test: the second load of a site needs count 2,
  // the third 3.
  bool completed(int siteId, bool online, size_t count = 1) {
    return waitUntil([&] {
      return _events->countOf(siteId, "Complete(1," + std::string(online ? "1" : "0") + ")") +
                 _events->countOf(siteId, "Complete(0," + std::string(online ? "1" : "0") + ")") >=
             count;
    });
  }

  // Members are destroyed in reverse order of declaration, so the directory, declared first,
  // outlives the storage whose database file lies in it.
  KVR::test::TempDir _files;
  std::string _content;
  KVR::test::LoopbackBackend _backend;
  std::shared_ptr<__KVRDataStorage> _storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRNetworkCoordinator> _coordinator;
  std::shared_ptr<__KVRDataManager> _manager;
  std::shared_ptr<EventLog> _events = std::make_shared<EventLog>();
  std::shared_ptr<__KVRSerialDispatchQueue> _listenerQueue =
      std::make_shared<__KVRSerialDispatchQueue>("DataManagerTestListenerQueue");
};

TEST_F(DataManagerTest, OfflinePassThenBackendPassFetchesOnlyWhatChanged) {
  unpackSamplePackage();
  raiseOnlinePoiVersion();
  // The false skips the cache-age check, so the load runs whatever the time of the last one.
  _manager->loadDataForSite(kLoadedSite, false);
  ASSERT_TRUE(completed(kLoadedSite, true));
  // The offline pass begins all four types before the first one ends. Ready comes three times:
  // when the offline content is stored, again right after Start(1) because that content is still
  // there, and after the Poi update. In the backend pass only Poi begins, 200 against the stored
  // 100; equal versions give no Begin at all.
  const std::vector<std::string> expected = {
      "Start(0)",       "Versions(0)",       "Begin(Poi,0)", "Begin(Obstacles,0)", "Begin(Graph,0)",
      "Begin(Geofence,0)", "End(Poi,0,1)",   "End(Obstacles,0,1)", "End(Graph,0,1)", "End(Geofence,0,1)",
      "Ready",          "Complete(1,0)",     "Start(1)",     "Ready",              "Versions(1)",
      "Begin(Poi,1)",   "End(Poi,1,1)",      "Ready",        "Complete(1,1)"};
  EXPECT_EQ(_events->of(kLoadedSite), expected);
  EXPECT_TRUE(_manager->isContentForSiteReady(kLoadedSite));
  EXPECT_FALSE(__KVRPoiStorage(_storage).getPois(kLoadedSite).empty());
  EXPECT_NE(__KVRGraphStorage(_storage).getGraph(kLoadedSite), nullptr);
  EXPECT_FALSE(__KVRGraphStorage(_storage).getObstacles(kLoadedSite).empty());
  // One download of the points of interest and none of the graph show that the version comparison
  // decided the requests, not merely the events.
  EXPECT_EQ(_backend.requestCount("/cdn/v8/sites/42/pois/latest.json"), 1u);
  EXPECT_EQ(_backend.requestCount("/cdn/v8/sites/42/graphs/latest.json"), 0u);
  EXPECT_FALSE(_manager->isRunning());

  // Completed just now: a cache-age checked request does nothing, a forced one finds nothing newer.
  _manager->loadDataForSite(kLoadedSite);
  _manager->loadDataForSite(kLoadedSite, false);
  // Waits for the second backend pass, which belongs to the forced load.
  ASSERT_TRUE(completed(kLoadedSite, true, 2));
  const auto events = _events->of(kLoadedSite);
  // With nothing newer there is no Begin between Versions(1) and Complete(1,1), and a single
  // Ready, as no update has to announce new content.
  EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
            (std::vector<std::string>{"Start(1)", "Ready", "Versions(1)", "Complete(1,1)"}));
  EXPECT_EQ(_backend.requestCount("/cdn/v8/sites/42/pois/latest.json"), 1u);
}

TEST_F(DataManagerTest, ClientLevelOfflinePreloadAndBackendWithoutVersions) {
  // Setting the offline directory is enough to store client-level content; no load has been asked
  // for yet.
  unpackSamplePackage();
  // The preload has stored the configuration and sites before any load.
  EXPECT_TRUE(__KVRVersionsStorage(_storage).getVersions(kGlobalScope).hasVersionForType(Type::Sites));
  EXPECT_FALSE(_storage->getKeyValueStore("Sites").empty());
  // A 500 for the versions leaves the backend pass nothing to compare with, so it ends straight
  // after its Start without a Versions event.
  _backend.setAnswer("/api/v8/versions", LoopbackAnswer::json(500, "{}"));
  _manager->loadGlobalData();
  ASSERT_TRUE(completed(kGlobalScope, true));
  const auto events = _events->of(kGlobalScope);
  // Guards the end() - 2 below, which would be undefined on a shorter list.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events.front(), "Start(0)");
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"Start(1)", "Complete(0,1)"}));
  // The offline pass of this load still stores a type of its own, the feature types, before the
  // backend pass fails.
  EXPECT_NE(std::find(events.begin(), events.end(), "End(FeatureType,0,1)"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "Ready"), events.end());  // the client level is never ready
  EXPECT_EQ(_events->errors().back(), "Failed to get online versions");
  // Not marked as completed: the next cache-age checked request loads again.
  _manager->loadGlobalData();
  // Had the failed pass been stamped as completed, the second request would have been dropped by
  // the cache-age check and this wait for a second Complete would run out.
  ASSERT_TRUE(completed(kGlobalScope, true, 2));
}

TEST_F(DataManagerTest, AFailingTypeFailsThePassButTheOthersAreStored) {
  // The request itself succeeds with 200 and only the body cannot be read, which separates a parse
  // failure from a failed download.
  _backend.setAnswer("/cdn/v8/sites/42/graphs/latest.json", LoopbackAnswer::json(200, "{not json"));
  _manager->loadDataForSite(kLoadedSite);
  ASSERT_TRUE(completed(kLoadedSite, true));
  const auto events = _events->of(kLoadedSite);
  EXPECT_EQ(events.front(), "Start(1)");  // no offline directory: the backend pass only
  EXPECT_EQ(events.back(), "Complete(0,1)");
  // One type's failure shows twice, in its own End and in the Complete of the pass, while Poi ends
  // with success and its rows stay.
  EXPECT_EQ(_events->countOf(kLoadedSite, "End(Graph,1,0)"), 1u);
  EXPECT_EQ(_events->countOf(kLoadedSite, "End(Poi,1,1)"), 1u);
  EXPECT_EQ(_events->errors().size(), 1u);
  // Stored points of interest alone do not make the site ready while its graph is missing.
  EXPECT_FALSE(_manager->isContentForSiteReady(kLoadedSite));
  EXPECT_FALSE(__KVRPoiStorage(_storage).getPois(kLoadedSite).empty());
  // A parse failure (code 200) still marks the site as completed.
  EXPECT_GT(_storage->getKeyValueStoreNumber("lastSiteUpdateTimestamp42"), 0);
}

// Every type of the site fails at once: the pass gathers one error per type, whatever thread each
// answer came back on.
TEST_F(DataManagerTest, SeveralFailingTypesEachGiveTheirErrorToThePass) {
  // These are the names in the URLs; the events below use the type names, so "pois" here is "Poi"
  // there.
  const std::vector<std::string> documents = {"pois", "graphs", "obstacles", "geofences"};
  for (const std::string& document : documents) {
    _backend.setAnswer("/cdn/v8/sites/42/" + document + "/latest.json", LoopbackAnswer::json(200, "{not json"));
  }
  _manager->loadDataForSite(kLoadedSite);
  ASSERT_TRUE(completed(kLoadedSite, true));
  EXPECT_EQ(_events->of(kLoadedSite).back(), "Complete(0,1)");
  for (const char* type : {"Poi", "Graph", "Obstacles", "Geofence"}) {
    EXPECT_EQ(_events->countOf(kLoadedSite, std::string("End(") + type + ",1,0)"), 1u) << type;
  }
  // Four broken documents give four errors. A lost one would mean that the answers overwrote each
  // other while the pass was gathering them.
  EXPECT_EQ(_events->errors().size(), documents.size());
}

// Points of interest that the database refuses fail the pass as a failed request does: the site is not
// marked as completed, so the next cache-age checked load fetches them again.
TEST_F(DataManagerTest, AFailedStoreLeavesTheSiteToBeFetchedAgain) {
  // Runs one statement directly on the database, under the global mutex that guards it. The lock
  // ends with the lambda, so it is not held while the manager stores. It also serves to drop the
  // trigger later.
  const auto refuse = [&](const char* sql) {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    return _storage->sqliteStorage().execQuery(sql);
  };
  // The trigger aborts each insert into poisv2 and touches no other table, so Poi fails in the
  // database while Graph is stored as usual.
  ASSERT_TRUE(refuse("CREATE TRIGGER refuse BEFORE INSERT ON poisv2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  _manager->loadDataForSite(kLoadedSite);
  ASSERT_TRUE(completed(kLoadedSite, true));
  EXPECT_EQ(_events->countOf(kLoadedSite, "End(Poi,1,0)"), 1u);
  EXPECT_EQ(_events->countOf(kLoadedSite, "End(Graph,1,1)"), 1u);
  // The error of the pass carries the code after the message. Retryable is what sets this apart
  // from the unreadable document above, whose code is 200 and which does mark the site.
  EXPECT_EQ(_events->errors(), std::vector<std::string>{"Failed to store Pois [Retryable (-1)]"});
  // -999999 means that no timestamp was written.
  EXPECT_EQ(_storage->getKeyValueStoreNumber("lastSiteUpdateTimestamp42"), kGlobalScope);

  ASSERT_TRUE(refuse("DROP TRIGGER refuse"));
  // This load is checked against the cache age, so it runs only because the failed pass left no
  // timestamp.
  _manager->loadDataForSite(kLoadedSite);
  ASSERT_TRUE(completed(kLoadedSite, true, 2));
  // Poi is downloaded a second time because its version was not recorded with the refused rows.
  // The graph was stored with its version in the first pass, so it stays at one request.
  EXPECT_EQ(_backend.requestCount("/cdn/v8/sites/42/pois/latest.json"), 2u);
  EXPECT_EQ(_backend.requestCount("/cdn/v8/sites/42/graphs/latest.json"), 1u);
  EXPECT_FALSE(__KVRPoiStorage(_storage).getPois(kLoadedSite).empty());
  EXPECT_GT(_storage->getKeyValueStoreNumber("lastSiteUpdateTimestamp42"), 0);
}

TEST_F(DataManagerTest, UnknownBuildingsAndTheOneArgumentClientLoadDoNothing) {
  // The client level is loaded through loadGlobalData; its scope id given as a site is ignored.
  _manager->loadDataForSite(kGlobalScope);
  _manager->loadDataForBuilding(101);  // no site and building manager: no building is known
  _manager->loadDataForSite(7, false);  // placeholder site for an unknown one
  // The load of site 7, asked for last, is the one that can be waited for, since the two requests
  // before it leave no event.
  ASSERT_TRUE(completed(7, true));
  EXPECT_TRUE(_events->of(kGlobalScope).empty());
  EXPECT_EQ(_events->of(7).front(), "Start(1)");
}

TEST_F(DataManagerTest, AStorageResetDuringALoadReloadsTheCompletedSitesWithoutDeadlock) {
  _manager->loadDataForSite(kLoadedSite);
  ASSERT_TRUE(completed(kLoadedSite, true));
  // The stalled versions request holds the second load open, so the reset below falls in the
  // middle of it.
  _backend.setAnswer("/api/v8/sites/42/versions", LoopbackAnswer::stall());
  _manager->loadDataForSite(kLoadedSite, false);
  // Without this wait the reset could come before the load has started, and the test would no
  // longer cover a reset during a load.
  ASSERT_TRUE(waitUntil([&] { return _events->countOf(kLoadedSite, "Start(1)") == 2; }));
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    // The reset is made with the global mutex held, as for other direct work on the database.
    // Whatever reacts to it must not wait for that mutex on this thread, or the test would hang
    // here.
    _storage->sqliteStorage().resetDatabase();
  }
  // The sample answers go back in before the stall is released, so that requests made after the
  // reset get content.
  _backend.serveContent(_content, "client-7");
  _backend.releaseStalls();
  ASSERT_TRUE(completed(kLoadedSite, true, 2));
  // Idle now: a reset loads the site again, without the cache-age check.
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _storage->sqliteStorage().resetDatabase();
  }
  // No load was requested here: the third Complete can only come from the reload that the reset
  // sets off.
  ASSERT_TRUE(completed(kLoadedSite, true, 3));
  EXPECT_TRUE(waitUntil([&] { return !_manager->isRunning(); }));
}

// A sites document of each shape, newer than the stored one: one that is no list of sites fails and
// keeps the stored site, the empty list stores no sites.
struct SitesShape {
  const char* name;
  const char* document;
  bool accepted;
};

// GoogleTest finds this by its name and the argument's type, and prints the shape's name for a
// failing case instead of the bytes of the struct.
void PrintTo(const SitesShape& shape, std::ostream* out) { *out << shape.name; }

// An empty list counts as a list of sites in three forms: bare, as a "sites" member, and as that
// member under "result". Arrays whose elements are not sites are refused, even when the objects
// are well formed, as the buildings are.
const SitesShape kSitesShapes[] = {
    {"EmptyObject", "{}", false},
    {"DataNumber", R"({"data":7})", false},
    {"DataObject", R"({"data":{}})", false},
    {"ResultWithoutSites", R"({"result":{"data":[]}})", false},
    {"ArrayOfNumbers", "[1,2,3]", false},
    {"ArrayOfOtherObjects", R"([{"x":1}])", false},
    {"ArrayOfBuildings", R"([{"buildingInternalIdentifier":101,"buildingTitle":"A"}])", false},
    {"SitesNotAnArray", R"({"sites":{}})", false},
    {"EmptyList", "[]", true},
    {"EmptySitesMember", R"({"sites":[]})", true},
    {"WrappedEmptySitesMember", R"({"result":{"sites":[]}})", true},
};

class SitesShapeTest : public DataManagerTest, public testing::WithParamInterface<SitesShape> {
 protected:
  // The sample has one site. An accepted document is an empty list and replaces it, leaving 0; a
  // refused one leaves the 1 that was there.
  size_t expectedSiteCount() const { return GetParam().accepted ? 0u : 1u; }
};

TEST_P(SitesShapeTest, InAPackage) {
  unpackSamplePackage();
  ASSERT_EQ(storedSiteCount(), 1u);
  ASSERT_TRUE(__KVRFileHelper::createFile(_content + "/sites.json", GetParam().document));
  // The raised version is what gets the new document looked at: 111 against the stored 110.
  // raisedSitesVersions reads the old file before createFile overwrites it, because the argument
  // is evaluated first.
  ASSERT_TRUE(__KVRFileHelper::createFile(_content + "/versions.json", raisedSitesVersions()));
  const std::string package = _files.file("KavlorContent.zip");
  ASSERT_EQ(KVR::packageMaker::makePackage(_content, package), "");
  _manager->initOfflineDataDirectories(package, _files.file("offline"), true);
  // There is no wait here: the sites of a package are stored by the time
  // initOfflineDataDirectories returns.
  EXPECT_EQ(storedSiteCount(), expectedSiteCount());
}

TEST_P(SitesShapeTest, Downloaded) {
  unpackSamplePackage();
  ASSERT_EQ(storedSiteCount(), 1u);
  // The versions answer names 111 for the sites and the loopback address as cdnUrl, so the pass
  // downloads the document set on the next line.
  _backend.setAnswer("/api/v8/versions", LoopbackAnswer::json(200, raisedSitesVersions()));
  _backend.setAnswer("/cdn/v8/clients/client-7/sites/latest.json", LoopbackAnswer::json(200, GetParam().document));
  _manager->loadGlobalData();
  ASSERT_TRUE(completed(kGlobalScope, true));
  // Shows that the document was really fetched; otherwise a site count of 1 could also come from a
  // skipped download.
  EXPECT_EQ(_backend.requestCount("/cdn/v8/clients/client-7/sites/latest.json"), 1u);
  EXPECT_EQ(_events->countOf(kGlobalScope, GetParam().accepted ? "End(Sites,1,1)" : "End(Sites,1,0)"), 1u);
  EXPECT_EQ(storedSiteCount(), expectedSiteCount());
}

// The shape's name becomes part of the test's name, so each one must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, SitesShapeTest, testing::ValuesIn(kSitesShapes),
                         [](const testing::TestParamInfo<SitesShape>& shape) { return std::string(shape.param.name); });

}  // namespace
