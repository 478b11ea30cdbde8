// The synthetic streams that the fusion tests and the positioning bench drive the library with.
#include "sensor_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using KVR::test::makeSensorStreams;
using KVR::test::MotionKind;
using KVR::test::SensorStreamOptions;
using KVR::test::SyntheticWalk;
using KVR::test::WalkTruth;

constexpr double kStreamsPi = 3.14159265358979323846;

double length(const __KVRVector3D& v) { return std::sqrt(v._x * v._x + v._y * v._y + v._z * v._z); }

TEST(SyntheticWalk, TruthFollowsTheScript) {
  SyntheticWalk walk(0, 0, 0);
  walk.stand(1).walkTo(10, 0).walkTo(10, 10).rideElevator(8).climbStairs(16, 10, 3).stand(1);
  const std::vector<WalkTruth> truth = walk.truth();
  // True if the walk comes within 0.2 m of the point. At 1.26 m/s and 20 ms a tick, samples lie
  // about 2.5 cm apart, so a point on the path cannot slip between two of them.
  const auto passes = [&](double x, double y) {
    return std::any_of(truth.begin(), truth.end(),
                       [&](const WalkTruth& t) { return std::hypot(t.x - x, t.y - y) < 0.2; });
  };
  EXPECT_TRUE(passes(10, 0));
  EXPECT_TRUE(passes(10, 10));
  EXPECT_NEAR(truth.back().x, 16, 1e-9);
  // 8 m from the lift plus 3 m from the stairs.
  EXPECT_NEAR(truth.back().height, 11, 1e-9);
  double topSpeed = 0, topClimb = 0, turnRate = 0, ride = 0;
  for (std::size_t i = 1; i < truth.size(); ++i) {
    topSpeed = std::max(topSpeed, truth[i].speed);
    topClimb = std::max(topClimb, truth[i].verticalSpeed);
    // The remainder folds the difference into -pi to pi, so a heading that wraps round is not
    // taken for a nearly full turn within one tick.
    const double turn = std::remainder(truth[i].heading - truth[i - 1].heading, 2 * kStreamsPi);
    turnRate = std::max(turnRate, std::fabs(turn) / SyntheticWalk::kTick);
    if (truth[i].motion == MotionKind::Elevator) ride += SyntheticWalk::kTick;
  }
  EXPECT_NEAR(topSpeed, 1.26, 1e-9);
  EXPECT_NEAR(topClimb, 1.2, 0.02);
  EXPECT_LE(turnRate, kStreamsPi / 2 + 1e-9);
  // Speeding up to 1.2 m/s and slowing down take 1.5 s each and cover 0.9 m each; the other 6.2 m
  // of the 8 m take 5.17 s at full speed.
  EXPECT_NEAR(ride, 1.5 + 5.17 + 1.5, 0.05);
}

// Without noise: gravity alone while standing, the turn's angle in the integrated gyroscope, the
// floor height in the altitude, and samples 20 and 40 ms apart.
TEST(SensorStreams, ExactReadingsMatchTheTruth) {
  SyntheticWalk walk(0, 0, 0);
  walk.stand(1).turnTo(kStreamsPi / 2).stand(1).rideElevator(4).stand(1);
  SensorStreamOptions options;
  options.withNoise = false;
  const auto streams = makeSensorStreams(walk, options);
  // Fatal on failure, because the loop below uses one index for both vectors.
  ASSERT_EQ(streams.inertial.size(), streams.truth.size());
  // Altitude comes with every second inertial sample, starting with the first, so an odd count
  // rounds up: 5 samples give 3 altitudes.
  EXPECT_EQ(streams.barometer.size(), (streams.inertial.size() + 1) / 2);
  EXPECT_NEAR(length(*streams.inertial[10]._acceleration), 9.80665, 1e-9);
  double turned = 0;
  for (std::size_t i = 0; i + 1 < streams.inertial.size(); ++i) {
    EXPECT_EQ((streams.inertial[i + 1]._timestamp - streams.inertial[i]._timestamp).count(), 20000);
    // The length drops the sign and the axis, so the sum equals the angle only because the walk
    // turns one way. The turn on the spot counts as standing.
    if (streams.truth[i].motion == MotionKind::Standing) turned += length(*streams.inertial[i]._rotationRate) * 0.02;
  }
  EXPECT_NEAR(turned, kStreamsPi / 2, 0.01);
  EXPECT_NEAR(streams.barometer.front()._altitude, 400 + 1.2, 1e-9);
  EXPECT_NEAR(streams.barometer.back()._altitude, 400 + 1.2 + 4, 1e-9);
  EXPECT_EQ(streams.inertial.front()._deviceOrientation, nullptr);
  EXPECT_NE(streams.inertial.front()._magneticField, nullptr);
}

TEST(SensorStreams, SeedFixesTheNoise) {
  SyntheticWalk walk(0, 0, 0);
  walk.walkTo(5, 0);
  SensorStreamOptions a, b;
  b.seed = 2;
  const auto first = makeSensorStreams(walk, a), again = makeSensorStreams(walk, a), other = makeSensorStreams(walk, b);
  // Compared exactly: the same seed must repeat the same noise, not merely similar noise.
  EXPECT_EQ(first.inertial[3]._acceleration->_x, again.inertial[3]._acceleration->_x);
  EXPECT_EQ(first.barometer[3]._altitude, again.barometer[3]._altitude);
  EXPECT_NE(first.inertial[3]._acceleration->_x, other.inertial[3]._acceleration->_x);
}

}  // namespace
