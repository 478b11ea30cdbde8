// AR guidance on the sample site through the core object's own managers: the AR controller follows the
// sessions that the path manager starts, forwards their states and announces readiness as AR support,
// the held session and the visitor's location allow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ar/ar_controller.h"
#include "content/feature_availability_coordinator.h"
#include "core/kavlor.h"
#include "geometry/calculated_location.h"
#include "kavlor_fixture.h"
#include "sample_site_core.h"
#include "log_capture.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "queue_drain.h"
#include "recording_listener.h"
#include "wait_until.h"

namespace {

using KVR::test::waitUntil;

constexpr int kGuidedSite = 42;
constexpr int kGuidedMainBuilding = 101;
constexpr int kGuidedPavilion = 102;

// The defaults describe a location that is good enough for AR, so a test can spoil one property at
// a time and know what caused the refusal.
__KVRCalculatedLocation visitor(__KVRHeadingAccuracyClass accuracy = __KVRHeadingAccuracyClass::High,
                                double heading = 0.0, double lat = 46.522063, int building = kGuidedMainBuilding) {
  return __KVRCalculatedLocation(__KVRLocation(__KVRGeoPoint(lat, 6.628016), 0, kGuidedSite, building),
                                 __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0, heading, 0.1, accuracy);
}

// "ready:<0|1>", "state:<n>" and "path", in the order announced.
class GuidanceLog : public __KVRARControllerListener, public KVR::test::RecordingListener<std::string> {
 public:
  void onARControllerChangedReadyState(bool isReady) override { record("ready:" + std::to_string(isReady)); }
  void onARControllerUpdatedPath(std::shared_ptr<__KVRARPath>) override { record("path"); }
  void onARControllerUpdatedPathSessionState(__KVRPathSessionState state) override {
    record("state:" + std::to_string(static_cast<int>(state)));
  }
};

class ARGuidanceTest : public testing::Test {
 protected:
  // Leaves the controller with AR support but with neither a session nor a location. The location
  // given at the end goes to the path manager alone, which needs it for starting sessions, and
  // tests pass the controller its own through locate().
  void SetUp() override {
    ASSERT_TRUE(KVR::test::openSampleSite(*core, files, recorder, kGuidedSite));
    core->_pathManager->start();
    ar = core->_arController;
    ar->addListener(log, nullptr);
    setARSupport(__KVRNativeFeatureState::Supported);
    core->_pathManager->queue()->dispatchSync(
        [&] { core->_pathManager->onPositionManagerCalculatedLocation(visitor()); });
  }
  void TearDown() override { core->_pathManager->stop(); }

  // The change travels through the coordinator to the controller, so this settles before returning
  // and callers can check readiness at once.
  void setARSupport(__KVRNativeFeatureState state) {
    core->_featureAvailabilityCoordinator->updateNativeFeatureState(__KVRNativeFeature::ARSupport, state);
    settle();
  }
  // The location as the position manager hands it to the controller.
  void locate(const __KVRCalculatedLocation& location) {
    // Runs on the controller's queue and waits, so the location has been taken in when this
    // returns.
    ar->queue()->dispatchSync([&] { ar->onPositionManagerCalculatedLocation(location); });
  }
  // May return null, which callers assert against. Settling first means that the session's opening
  // state has reached the controller and the log.
  std::shared_ptr<__KVRPathSession> startSession() {
    auto session = core->_pathManager->startPathSession({lavaux});
    settle();
    return session;
  }
  // Whatever the managers posted to the controller, and the sessions to the global queue, has run.
  void settle() {
    // The order follows the work: the path manager posts to the controller, and sessions report
    // through the global queue, which can post to the controller again. That is why the
    // controller's queue is flushed a second time at the end.
    core->_pathManager->queue()->dispatchSync([] {});
    ar->queue()->dispatchSync([] {});
    ASSERT_TRUE(KVR::test::drainGlobalQueue());
    ar->queue()->dispatchSync([] {});
  }

  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
  std::shared_ptr<__KVRARController> ar;
  std::shared_ptr<GuidanceLog> log = std::make_shared<GuidanceLog>();
  // The destination is a plain location on level 1 of the pavilion, whereas the visitor stands on
  // level 0 of the main building.
  std::shared_ptr<__KVRLocationAware> lavaux =
      std::make_shared<__KVRLocation>(__KVRGeoPoint(46.5220283, 6.6287279), 1, kGuidedSite, kGuidedPavilion);
};

using Events = std::vector<std::string>;

// Changes one condition of readiness at a time while the others hold, and compares the whole event
// list after each group of steps, so an extra or repeated announcement fails too.
TEST_F(ARGuidanceTest, ReadinessFollowsTheSessionTheLocationAndARSupport) {
  KVR::test::LogCapture lines;
  ASSERT_NE(startSession(), nullptr);
  EXPECT_EQ(log->events(), (Events{"state:1"})) << "no location yet: not ready, nothing announced";
  EXPECT_FALSE(ar->isARReady());
  EXPECT_FALSE(lines.contains(KVR::LogLevel::Warning, "AR")) << "no alignment yet: the path gives no AR path, silently";

  locate(visitor());
  // The same location twice yields a single "ready:1", because only a change of readiness is
  // announced.
  locate(visitor());
  EXPECT_EQ(log->events(), (Events{"state:1", "ready:1"}));
  EXPECT_TRUE(ar->isARReady());
  locate(visitor(__KVRHeadingAccuracyClass::Low));
  locate(visitor());
  EXPECT_EQ(log->events(), (Events{"state:1", "ready:1", "ready:0", "ready:1"}));

  // Losing AR support withdraws readiness with an announcement; the feature state is read again.
  ar->queue()->dispatchSync([&] {
    ar->onFeatureAvailabilityCoordinatorFeatureStateChanged(__KVRNativeFeature::Location,
                                                            __KVRNativeFeatureState::Supported);
  });
  EXPECT_EQ(log->eventCount(), 4u) << "another feature changes nothing";
  setARSupport(__KVRNativeFeatureState::Unsupported);
  EXPECT_FALSE(ar->isARReady());
  EXPECT_FALSE(ar->isARSupported());
  setARSupport(__KVRNativeFeatureState::Supported);
  // Readiness returns with the support alone: no new location is sent, so the controller must have
  // kept the last one and the session.
  EXPECT_EQ(log->events(), (Events{"state:1", "ready:1", "ready:0", "ready:1", "ready:0", "ready:1"}));
}

TEST_F(ARGuidanceTest, OnlyTheHeldSessionEndsTheGuidance) {
  // With the location known beforehand, the controller is ready as soon as a session is held.
  locate(visitor());
  std::shared_ptr<__KVRPathSession> first = startSession();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ar->isARReady());
  std::shared_ptr<__KVRPathSession> second = startSession();
  ASSERT_NE(second, nullptr);
  // Starting the second session aborts the first by itself.
  EXPECT_EQ(first->getState(), kPathSessionAborted);
  EXPECT_TRUE(ar->isARReady()) << "the new session is held";
  // Counted after the switch, so whatever the change of sessions announced is already included.
  const size_t before = log->eventCount();

  // The old session's late abort changes nothing for the new one.
  ar->onPathSessionUpdatedState(first, kPathSessionAborted);
  settle();
  EXPECT_EQ(log->eventCount(), before);
  EXPECT_TRUE(ar->isARReady());

  second->abort();
  settle();
  Events events = log->events();
  // Guards the iterator arithmetic below, which needs at least two events.
  ASSERT_GE(events.size(), 2u);
  // Only the tail is compared, so the events of the earlier switch do not matter. The state is
  // forwarded before readiness is withdrawn.
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"state:4", "ready:0"}));
  EXPECT_FALSE(ar->isARReady());
}

// Asks about the location by itself: no session is started, so the answer cannot depend on one.
TEST_F(ARGuidanceTest, TheLocationTest) {
  struct Case {
    const char* name;
    __KVRCalculatedLocation location;
    bool ready;
  };
  // Each refused row differs from the first in a single property. Latitude 91 lies just beyond the
  // valid limit of 90.
  const Case cases[] = {
      {"high heading accuracy", visitor(), true},
      {"low heading accuracy, building not configured for it", visitor(__KVRHeadingAccuracyClass::Low), false},
      {"no heading", visitor(__KVRHeadingAccuracyClass::High, KVR::kUnsetCoordinate), false},
      {"latitude 91", visitor(__KVRHeadingAccuracyClass::High, 0.0, 91.0), false},
      {"no building", visitor(__KVRHeadingAccuracyClass::High, 0.0, 46.522063, KVR::kUnsetInteger), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ar->isLocationReadyForAR(c.location), c.ready) << c.name;
}

}  // namespace
