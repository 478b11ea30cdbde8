// The core object started with the sample site's offline package: against the loopback backend the
// package is unpacked, every data type is stored and a changed backend version is fetched once; with no
// network the content still comes from the package.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "content/data_manager.h"
#include "content/poi_storage.h"
#include "content/versions_storage.h"
#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "geometry/site.h"
#include "graph_model/graph_storage.h"
#include "kavlor_fixture.h"
#include "loopback_backend.h"
#include "recording_listener.h"
#include "sample_site_params.h"
#include "storage/data_storage.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::waitUntil;
using Type = __KVRDataType;

// The online test waits for this whole set on site 42, and the offline test walks it to look up
// each type under its own site.
const std::set<Type> kEveryType = {Type::Poi,      Type::Beacons, Type::Obstacles, Type::Configuration, Type::Graph,
                                   Type::Geofence, Type::Codec,   Type::Sites,     Type::FeatureType};

// The passes of each site as "<site>:<event>", in delivery order.
class PassLog : public __KVRDataManagerListener, public KVR::test::RecordingListener<std::string> {
 public:
  void onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site, bool online) override {
    add(site, online ? "Start(1)" : "Start(0)");
  }
  // Success comes before online here, while End events put online first. So "42:Complete(1,0)" is
  // a successful pass over the package, "42:Complete(0,1)" a failed online pass, and
  // "42:End(Poi,0,1)" a successful package step.
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                       const std::vector<std::string>&) override {
    add(site, std::string("Complete(") + (success ? "1" : "0") + "," + (online ? "1" : "0") + ")");
  }
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, Type type, bool online, bool success,
                                             const std::vector<std::string>&) override {
    add(site, std::string("End(") + KVR::toString(type) + "," + (online ? "1" : "0") + "," + (success ? "1" : "0") +
                  ")");
  }

 private:
  // The identifier in front keeps site 42 apart from -999999, the site under which the global data
  // types are stored and reported.
  void add(const std::shared_ptr<__KVRSite>& site, const std::string& event) {
    record(std::to_string(site->getInternalIdentifier()) + ":" + event);
  }
};

class ContentStartTest : public testing::Test {
 protected:
  // The listener is registered before a test calls setParams or loads anything, so the log holds
  // the passes from the first one on.
  void SetUp() override {
    std::string packageError;
    params = KVR::test::sampleSiteParams(files, recorder, content, packageError);
    ASSERT_EQ(packageError, "");
    core->_dataManager->addListener(passes, listenerQueue);
  }
  // This also runs for the offline test, where the core object was never started.
  void TearDown() override { core->stop(); }

  bool stateReached(__KavlorState state) {
    return waitUntil([&] { return core->_state.load() == state; });
  }
  // Asks the versions storage on the core object's own database, so true means a version was
  // recorded for the type, whichever pass stored it.
  bool stored(int siteId, Type type) {
    return __KVRVersionsStorage(core->_dataStorage).getVersions(siteId).hasVersionForType(type);
  }

  // Members are destroyed in reverse order, so the core object is gone before the directory that
  // holds its files.
  KVR::test::TempDir files;
  std::string content;
  KVR::test::StateRecorder recorder;
  __KavlorParams params;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
  std::shared_ptr<PassLog> passes = std::make_shared<PassLog>();
  // Events are recorded through this queue and not on the test's thread, which is why the tests
  // poll the log with waitUntil before they read it.
  std::shared_ptr<__KVRSerialDispatchQueue> listenerQueue =
      std::make_shared<__KVRSerialDispatchQueue>("ContentStartTestQueue");
};

TEST_F(ContentStartTest, OnlineStartStoresThePackageThenFetchesOnlyChangedVersions) {
  KVR::test::LoopbackBackend backend;
  backend.serveContent(content, "client-1");
  std::string versions = __KVRFileHelper::getContents(content + "/42/versions.json");
  // The package's cdnUrl is replaced by the loopback one, so that the content downloads reach the
  // backend whose requests are counted below.
  versions = std::regex_replace(versions, std::regex(R"re("cdnUrl"\s*:\s*"[^"]*")re"),
                                "\"cdnUrl\": \"" + backend.cdnUrl() + "\"");
  // Only the poi version moves, from 100 to 200; the others stay equal to the package's. That is
  // why one poi download and no graph download are expected.
  backend.setAnswer("/api/v8/sites/42/versions",
                    LoopbackAnswer::json(200, std::regex_replace(versions, std::regex(R"("poi": 100)"),
                                                                 R"("poi": 200)")));
  backend.setAnswer("/api/v8/auth/token",
                    LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt("device-1"))));
  // The backend's address has to be in the parameters before setParams, which takes it over; a
  // started core object refuses new ones.
  params._baseUrl = backend.baseUrl();
  core->setParams(params);
  // The package's configuration and sites are stored before anything starts.
  EXPECT_TRUE(stored(-999999, Type::Configuration));
  EXPECT_TRUE(stored(-999999, Type::Sites));

  core->start();
  ASSERT_TRUE(stateReached(__KavlorState::Running));
  ASSERT_TRUE(core->waitUntil({42}, kEveryType, 10.0));
  // Stored data does not mean the listener has heard of it yet, so the completion of both online
  // passes is awaited separately before the events are copied.
  ASSERT_TRUE(waitUntil([&] { return passes->has("42:Complete(1,1)") && passes->has("-999999:Complete(1,1)"); }));
  const auto events = passes->events();
  // Gives the index of an event's first occurrence. A missing event gets events.size(), which is
  // never less than another index, so it fails wherever it is the smaller side.
  auto at = [&](const std::string& event) { return std::find(events.begin(), events.end(), event) - events.begin(); };
  EXPECT_LT(at("42:Start(0)"), at("42:End(Poi,0,1)"));
  EXPECT_LT(at("42:End(Graph,0,1)"), at("42:Complete(1,0)"));
  EXPECT_LT(at("42:Complete(1,0)"), at("42:Start(1)"));
  EXPECT_LT(at("42:Start(1)"), at("42:End(Poi,1,1)"));
  EXPECT_LT(at("42:End(Poi,1,1)"), at("42:Complete(1,1)"));
  EXPECT_FALSE(passes->has("42:End(Graph,1,1)")) << "an unchanged version is not fetched again";
  EXPECT_EQ(backend.requestCount("/cdn/v8/sites/42/pois/latest.json"), 1u);
  EXPECT_EQ(backend.requestCount("/cdn/v8/sites/42/graphs/latest.json"), 0u);
  EXPECT_FALSE(__KVRPoiStorage(core->_dataStorage).getPois(42).empty());
  EXPECT_NE(__KVRGraphStorage(core->_dataStorage).getGraph(42), nullptr);
  EXPECT_TRUE(core->_dataManager->isContentForSiteReady(42));
}

TEST_F(ContentStartTest, WithoutNetworkTheContentComesFromThePackage) {
  core->setParams(params);  // not started: the network coordinator refuses every request
  // Global data and site data are loaded by separate calls, and each produces its own pass with
  // its own completion event.
  core->_dataManager->loadGlobalData();
  core->_dataManager->loadDataForSite(42);
  // The failed online pass is the last event of each site, so once it is in the log the package's
  // data has been dealt with too.
  ASSERT_TRUE(waitUntil([&] { return passes->has("42:Complete(0,1)") && passes->has("-999999:Complete(0,1)"); },
                        std::chrono::seconds(10)));
  for (Type type : kEveryType) {
    // Global types are recorded under -999999 and the rest under 42; looking under the other
    // identifier would miss them.
    const bool global = KVR::globalDataTypes.count(type) != 0;
    EXPECT_TRUE(stored(global ? -999999 : 42, type)) << KVR::toString(type);
  }
  EXPECT_TRUE(passes->has("42:Complete(1,0)"));
  // The failed online pass does not take back the readiness gained from the package.
  EXPECT_TRUE(core->_dataManager->isContentForSiteReady(42));
}

}  // namespace
