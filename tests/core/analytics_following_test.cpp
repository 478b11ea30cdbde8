// The core object's analytics manager follows its point-of-interest and path managers: on the sample
// site, a search and a navigation session to the point of interest found become records of the stored
// session record, the navigation complete once the visitor arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configuration/analytics_configuration.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "geofence/geofence_manager.h"
#include "geometry/calculated_location.h"
#include "network/analytics_data.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi/poi_manager.h"
#include "sample_site_core.h"
#include "services/analytics_manager.h"
#include "services/analytics_storage.h"
#include "wait_until.h"

namespace {

using KVR::test::waitUntil;

constexpr int kSite = 42;

// The offsets x and y are about a metre each, scaled to degrees of longitude and latitude from
// 46.522, 6.628. For example (1.2, 7.0) gives latitude 46.522063 and longitude 6.628016.
__KVRCalculatedLocation followedVisitorAt(double x, double y, int building, int level) {
  const __KVRGeoPoint point(46.5220000 + y * 8.9959e-6, 6.6280000 + x * 1.30324e-5);
  return __KVRCalculatedLocation(__KVRLocation(point, level, kSite, building), __KVRLocationType::Indoor,
                                 __KVRLocationState::Active, 2.0, 0.0, 0.1, __KVRHeadingAccuracyClass::High);
}

class AnalyticsFollowingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KVR::test::openSampleSite(*core, files, recorder, kSite));
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    // Analytics is switched on before the analytics manager starts below.
    ASSERT_TRUE(runtime->_analytics->setBoolean(__KVRAnalyticsConfiguration::kIsEnabled, true, false));
    core->_configurationManager->updateRuntimeConfiguration(runtime);
    core->_poiManager->start();
    // The test searches once without retrying, so the points of interest must be loaded before it
    // begins.
    ASSERT_TRUE(waitUntil([&] { return core->_poiManager->hasContentForSite(kSite); }));
    core->_pathManager->start();
    core->_geofenceManager->start();
    core->_analyticsManager->start();
  }
  // Stops in the reverse order of starting, so the analytics manager goes before the managers it
  // follows.
  void TearDown() override {
    core->_analyticsManager->stop();
    core->_geofenceManager->stop();
    core->_pathManager->stop();
    core->_poiManager->stop();
  }

  // Both steps run synchronously on the path manager's queue, the location first, so the periodic
  // task works with it and a caller can check the session state as soon as this returns.
  void locate(const __KVRCalculatedLocation& location) {
    auto paths = core->_pathManager;
    paths->queue()->dispatchSync([&] { paths->onPositionManagerCalculatedLocation(location); });
    paths->queue()->dispatchSync([&] { paths->periodicTask(); });
  }
  // The stored session record passes the check.
  bool stored(const std::function<bool(const __KVRAnalyticsData&)>& check) {
    // Reads the record afresh on each poll, because it is written some time after the action.
    // Missing data counts as not yet stored.
    return waitUntil([&] {
      std::shared_ptr<__KVRAnalyticsData> data = __KVRAnalyticsStorage(core->_dataStorage).getAnalytics();
      return data && check(*data);
    });
  }

  // Members are destroyed in reverse order, so the fixture lets go of the core before the
  // directory and recorder it was opened with.
  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
};

TEST_F(AnalyticsFollowingTest, ASearchAndANavigationToItsResultAreRecorded) {
  std::shared_ptr<__KVRPoiContainer> found =
      core->_poiManager->searchPois(core->_siteBuildingManager->getSite(kSite), "Lavaux", {}, false);
  const std::vector<std::shared_ptr<__KVRPoi>> pois = found->getPoisFilledFromGroups();
  ASSERT_FALSE(pois.empty());
  const std::shared_ptr<__KVRPoi> lavaux = pois.front();
  EXPECT_TRUE(stored([](const __KVRAnalyticsData& data) {
    return data._searchData.size() == 1u && data._searchData[0]._input == "Lavaux";
  })) << "the search";

  // The path manager gets a visitor position before a session is requested: ground floor of
  // building 101, while the arrival below is on level 1 of building 102.
  locate(followedVisitorAt(1.2, 7.0, 101, 0));
  std::shared_ptr<__KVRPathSession> session = core->_pathManager->startPathSession({lavaux});
  ASSERT_NE(session, nullptr);
  // Builds the check for one navigation record. The flag is captured by copy because it is a
  // parameter of this outer lambda and is gone by the time the returned check runs. Requiring
  // exactly one record means that arrival has to complete the existing record, not add a second.
  auto navigation = [&](bool complete) {
    return [&, complete](const __KVRAnalyticsData& data) {
      return data._pathFindingData.size() == 1u && data._pathFindingData[0]._poiIdentifier == lavaux->getFid() &&
             data._pathFindingData[0]._isComplete == complete;
    };
  };
  EXPECT_TRUE(stored(navigation(false))) << "the navigation, started";

  // Works out at latitude 46.522028 and longitude 6.628723. One location and one tick must be
  // enough to arrive, as the state is read next without waiting.
  locate(followedVisitorAt(55.5, 3.15, 102, 1));
  ASSERT_EQ(session->getState(), kPathSessionArrived);
  EXPECT_TRUE(stored(navigation(true))) << "the navigation, arrived";
}

}  // namespace
