/*
 * Checks conversion between quaternions and rotation matrices in both directions, and the
 * compass-like heading derived from an attitude. Known rotations are built from an angle and an
 * axis, and results are compared as rotations, since a quaternion and its negative mean the same.
 * The heading tests cover two rules, one for a flat device and one for an upright one, and the
 * exact tilt at which they switch.
 */
#include "foundation/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "matrix_expect.h"

namespace {

using KVR::test::matrixNear;

constexpr double kPi = 3.14159265358979323846;
constexpr double kRotationTight = 1e-15;

// The unit quaternion of a rotation by angle (radians) about the unit axis (ax, ay, az).
__KVRQuaternion rotation(double angle, double ax, double ay, double az) {
  // Half the angle enters the quaternion: a quarter turn about z gives about (0.7071, 0, 0,
  // 0.7071). The axis must have length one, or the result is no unit quaternion.
  const double s = std::sin(angle / 2);
  return {std::cos(angle / 2), ax * s, ay * s, az * s};
}

// The sign of the dot product picks the nearer of the two equivalents: (-1, 0, 0, 0) against (1,
// 0, 0, 0) gives -1, so the actual value is negated before comparing.
void expectSameRotation(const __KVRQuaternion& actual, const __KVRQuaternion& expected, double tolerance) {
  // q and -q are the same rotation.
  const double sign = actual._w * expected._w + actual._x * expected._x + actual._y * expected._y +
                                  actual._z * expected._z < 0
                          ? -1.0
                          : 1.0;
  EXPECT_NEAR(sign * actual._w, expected._w, tolerance);
  EXPECT_NEAR(sign * actual._x, expected._x, tolerance);
  EXPECT_NEAR(sign * actual._y, expected._y, tolerance);
  EXPECT_NEAR(sign * actual._z, expected._z, tolerance);
}

TEST(Quaternion, RotationMatrixOfQuarterTurnsAboutEachAxis) {
  struct Case {
    const char* axis;
    __KVRQuaternion q;
    std::vector<double> matrix;
  };
  const Case cases[] = {
      {"none", {1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"x", rotation(kPi / 2, 1, 0, 0), {1, 0, 0, 0, 0, -1, 0, 1, 0}},
      {"y", rotation(kPi / 2, 0, 1, 0), {0, 0, 1, 0, 1, 0, -1, 0, 0}},
      {"z", rotation(kPi / 2, 0, 0, 1), {0, -1, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(matrixNear(__KVRQuaternion::toRotationMatrix(c.q), 3, 3, c.matrix, kRotationTight)) << c.axis;
    // Converting from the listed matrix, not from the computed one, keeps matching sign errors in
    // the two directions from cancelling out.
    expectSameRotation(__KVRQuaternion::fromRotationMatrix(__KVRMatrix(3, 3, c.matrix)), c.q, kRotationTight);
  }
}

TEST(Quaternion, RotationMatrixIsNotNormalised) {
  // Each diagonal entry is w² = 4, so a quaternion of length 2 scales by 4 as well as rotating.
  EXPECT_TRUE(matrixNear(__KVRQuaternion::toRotationMatrix({2, 0, 0, 0}), 3, 3, {4, 0, 0, 0, 4, 0, 0, 0, 4}, 0.0));
  const __KVRQuaternion q = __KVRQuaternion::fromRotationMatrix(__KVRMatrix::diagonal(3, 3, 4.0));
  // The trace is 12, so w = sqrt(12 + 1) / 2, about 1.80 and not the original 2.
  EXPECT_DOUBLE_EQ(q._w, std::sqrt(13.0) / 2);
}

TEST(Quaternion, EachCaseOfTheMatrixConversion) {
  struct Case {
    const char* name;
    std::vector<double> diagonal;
    __KVRQuaternion expected;
  };
  // Trace 3 gives w = sqrt(1 + 3) / 2 = 1. The other rows are half turns with trace -1, where w is
  // zero and cannot serve as divisor, so the largest diagonal entry picks the component to start
  // from.
  const Case cases[] = {
      {"trace", {1, 1, 1}, {1, 0, 0, 0}},
      {"x largest", {1, -1, -1}, {0, 1, 0, 0}},
      {"y largest", {-1, 1, -1}, {0, 0, 1, 0}},
      {"z otherwise", {-1, -1, 1}, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    __KVRMatrix m(3, 3);
    for (int k = 0; k < 3; ++k) m(k, k) = c.diagonal[k];
    const __KVRQuaternion q = __KVRQuaternion::fromRotationMatrix(m);
    EXPECT_EQ(q._w, c.expected._w) << c.name;
    EXPECT_EQ(q._x, c.expected._x) << c.name;
    EXPECT_EQ(q._y, c.expected._y) << c.name;
    EXPECT_EQ(q._z, c.expected._z) << c.name;
  }
}

TEST(Quaternion, RoundTripThroughTheMatrixKeepsTheRotation) {
  // The squares sum to 0.99, so the last case is divided by this length to become a unit
  // quaternion.
  const double n = std::sqrt(0.3 * 0.3 + 0.5 * 0.5 + 0.7 * 0.7 + 0.4 * 0.4);
  const __KVRQuaternion cases[] = {
      rotation(0.4, 0.6, 0.0, 0.8),
      // Near half turns make the trace negative, so the other three cases run.
      rotation(kPi * 17 / 18, 1, 0, 0),
      rotation(kPi * 17 / 18, 0, 1, 0),
      rotation(kPi * 17 / 18, 0, 0, 1),
      {0.3 / n, -0.5 / n, 0.7 / n, 0.4 / n},
  };
  for (const auto& q : cases) {
    expectSameRotation(__KVRQuaternion::fromRotationMatrix(__KVRQuaternion::toRotationMatrix(q)), q, 1e-14);
  }
}

TEST(Quaternion, FromRotationMatrixRefusesASmallerMatrix) {
  EXPECT_THROW(__KVRQuaternion::fromRotationMatrix(__KVRMatrix::identity(2, 2)), std::range_error);
  // This one has three rows but only two columns, so checking the row count alone would let it
  // through.
  EXPECT_THROW(__KVRQuaternion::fromRotationMatrix(__KVRMatrix::identity(3, 2)), std::range_error);
}

TEST(Quaternion, HeadingOfAFlatDeviceFollowsItsTopEdge) {
  struct Case {
    const char* name;
    __KVRQuaternion attitude;
    double heading;
  };
  // Headings run counterclockwise from east: north is pi/2 and east is 0. A 30° left turn
  // therefore gives 90° + 30° = 120°, or 2 pi/3.
  const Case cases[] = {
      {"identity", {1, 0, 0, 0}, kPi / 2},
      {"turned 30° left", rotation(kPi / 6, 0, 0, 1), kPi * 2 / 3},
      {"turned 90° right", rotation(-kPi / 2, 0, 0, 1), 0.0},
      {"tilted 30° towards the user", rotation(kPi / 6, 1, 0, 0), kPi / 2},
      // Face down, the rule mirrors the top edge: both atan2 arguments change sign.
      {"face down", {0, 0, 1, 0}, -kPi / 2},
      // Upright, the back of the device counts.
      {"upright facing north", rotation(kPi / 2, 1, 0, 0), kPi / 2},
      {"upright facing east", {0.5, 0.5, -0.5, -0.5}, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.attitude.getHeading(), c.heading, 1e-12) << c.name;
}

TEST(Quaternion, HeadingAtTheTiltLimitUsesTheUprightRule) {
  // Tilted about its y axis: the back points along -x (heading ±pi), the top edge along y (pi/2).
  const double y = std::sqrt(1.0 - 0.7071067812);
  const __KVRQuaternion atLimit{1, 0, y, 0};
  // Exact equality matters: if rounding moved the entry off the limit, the heading check would no
  // longer test the boundary.
  ASSERT_EQ(__KVRQuaternion::toRotationMatrix(atLimit)(2, 2), 0.7071067812);
  EXPECT_NEAR(std::fabs(atLimit.getHeading()), kPi, 1e-12);

  // The next smaller double lifts the entry just above the limit, and the heading jumps from ±pi
  // to pi/2.
  const __KVRQuaternion flatter{1, 0, std::nextafter(y, 0.0), 0};
  ASSERT_GT(__KVRQuaternion::toRotationMatrix(flatter)(2, 2), 0.7071067812);
  EXPECT_NEAR(flatter.getHeading(), kPi / 2, 1e-12);
}

}  // namespace
