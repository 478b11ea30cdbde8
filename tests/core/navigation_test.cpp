// Navigation on the sample site through the core object's own managers: the content comes from the
// site's offline package, calculated locations are handed to the path manager as the position manager
// hands them, and its timer is ticked by hand. Routes from building A's entrance to the pavilion take
// the elevator and the skybridge; a session follows the visitor and arrives in "Salle Lavaux".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/data_manager.h"
#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "geometry/calculated_location.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "kavlor_fixture.h"
#include "package_maker.h"
#include "recording_listener.h"
#include "pathfinding_model/path.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "content/site_building_manager.h"
#include "sample_site_core.h"
#include "wait_until.h"

namespace {

using KVR::test::waitUntil;

// Passed to openSampleSite and also stamped on every location built below, so package and
// locations always agree on the site; the rejection test uses site 7 to break that match.
constexpr int kNavigationSite = 42;
constexpr int kMainBuilding = 101;
constexpr int kPavilion = 102;
constexpr double kNorth = 0.0;

// Site origin of the local plane of the sample site's description: metres east and north of the SW
// corner of building A.
__KVRGeoPoint at(double x, double y) { return __KVRGeoPoint(46.5220000 + y * 8.9959e-6, 6.6280000 + x * 1.30324e-5); }

// Building comes before level here, while the __KVRLocation constructor wants level, site,
// building; all are ints, so a swap would compile unnoticed. Example: place(55.85, 3.15,
// kPavilion, 1) lies at latitude 46.5220283, longitude 6.6287279, because y feeds latitude and x
// longitude.
std::shared_ptr<__KVRLocationAware> place(double x, double y, int building, int level) {
  return std::make_shared<__KVRLocation>(at(x, y), level, kNavigationSite, building);
}

// Heading is in radians clockwise from north, so M_PI / 2 faces east, towards growing x. The other
// quality values are fixed, so locations differ only in place and heading.
__KVRCalculatedLocation visitorAt(double x, double y, int building, int level, double heading = kNorth) {
  return __KVRCalculatedLocation(__KVRLocation(at(x, y), level, kNavigationSite, building), __KVRLocationType::Indoor,
                                 __KVRLocationState::Active, 2.0, heading, 0.1, __KVRHeadingAccuracyClass::High);
}

// What a session tells its listener, as "state:<n>", "path" and "live:<type>".
class SessionLog : public __KVRPathSessionListener, public KVR::test::RecordingListener<std::string> {
 public:
  void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession>, std::shared_ptr<__KVRPath>) override {
    add("path");
  }
  void onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession>,
                                            const __KVRLiveDirection& direction) override {
    add("live:" + std::to_string(direction._type));
  }
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession>, __KVRPathSessionState state) override {
    // The tests match these strings literally ("state:1" active, "state:2" fading, "state:3"
    // arrived), so renumbering the enumerators breaks them.
    add("state:" + std::to_string(static_cast<int>(state)));
  }

 private:
  void add(const std::string& event) { record(event); }
};

class StartedSessions : public __KVRPathManagerListener,
                        public KVR::test::RecordingListener<std::shared_ptr<__KVRPathSession>> {
 public:
  void onPathManagerStartedPathSession(std::shared_ptr<__KVRPathSession> session) override { record(session); }
  size_t count() const { return eventCount(); }
};

class NavigationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(KVR::test::openSampleSite(*core, files, recorder, kNavigationSite));
    paths = core->_pathManager;
    paths->start();
    // Registered before any test body runs, so count() covers every session a test starts.
    paths->addListener(started, nullptr);
  }
  // Also runs after the test that has already stopped the manager, so a second stop() must do no
  // harm.
  void TearDown() override { paths->stop(); }

  // Runs on the manager's own queue and waits for it, so the reference captures stay valid and the
  // manager has been handed the location when this returns.
  void locate(const __KVRCalculatedLocation& location) {
    paths->queue()->dispatchSync([&] { paths->onPositionManagerCalculatedLocation(location); });
  }
  void tick() {
    paths->queue()->dispatchSync([&] { paths->periodicTask(); });
  }

  // Members are destroyed in reverse order, so the fixture lets go of the core before the recorder
  // and the directory its site was opened from.
  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
  std::shared_ptr<__KVRPathManager> paths;
  std::shared_ptr<StartedSessions> started = std::make_shared<StartedSessions>();
};

// On the pavilion's level 1, which the skybridge joins to level 2 of building A; a route from A's
// ground floor therefore has to change both level and building.
const std::shared_ptr<__KVRLocationAware> kLavaux = place(55.85, 3.15, kPavilion, 1);
// On the visitor's starting level, about 5.2 m in a straight line from (1.2, 7.0), so it is
// reachable without a portal.
const std::shared_ptr<__KVRLocationAware> kReception = place(5.5, 9.9, kMainBuilding, 0);

TEST_F(NavigationTest, ARouteAcrossLevelsAndBuildingsTakesThePortals) {
  auto source = std::make_shared<__KVRCalculatedLocation>(visitorAt(1.2, 7.0, kMainBuilding, 0));
  std::shared_ptr<__KVRPath> path = paths->calculatePath(source, {kLavaux});
  ASSERT_NE(path, nullptr);
  // Comparing shared pointers checks identity: the path must hold the very objects passed in, not
  // equal copies.
  EXPECT_EQ(path->_source, source);
  EXPECT_EQ(path->_destination, kLavaux);
  ASSERT_FALSE(path->_nodes.empty());
  EXPECT_EQ(path->_nodes.front()._location._buildingId, kMainBuilding);
  EXPECT_EQ(path->_nodes.back()._location._buildingId, kPavilion);
  EXPECT_EQ(path->_nodes.back()._location._levelIndex, 1);
  const bool usesPortal = std::any_of(path->_metroNodes.begin(), path->_metroNodes.end(),
                                      [](const __KVRPathNode& node) { return node.isPortal(); });
  EXPECT_TRUE(usesPortal);
  ASSERT_FALSE(path->_directions.empty());
  EXPECT_EQ(path->_directions.back()._directionType, 11) << "the last direction is the destination";
  // The straight line from (1.2, 7.0) to (55.85, 3.15) is already about 54.8 m, so a shorter
  // result would mean a leg is missing.
  EXPECT_GT(path->_walkingDistance, 50.0);
  EXPECT_GT(path->_travelTime, 0.0);

  // Of several destinations the fastest one wins.
  std::shared_ptr<__KVRPath> nearer = paths->calculatePath(source, {kLavaux, kReception});
  ASSERT_NE(nearer, nullptr);
  // The reception is listed second, so simply taking the first destination would fail here.
  EXPECT_EQ(nearer->_destination, kReception);
  EXPECT_LT(nearer->_travelTime, path->_travelTime);
}

TEST_F(NavigationTest, RequestsThatCannotBeRoutedGiveNoPath) {
  // This source is passed by hand and never given to locate(), so the manager itself still has no
  // position for the calls below that take only destinations.
  auto source = std::make_shared<__KVRCalculatedLocation>(visitorAt(1.2, 7.0, kMainBuilding, 0));
  EXPECT_EQ(paths->calculatePath(source, {}), nullptr);
  EXPECT_EQ(paths->calculatePath(nullptr, {kLavaux}), nullptr);
  EXPECT_EQ(paths->calculatePath(source, {std::make_shared<__KVRLocation>(at(10, 10), 0, 7, 700)}), nullptr)
      << "another site";
  EXPECT_EQ(paths->calculatePath({kLavaux}), nullptr) << "no calculated location yet";
  EXPECT_EQ(paths->startPathSession({kLavaux}), nullptr);
  EXPECT_EQ(started->count(), 0u);
}

TEST_F(NavigationTest, ASessionFollowsTheVisitorFadesWhenLostAndArrives) {
  locate(visitorAt(1.2, 7.0, kMainBuilding, 0));
  std::shared_ptr<__KVRPathSession> session = paths->startPathSession({kLavaux});
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->getState(), kPathSessionActive);
  // The listener is told asynchronously, hence the wait, whereas the session's own state can be
  // read at once.
  ASSERT_TRUE(waitUntil([&] { return started->count() == 1u; }));
  EXPECT_FALSE(paths->queue()->isTimerPaused());

  auto log = std::make_shared<SessionLog>();
  session->addListener(log, nullptr);
  ASSERT_TRUE(waitUntil([&] { return log->events().size() >= 3u; }));
  EXPECT_EQ(log->events()[0], "state:1") << "a late listener learns the state, the path and the live direction";
  EXPECT_EQ(log->events()[1], "path");

  // Along the corridor: the route is kept.
  locate(visitorAt(8.0, 7.0, kMainBuilding, 0, M_PI / 2));
  tick();
  EXPECT_EQ(session->getState(), kPathSessionActive);
  // Somewhere unroutable: fading, and active again once back.
  locate(visitorAt(8.0, 7.0, KVR::kUnsetInteger, 0));
  tick();
  EXPECT_EQ(session->getState(), kPathSessionFading);
  locate(visitorAt(10.0, 7.0, kMainBuilding, 0, M_PI / 2));
  tick();
  EXPECT_EQ(session->getState(), kPathSessionActive);

  // At the destination: arrived, and the manager lets the session go.
  locate(visitorAt(55.5, 3.15, kPavilion, 1));
  tick();
  EXPECT_EQ(session->getState(), kPathSessionArrived);
  ASSERT_TRUE(waitUntil([&] { return log->has("state:3"); }));
  // One copy, so that the iterators compared next belong to the same vector. Had "state:2" never
  // come, its find would give end(), which is not before "state:3", and the check would fail.
  const auto events = log->events();
  EXPECT_TRUE(std::find(events.begin(), events.end(), "state:2") < std::find(events.begin(), events.end(), "state:3"));
  // The timer runs only while there is a session to follow, so its pause shows that the manager
  // has dropped this one.
  ASSERT_TRUE(waitUntil([&] { return paths->queue()->isTimerPaused(); }));
  session->abort();
  EXPECT_EQ(session->getState(), kPathSessionArrived) << "a finished session stays finished";
}

TEST_F(NavigationTest, ASessionWithoutARouteFailsOnlyOnceTheToleranceHasPassed) {
  locate(visitorAt(1.2, 7.0, kMainBuilding, 0));
  std::shared_ptr<__KVRPathSession> session = paths->startPathSession({kLavaux});
  ASSERT_NE(session, nullptr);
  // Later moments are passed to recalculatePath as offsets from this one, so ten minutes of
  // tolerance go by without waiting.
  const __KVRTime::TimePoint start = __KVRTime::now();
  // A real tick would recalculate at the actual time, in between the made-up ones.
  paths->queue()->pauseTimer();
  // Here the level is unset rather than the building; either makes the source invalid.
  locate(visitorAt(8.0, 7.0, kMainBuilding, KVR::kUnsetInteger));
  session->recalculatePath(start + std::chrono::seconds(1));
  EXPECT_EQ(session->getState(), kPathSessionFading);
  session->recalculatePath(start + std::chrono::seconds(599));
  EXPECT_EQ(session->getState(), kPathSessionFading);
  // Fading still holds at 599 s and has become failure by 601 s; the next call shows that failure
  // is final.
  session->recalculatePath(start + std::chrono::seconds(601));
  EXPECT_EQ(session->getState(), kPathSessionFailed);
  EXPECT_EQ(session->getFailureMessage(), "invalid source");
  EXPECT_EQ(session->getLiveDirection()._type, kLiveDirectionFailed);
  session->recalculatePath(start + std::chrono::seconds(602));
  EXPECT_EQ(session->getState(), kPathSessionFailed);
}

TEST_F(NavigationTest, ANewSessionAbortsTheOldOneAndStopAbortsTheCurrent) {
  locate(visitorAt(1.2, 7.0, kMainBuilding, 0));
  std::shared_ptr<__KVRPathSession> first = paths->startPathSession({kLavaux});
  ASSERT_NE(first, nullptr);
  std::shared_ptr<__KVRPathSession> second = paths->startPathSession({kReception});
  ASSERT_NE(second, nullptr);
  // Starting the second session aborts the first before the call returns, so no wait is needed.
  EXPECT_EQ(first->getState(), kPathSessionAborted);
  EXPECT_EQ(second->getState(), kPathSessionActive);
  // The old session's late report changes nothing for the new one.
  tick();
  EXPECT_EQ(second->getState(), kPathSessionActive);
  // Aborting the first session must not pause the timer that the second depends on.
  EXPECT_FALSE(paths->queue()->isTimerPaused());
  paths->stop();
  EXPECT_EQ(second->getState(), kPathSessionAborted);
  EXPECT_TRUE(paths->queue()->isTimerPaused());
  // A location was supplied at the start of this test, so the null comes from the stop and not
  // from a missing source.
  EXPECT_EQ(paths->calculatePath({kLavaux}), nullptr) << "a stopped manager refuses";
}

}  // namespace
