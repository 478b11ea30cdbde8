// The position manager's AR side: the controller's session state and camera poses, the coordinator's
// life, and the calculated locations it corrects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ar/ar_coordinator.h"
#include "ar_camera_pose.h"
#include "ar_walk.h"
#include "geometry/conversion_helper.h"
#include "position_manager_fixture.h"

namespace {

using KVR::LogLevel;
using KVR::test::ArAlignment;
using KVR::test::cameraPose;
using KVR::test::DeviceHold;
using KVR::test::PositionManagerFixture;
using KVR::test::RectangleWalk;

constexpr double kManagerPi = 3.14159265358979323846;
constexpr double kNoValue = -999999;

// Feeds the manager the three inputs of its AR side, which are session state, camera poses and
// calculated locations, and looks at the coordinator it keeps as a result.
class ARPositionManagerTest : public PositionManagerFixture {
 protected:
  void SetUp() override {
    PositionManagerFixture::SetUp();
    makeManager();
    // Must be set before a session starts, since the manager makes its coordinators through this
    // factory.
    manager->setARAlignmentFactory(__KVRARCoordinator::create);
    // The site centre is the origin of the local plane. The helpers below need it to convert in
    // both directions, so an invalid one ends the set-up.
    run([&] { centre = manager->_siteBuildingLevelCache.getSiteCenter(kSite); });
    ASSERT_TRUE(centre.isValid());
  }

  // An indoor location on level 0 at a point of the site's local plane; heading as a compass heading.
  __KVRCalculatedLocation indoor(const __KVRPoint& point, int building = kMainBuilding, double heading = kNoValue) {
    __KVRLocation where(__KVRConversionHelper::toExternalCoordinates(point, centre), 0, kSite, building);
    __KVRCalculatedLocation location(where, __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0, heading, 0.1,
                                     __KVRHeadingAccuracyClass::High);
    location._timestamp = clock.now();
    return location;
  }
  void process(const __KVRCalculatedLocation& location) {
    run([&] { manager->processCalculatedLocation(location); });
  }
  // In these tests state 1 starts a session and state 0 ends it.
  void session(int state) {
    run([&] { manager->onARControllerChangedState(state); });
  }
  // Tracking state 2 is the one whose poses are taken; a pose with state 1 is dropped.
  void pose(const __KVRARCameraTransform& transform, double timestamp, int trackingState = 2) {
    run([&] { manager->onARControllerUpdatedCameraTransform(transform, timestamp, trackingState, 0); });
  }
  std::shared_ptr<__KVRARCoordinator> coordinator() {
    // The manager replaces or drops its coordinator as buildings and sessions change, so the
    // pointer is read under its mutex. The returned copy keeps the coordinator alive after the
    // lock is gone.
    std::lock_guard<std::mutex> lock(manager->_arCoordinatorMutex);
    return std::dynamic_pointer_cast<__KVRARCoordinator>(manager->_arCoordinator);
  }
  __KVRPoint local(const __KVRCalculatedLocation& location) const {
    return __KVRConversionHelper::toInternalCoordinates(location._geoPoint, centre);
  }
  static bool isIdentity(const __KVRMatrix& m) { return m.values() == __KVRMatrix::identity(3, 3).values(); }

  __KVRGeoPoint centre;
};

TEST_F(ARPositionManagerTest, ASessionStartedBeforeTheFirstLocationIsAlignedFromTheFirstValidOne) {
  session(1);
  // The session alone is not enough: a coordinator belongs to a building, and no location has
  // named one yet.
  EXPECT_FALSE(coordinator());
  EXPECT_FALSE(log.contains(LogLevel::Warning, "won't start AR session"));
  // A pose in this gap must not be taken for a missed start, because the manager already knows of
  // the session.
  pose(cameraPose(0, 0, 0), 0.0);
  EXPECT_FALSE(log.contains(LogLevel::Warning, "possibly missed ARController started callback"));

  // The session's frame: turned by 0.9 rad and shifted; the walk as the map sees it.
  const ArAlignment truth{15.0, -4.0, 0.9, 1.0};
  const RectangleWalk walk;
  __KVRRandom noise(3);
  const double end = 85;
  for (double t = 0; t <= end; t += 0.5) {
    const __KVRARCoordinator::__KVRARPosition seen = KVR::test::sessionPose(truth, walk, t);
    pose(cameraPose(seen.x, seen.y, seen.heading), t);
    // In the first round there is no coordinator yet; the location processed below makes it.
    if (auto running = coordinator()) running->processData();  // the cycle that this location sees
    const __KVRPoint p = walk.position(t);
    // Compass headings run clockwise from north and mathematical ones counterclockwise from east,
    // so each is pi/2 minus the other: east is 0 here and pi/2 there.
    const double compass = KVR::wrapAngle(kManagerPi / 2 - walk.heading(t));
    process(indoor({p.x + 1.5 * noise.normal(), p.y + 1.5 * noise.normal()}, kMainBuilding, compass));
    ASSERT_TRUE(coordinator()) << "made at the first valid location";
    // Keeps the fixture's clock in step with the session timestamps, so each location is stamped
    // half a second after the one before.
    advance(0.5);
  }
  settle();

  // The last advertised location is the session's position carried into the map.
  const __KVRCalculatedLocation last = manager->getCurrentLocation();
  const __KVRPoint corrected = local(last);
  const __KVRPoint expected = walk.position(end);
  EXPECT_LT(std::hypot(corrected.x - expected.x, corrected.y - expected.y), 1.5);
  EXPECT_LT(std::fabs(KVR::wrapAngle(last._heading - KVR::wrapAngle(kManagerPi / 2 - walk.heading(end)))), 0.1);
  // The heading accuracy comes from the coordinator's spread, whereas the accuracy of 2.0 and the
  // class High are those of the location that was passed in.
  EXPECT_EQ(last._headingAccuracy, coordinator()->getHeadingSpread());
  EXPECT_EQ(last._accuracy, 2.0);
  EXPECT_EQ(last._headingAccuracyClass, __KVRHeadingAccuracyClass::High);
  const auto arLocations = listener->named("arLocation");
  ASSERT_FALSE(arLocations.empty());
  EXPECT_TRUE(arLocations.back().location.isValid());

  const __KVRMatrix mapToAr = manager->getMapToArTransform();
  ASSERT_FALSE(isIdentity(mapToAr));
  const __KVRPoint session = __KVRMatrix::transformPoint(mapToAr, {13, 9});
  const __KVRPoint sessionExpected = truth.toSession({13, 9});
  EXPECT_LT(std::hypot(session.x - sessionExpected.x, session.y - sessionExpected.y), 1.5);
}

// Each pose is built from a known position and heading, so what the manager queues must give the
// same three values back, whichever way the device is held.
TEST_F(ARPositionManagerTest, CameraPosesBecomeSessionPositions) {
  process(indoor({2, 3}));
  session(1);
  ASSERT_TRUE(coordinator()) << "made for the building of the last processed location";
  const struct {
    const char* name;
    double x, y, heading;
    DeviceHold hold;
  } cases[] = {
      {"device level", 1.0, 2.0, 0.4, DeviceHold::Level},
      {"device upright", -3.0, 5.0, 2.5, DeviceHold::Upright},
      {"upright, heading behind", 0.5, -7.0, -2.0, DeviceHold::Upright},
  };
  double t = 0;
  for (const auto& c : cases) {
    pose(cameraPose(c.x, c.y, c.heading, c.hold), t += 0.1);
    const __KVRARCoordinator::__KVRARPosition taken = coordinator()->_pendingARPositions.back();
    EXPECT_NEAR(taken.x, c.x, 1e-12) << c.name;
    EXPECT_NEAR(taken.y, c.y, 1e-12) << c.name;
    // Compared through wrapAngle because equal headings may differ by a full turn.
    EXPECT_NEAR(KVR::wrapAngle(taken.heading - c.heading), 0, 1e-12) << c.name;
    EXPECT_EQ(taken.timestamp, t) << c.name;
  }
  // Clears the messages of the accepted poses, so the check for a passed-on update covers only the
  // four poses below.
  log.clear();
  pose(cameraPose(9, 9, 0), 1.0, 1);  // not tracked
  pose(__KVRARCameraTransform(__KVRMatrix(3, 3)), 1.1);
  pose(cameraPose(std::nan(""), 0, 0), 1.2);
  pose(cameraPose(0, 0, 0), std::numeric_limits<double>::infinity());
  // Still the three poses of the cases above. Of the four dropped ones, only the NaN position and
  // the infinite timestamp count as not finite; the other two fail on tracking state and matrix
  // size.
  EXPECT_EQ(coordinator()->_pendingARPositions.size(), 3u);
  EXPECT_EQ(log.count(LogLevel::Warning, "AR camera pose is not finite, camera pose dropped"), 2u);
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "Passing AR position update"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "AR camera transform is 3 x 3 instead of 4 x 4"));
}

// Walks through a coordinator's life in order: no session, session start, change of building,
// session end. Each step relies on the state left by the one before.
TEST_F(ARPositionManagerTest, TheSessionAndTheBuildingDecideTheCoordinator) {
  pose(cameraPose(0, 0, 0), 0.0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "possibly missed ARController started callback"));
  const __KVRCalculatedLocation first = indoor({2, 3});
  process(first);
  settle();
  EXPECT_TRUE(listener->named("arLocation").empty()) << "no session: nothing for the AR debug listeners";
  EXPECT_TRUE(isIdentity(manager->getMapToArTransform()));

  session(1);
  // Held to the end of the test, so the old coordinator stays alive and the next one cannot reuse
  // its address. That makes the pointer comparison below meaningful.
  const auto main = coordinator();
  ASSERT_TRUE(main);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Initializing ARCoordinator for buildingId = 101"));
  // Before the coordinator's first cycle the location passes unchanged, and the debug listeners see an
  // invalid AR location beside it.
  const __KVRCalculatedLocation second = indoor({4, 3});
  process(second);
  settle();
  EXPECT_TRUE(__KVRCalculatedLocation::isEqual(manager->getCurrentLocation(), second));
  ASSERT_EQ(listener->named("arLocation").size(), 1u);
  EXPECT_EQ(listener->named("arLocation")[0].location._geoPoint.getLat(), kNoValue);
  EXPECT_EQ(listener->named("arLocation")[0].location._heading, kNoValue);
  ASSERT_EQ(listener->named("fusionLocation").size(), 1u);
  EXPECT_TRUE(__KVRCalculatedLocation::isEqual(listener->named("fusionLocation")[0].location, second));
  // Only the second location is queued, as the first was processed before the session started. Its
  // x has been to geographic coordinates and back, hence the tolerance.
  EXPECT_EQ(main->_pendingKavlorPositions.size(), 1u);
  EXPECT_NEAR(main->_pendingKavlorPositions[0].x, 4, 1e-6);
  EXPECT_EQ(main->_pendingKavlorPositions[0].buildingId, kMainBuilding);

  process(indoor({60, 3}, kPavilion));
  EXPECT_TRUE(coordinator());
  EXPECT_NE(coordinator(), main) << "another building, another coordinator";
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Initializing ARCoordinator for buildingId = 102"));

  session(0);
  EXPECT_FALSE(coordinator());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Destroying ARCoordinator"));
  EXPECT_TRUE(isIdentity(manager->getMapToArTransform()));
  settle();  // what the locations before state 0 told the listeners has arrived
  // Counted only after settling, so a late announcement from the running session cannot be
  // mistaken for a new one.
  const size_t before = listener->named("arLocation").size();
  // The building is the same as before, so only the ended session can explain that no coordinator
  // is made.
  process(indoor({61, 3}, kPavilion));
  settle();
  EXPECT_FALSE(coordinator()) << "no session after state 0";
  EXPECT_EQ(listener->named("arLocation").size(), before);
}

}  // namespace
