#include <gtest/gtest.h>

#include <cmath>

#include "foundation/quaternion.h"
#include "fusion/mahony_attitude_estimator.h"
#include "matrix_expect.h"

namespace {

using KVR::test::matrixNear;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 0.02;

double norm(const __KVRQuaternion& q) { return std::sqrt(q._w * q._w + q._x * q._x + q._y * q._y + q._z * q._z); }

double wrap(double a) {
  const double r = std::fmod(a + kPi, 2 * kPi);
  return r > 0 ? r - kPi : r + kPi;
}

// A flat, screen-up device turned by yaw about the vertical.
__KVRQuaternion flatPose(double yaw) { return {std::cos(yaw / 2), 0, 0, std::sin(yaw / 2)}; }

// What the device reads of gravity and of a field pointing north and down, in its own axes.
__KVRVector3D inDevice(const __KVRQuaternion& pose, double east, double north, double up) {
  const __KVRMatrix r = __KVRQuaternion::toRotationMatrix(pose);
  return {east * r(0, 0) + north * r(1, 0) + up * r(2, 0), east * r(0, 1) + north * r(1, 1) + up * r(2, 1),
          east * r(0, 2) + north * r(1, 2) + up * r(2, 2)};
}

TEST(MahonyAttitudeEstimator, FirstSampleSetsTheAttitudeFromGravity) {
  __KVRMahonyAttitudeEstimator flat;
  const __KVRQuaternion q = flat.updateAttitude({0, 0, 9.81}, {0.3, 0.2, 0.1}, kDt);
  EXPECT_NEAR(q._w, 1, 1e-12);
  EXPECT_NEAR(std::hypot(q._x, q._y, q._z), 0, 1e-12);
  EXPECT_NEAR(q.getHeading(), kPi / 2, 1e-12);

  __KVRMahonyAttitudeEstimator onItsSide;
  const __KVRMatrix r = __KVRQuaternion::toRotationMatrix(onItsSide.updateAttitude({9.81, 0, 0}, {}, kDt));
  EXPECT_NEAR(r(1, 0), 0, 1e-12);
  EXPECT_NEAR(r(1, 1), 1, 1e-12);
  EXPECT_NEAR(r(1, 2), 0, 1e-12);
  EXPECT_NEAR(r(2, 0), 1, 1e-12);  // up is the device's x axis
}

TEST(MahonyAttitudeEstimator, ZeroAccelerationBeforeTheFirstAttitudeIsSkipped) {
  __KVRMahonyAttitudeEstimator estimator;
  const __KVRQuaternion q = estimator.updateAttitude({0, 0, 0}, {1, 0, 0}, kDt);
  EXPECT_FALSE(estimator.isInitialized());
  EXPECT_EQ(q._w, 1.0);
  estimator.updateAttitude({0, 9.81, 0}, {}, kDt);  // upright
  EXPECT_TRUE(estimator.isInitialized());
  EXPECT_NEAR(__KVRQuaternion::toRotationMatrix(estimator._attitude)(2, 1), 1, 1e-12);
}

TEST(MahonyAttitudeEstimator, LaterStepsIntegrateTheRateWithGravityFeedback) {
  __KVRMahonyAttitudeEstimator estimator;
  estimator.updateAttitude({0, 0, 9.81}, {}, kDt);
  // Zero rate, gravity as expected: nothing moves.
  const __KVRQuaternion still = estimator.updateAttitude({0, 0, 9.81}, {0, 0, 0}, kDt);
  EXPECT_EQ(still._w, 1.0);
  EXPECT_EQ(still._z, 0.0);
  // Zero acceleration: the rate alone, (1, 0, 0, 0.5 dt) normalised.
  const __KVRQuaternion turned = estimator.updateAttitude({0, 0, 0}, {0, 0, 1}, 0.1);
  const double n = std::sqrt(1 + 0.05 * 0.05);
  EXPECT_NEAR(turned._w, 1 / n, 1e-15);
  EXPECT_NEAR(turned._z, 0.05 / n, 1e-15);
  // A gravity reading tilted about x pulls the attitude towards it.
  const __KVRQuaternion pulled = estimator.updateAttitude({0, 1, 9.76}, {0, 0, 0}, 0.1);
  EXPECT_GT(pulled._x, 0.0);
  EXPECT_NEAR(norm(pulled), 1, 1e-15);
}

// One turn in ten minutes at 50 Hz, flat: the attitude stays unit length and its heading follows the
// integrated yaw.
TEST(MahonyAttitudeEstimator, SlowRotationOverTenMinutesStaysUnitAndOnHeading) {
  __KVRMahonyAttitudeEstimator estimator;
  const double rate = 2 * kPi / 600;
  estimator.updateAttitude({0, 0, 9.81}, {}, kDt);
  double worstNorm = 0;
  for (int i = 1; i <= 30000; ++i) {
    const __KVRQuaternion q = estimator.updateAttitude({0, 0, 9.81}, {0, 0, rate}, kDt);
    worstNorm = std::max(worstNorm, std::fabs(norm(q) - 1));
    if (i % 7500 == 0) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(wrap(q.getHeading() - (kPi / 2 + rate * kDt * i)), 0, 1e-6);
    }
  }
  EXPECT_LT(worstNorm, 1e-12);
}

TEST(MahonyAttitudeEstimator, UnusableAbsoluteInputGivesTheIdentityAndKeepsTheState) {
  __KVRMahonyAttitudeEstimator estimator;
  const __KVRQuaternion pose = flatPose(0.4);
  const __KVRQuaternion first = estimator.getAbsoluteAttitude(inDevice(pose, 0, 0, 9.81), inDevice(pose, 0, 21, -42));
  EXPECT_NEAR(first.getHeading(), pose.getHeading(), 1e-12);
  const double weak = std::sqrt(0.962361) - 1e-9;
  const __KVRVector3D parallel{0, 0, -42};
  const struct {
    __KVRVector3D gravity, field;
  } unusable[] = {{{0, 0, weak}, {0, 21, -42}}, {{0, 0, 9.81}, parallel}, {{0, 0, 9.81}, {0, 0.001, -42}}};
  for (const auto& c : unusable) {
    const __KVRQuaternion q = estimator.getAbsoluteAttitude(c.gravity, c.field);
    EXPECT_EQ(q._w, 1.0);
    EXPECT_EQ(q._z, 0.0);
  }
  EXPECT_EQ(estimator._absoluteAttitude._w, first._w);
  EXPECT_EQ(estimator._absoluteAttitude._z, first._z);
}

TEST(MahonyAttitudeEstimator, AbsoluteAttitudeMovesTwoPercentTowardsTheNewOne) {
  __KVRMahonyAttitudeEstimator estimator;
  const __KVRQuaternion a = flatPose(0.0), b = flatPose(1.0);
  estimator.getAbsoluteAttitude(inDevice(a, 0, 0, 9.81), inDevice(a, 0, 21, -42));
  const __KVRQuaternion q = estimator.getAbsoluteAttitude(inDevice(b, 0, 0, 9.81), inDevice(b, 0, 21, -42));
  const double w = a._w + 0.02 * (b._w - a._w), z = a._z + 0.02 * (b._z - a._z);
  EXPECT_NEAR(q._w, w / std::hypot(w, z), 1e-12);
  EXPECT_NEAR(q._z, z / std::hypot(w, z), 1e-12);
}

// Near a heading of -120° the quaternion of consecutive poses changes sign; blended as they come the
// stored value would shrink towards zero. It stays unit length and on the pose's heading.
TEST(MahonyAttitudeEstimator, AbsoluteAttitudeThroughASignFlipStaysUnitAndOnHeading) {
  __KVRMahonyAttitudeEstimator estimator;
  const double yaws[] = {-119.5 * kPi / 180, -120.5 * kPi / 180};
  const __KVRQuaternion first =
      __KVRQuaternion::fromRotationMatrix(__KVRQuaternion::toRotationMatrix(flatPose(yaws[0])));
  const __KVRQuaternion second =
      __KVRQuaternion::fromRotationMatrix(__KVRQuaternion::toRotationMatrix(flatPose(yaws[1])));
  ASSERT_LT(first._w * second._w + first._z * second._z, 0);  // the two readings do flip
  __KVRQuaternion q;
  for (int i = 0; i < 500; ++i) {
    const __KVRQuaternion pose = flatPose(yaws[i % 2]);
    q = estimator.getAbsoluteAttitude(inDevice(pose, 0, 0, 9.81), inDevice(pose, 0, 21, -42));
    ASSERT_NEAR(norm(q), 1, 1e-12) << i;
  }
  EXPECT_NEAR(wrap(q.getHeading() - flatPose(-120 * kPi / 180).getHeading()), 0, 0.01);
}

// A device turning slowly for ten minutes under a compass: the smoothed attitude stays unit length
// and trails the pose by well under a degree.
TEST(MahonyAttitudeEstimator, AbsoluteAttitudeFollowsASlowTurnForTenMinutes) {
  __KVRMahonyAttitudeEstimator estimator;
  const double rate = 2 * kPi / 600;
  double worstNorm = 0, worstLag = 0;
  for (int i = 0; i < 30000; ++i) {
    const __KVRQuaternion pose = flatPose(rate * kDt * i);
    const __KVRQuaternion q = estimator.getAbsoluteAttitude(inDevice(pose, 0, 0, 9.81), inDevice(pose, 0, 21, -42));
    worstNorm = std::max(worstNorm, std::fabs(norm(q) - 1));
    if (i > 500) worstLag = std::max(worstLag, std::fabs(wrap(q.getHeading() - pose.getHeading())));
  }
  EXPECT_LT(worstNorm, 1e-12);
  EXPECT_LT(worstLag, 1.0 * kPi / 180);
}

}  // namespace
