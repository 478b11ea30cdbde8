#include "fusion/inertial_navigator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "log_capture.h"
#include "sensor_streams.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::makeSensorStreams;
using KVR::test::SensorStreamOptions;
using KVR::test::SyntheticWalk;

constexpr double kNavigatorPi = 3.14159265358979323846;
constexpr int64_t kNavigatorStart = 1700000000000000;

std::shared_ptr<__KVRVector3D> vec(double x, double y, double z) {
  return std::make_shared<__KVRVector3D>(__KVRVector3D{x, y, z});
}

__KVRInertialData gyroSample(int index, std::shared_ptr<__KVRVector3D> acceleration,
                             std::shared_ptr<__KVRVector3D> rate = vec(0, 0, 0)) {
  return __KVRInertialData(1, __KVRTime::fromMicroseconds(kNavigatorStart + index * 20000), std::move(acceleration),
                           nullptr, std::move(rate), nullptr);
}

// A sample that carries the device's orientation itself (source 0).
__KVRInertialData posedSample(int index, const __KVRQuaternion& pose) {
  return __KVRInertialData(0, __KVRTime::fromMicroseconds(kNavigatorStart + index * 20000), vec(0, 0, 9.81), nullptr,
                           nullptr, std::make_shared<__KVRQuaternion>(pose));
}

// The rotation about the unit axis by the angle.
__KVRQuaternion about(double x, double y, double z, double angle) {
  const double s = std::sin(angle / 2);
  return {std::cos(angle / 2), x * s, y * s, z * s};
}

__KVRQuaternion times(const __KVRQuaternion& a, const __KVRQuaternion& b) {
  return {a._w * b._w - a._x * b._x - a._y * b._y - a._z * b._z, a._w * b._x + a._x * b._w + a._y * b._z - a._z * b._y,
          a._w * b._y - a._x * b._z + a._y * b._w + a._z * b._x, a._w * b._z + a._x * b._y - a._y * b._x + a._z * b._w};
}

double wrapAngle(double a) {
  const double r = std::fmod(a + kNavigatorPi, 2 * kNavigatorPi);
  return r > 0 ? r - kNavigatorPi : r + kNavigatorPi;
}

class InertialNavigatorTest : public ::testing::Test {
 protected:
  std::shared_ptr<__KVRConfiguration> configuration = std::make_shared<__KVRConfiguration>(true);
  __KVRInertialNavigator navigator{configuration};
};

TEST_F(InertialNavigatorTest, FirstSampleOnlyRecordsItsTime) {
  navigator.onSensorDataUpdated(gyroSample(0, vec(0, 0, 9.81)));
  EXPECT_FALSE(navigator.hasHeading());
  EXPECT_EQ(navigator._previousTime, __KVRTime::fromMicroseconds(kNavigatorStart));
  EXPECT_EQ(navigator._currentAttitude, nullptr);
  navigator.onSensorDataUpdated(gyroSample(1, vec(0, 0, 9.81)));
  EXPECT_TRUE(navigator.hasHeading());
  EXPECT_NEAR(navigator.getHeading(), kNavigatorPi / 2, 1e-12);  // a flat device's top edge
  EXPECT_NEAR(navigator._timeStep, 0.02, 1e-15);
}

TEST_F(InertialNavigatorTest, SamplesWithoutUsableSensorsAreDroppedUntouched) {
  LogCapture log;
  navigator.onSensorDataUpdated(gyroSample(0, vec(0, 0, 9.81)));
  __KVRInertialData noAccelerometer = gyroSample(1, nullptr);
  navigator.onSensorDataUpdated(noAccelerometer);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Device does not have accelerometer, inertial navigator won't work"));
  // An orientation from any source but 0 is not trusted, and there is no gyroscope to fall back on.
  __KVRInertialData untrusted(1, __KVRTime::fromMicroseconds(kNavigatorStart + 40000), vec(0, 0, 9.81), nullptr,
                              nullptr, std::make_shared<__KVRQuaternion>(__KVRQuaternion{1, 0, 0, 0}));
  navigator.onSensorDataUpdated(untrusted);
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Error, "Critical orientation sensors are missing, inertial navigator won't work"));
  EXPECT_EQ(navigator._previousTime, __KVRTime::fromMicroseconds(kNavigatorStart));
  EXPECT_FALSE(navigator.hasHeading());
  EXPECT_EQ(navigator._deviceOrientation, nullptr);
}

// Headings with landscape orientations allowed, poses given by the sample: the device's up components
// pick the orientation; a device held upright points its back; a flat one keeps the last orientation.
TEST_F(InertialNavigatorTest, ScreenOrientationDecidesWhichEdgeGivesTheHeading) {
  configuration->_positionManager->setBoolean("shouldAllowLandscapeDeviceOrientations", true, false);
  // Tilted 40°: one edge clearly up (sin 40° > 0.5) while the device still counts as flat (cos 40° > cos 45°).
  const double tilt = 40 * kNavigatorPi / 180;
  const double yaw = 0.4;
  const __KVRQuaternion turn = about(0, 0, 1, yaw);
  const struct {
    const char* name;
    __KVRQuaternion pose;
    int orientation;
    double heading;
  } cases[] = {
      {"flat first", turn, 1, yaw + kNavigatorPi / 2},
      {"held upright", times(turn, about(1, 0, 0, 70 * kNavigatorPi / 180)), 1, yaw + kNavigatorPi / 2},
      {"right edge raised", times(turn, about(0, 1, 0, -tilt)), 3, yaw},
      {"flat after landscape", turn, 3, yaw},
      {"left edge raised", times(turn, about(0, 1, 0, tilt)), 4, yaw + kNavigatorPi},
      {"bottom edge raised", times(turn, about(1, 0, 0, -tilt)), 2, yaw - kNavigatorPi / 2},
  };
  navigator.onSensorDataUpdated(posedSample(0, turn));
  int index = 1;
  for (const auto& c : cases) {
    navigator.onSensorDataUpdated(posedSample(index++, c.pose));
    EXPECT_EQ(navigator._screenOrientation, c.orientation) << c.name;
    EXPECT_NEAR(wrapAngle(navigator.getHeading() - c.heading), 0, 1e-9) << c.name;
  }
}

TEST_F(InertialNavigatorTest, FlatDeviceAfterLandscapeStillReadsTheTopEdgeWithoutLandscape) {
  const __KVRQuaternion turn = about(0, 0, 1, 0.4);
  navigator.onSensorDataUpdated(posedSample(0, turn));
  navigator.onSensorDataUpdated(posedSample(1, times(turn, about(0, 1, 0, -1.2))));
  navigator.onSensorDataUpdated(posedSample(2, turn));
  EXPECT_EQ(navigator._screenOrientation, 0);
  EXPECT_NEAR(navigator.getHeading(), 0.4 + kNavigatorPi / 2, 1e-9);
}

// A straight walk of 25 m on the synthetic streams, then a stop: steps of about 0.70 m, the speed
// near 1.26 m/s while walking and never negative, the position along the first heading.
TEST_F(InertialNavigatorTest, SyntheticWalkGivesStepsSpeedAndPosition) {
  SyntheticWalk walk(0, 0, 0.3);
  walk.stand(2).walkTo(25 * std::cos(0.3), 25 * std::sin(0.3)).stand(8);
  SensorStreamOptions options;
  options.seed = 7;
  const auto streams = makeSensorStreams(walk, options);
  double lowestSpeed = 0, walkingSpeed = 0;
  for (std::size_t i = 0; i < streams.inertial.size(); ++i) {
    navigator.onSensorDataUpdated(streams.inertial[i]);
    lowestSpeed = std::min(lowestSpeed, navigator.getSpeed());
    if (std::fabs(streams.truth[i].time - 15.0) < 0.01) walkingSpeed = navigator.getSpeed();
  }
  EXPECT_NEAR(navigator.getDistance(), 25.0, 1.0);
  EXPECT_NEAR(walkingSpeed, 1.26, 0.25);
  EXPECT_EQ(lowestSpeed, 0.0);
  // The frame's y axis is the device's first top-edge direction, so the walk runs along it.
  const auto& p = navigator.getPosition();
  EXPECT_NEAR(std::hypot(p.x, p.y), 25.0, 1.5);
  EXPECT_NEAR(wrapAngle(std::atan2(p.y, p.x) - kNavigatorPi / 2), 0, 0.1);
  EXPECT_NEAR(wrapAngle(navigator.getHeading() - kNavigatorPi / 2), 0, 0.1);
}

// Walking a square turns the heading through the same right angles as the walker.
TEST_F(InertialNavigatorTest, TurnsOfTheWalkTurnTheHeading) {
  SyntheticWalk walk(0, 0, 0);
  walk.stand(2).walkTo(10, 0).walkTo(10, 10).walkTo(0, 10).stand(2);
  const auto streams = makeSensorStreams(walk, SensorStreamOptions{});
  double change = 0;
  double previousTruth = streams.truth.front().heading;
  double previousHeading = 0;
  bool started = false;
  for (std::size_t i = 0; i < streams.inertial.size(); ++i) {
    navigator.onSensorDataUpdated(streams.inertial[i]);
    if (!navigator.hasHeading()) continue;
    if (started)
      change +=
          wrapAngle(navigator.getHeading() - previousHeading) - wrapAngle(streams.truth[i].heading - previousTruth);
    started = true;
    previousHeading = navigator.getHeading();
    previousTruth = streams.truth[i].heading;
  }
  EXPECT_NEAR(change, 0, 3 * kNavigatorPi / 180);
  EXPECT_NEAR(navigator.getDistance(), 30.0, 3.0);
}

// A walk that sets off, stops, turns round and walks back: the dead-reckoned path keeps up with the
// walker, comes to rest soon after the walker stands, and heads back once the first steps are counted.
TEST_F(InertialNavigatorTest, DeadReckoningKeepsUpWithStartsAndStops) {
  SyntheticWalk walk(0, 0, 0);
  walk.stand(2).walkTo(6.3, 0).stand(2).turnTo(kNavigatorPi).walkTo(0, 0).stand(3);
  SensorStreamOptions options;
  options.withNoise = false;
  const auto streams = makeSensorStreams(walk, options);
  const double firstStop = 8.0, secondStart = 13.0;  // s, when the walker stands and sets off again
  std::vector<double> along;                         // m, the path's length from the start
  for (std::size_t i = 0; i < streams.inertial.size(); ++i) {
    navigator.onSensorDataUpdated(streams.inertial[i]);
    along.push_back(std::hypot(navigator.getPosition().x, navigator.getPosition().y));
  }
  const auto at = [&](double time) {
    return along[static_cast<std::size_t>(std::lround(time / SyntheticWalk::kTick))];
  };
  const auto walkedAt = [&](double time) {
    return streams.truth[static_cast<std::size_t>(std::lround(time / SyntheticWalk::kTick))].distance;
  };
  const double rest = at(12.0);
  EXPECT_NEAR(at(7.0), walkedAt(7.0), 1.5) << "the path trails a steady walk";
  EXPECT_NEAR(at(firstStop + 1.5), rest, 0.1) << "the path still moves 1.5 s after the walker stood";
  const double back = rest - at(secondStart + 3.0);
  EXPECT_NEAR(back, walkedAt(secondStart + 3.0) - walkedAt(secondStart), 1.5) << "the path trails the way back";
}

}  // namespace
