/*
 * Converts between quaternions and rotation matrices and reads a compass-like direction from the
 * result. getHeading() goes through toRotationMatrix() and uses single columns of it, each being a
 * device axis in reference coordinates. Scaling by a positive norm leaves the atan2 angles alone
 * but shifts the tilt test, so getHeading() expects a unit quaternion.
 */
#include "foundation/quaternion.h"

#include <cmath>
#include <stdexcept>

namespace {

// cos 45°: beyond this tilt of its z axis from vertical the device counts as held upright.
constexpr double kUprightLimit = 0.7071067812;

}  // namespace

__KVRMatrix __KVRQuaternion::toRotationMatrix(const __KVRQuaternion& q) {
  const double w = q._w, x = q._x, y = q._y, z = q._z;
  return __KVRMatrix(3, 3,
                     {w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y),  //
                      2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x),  //
                      2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z});
}

__KVRQuaternion __KVRQuaternion::fromRotationMatrix(const __KVRMatrix& m) {
  if (m.rows() < 3 || m.cols() < 3) throw std::range_error("Rotation matrix must be 3 x 3.");
  const double trace = m(0, 0) + m(1, 1) + m(2, 2);
  if (trace > 0) {
    // For a unit quaternion the trace is 4w² - 1, so s is 4w; the identity has trace 3, s = 4 and
    // w = 1.
    const double s = 2 * std::sqrt(trace + 1);
    return {s / 4, (m(2, 1) - m(1, 2)) / s, (m(0, 2) - m(2, 0)) / s, (m(1, 0) - m(0, 1)) / s};
  }
  // With w small, dividing by it would magnify errors, so the largest diagonal entry picks the
  // largest of x, y and z as divisor. A half turn about x, diagonal (1, -1, -1), gives s = 4 and x
  // = 1.
  if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    const double s = 2 * std::sqrt(1 + m(0, 0) - m(1, 1) - m(2, 2));
    return {(m(2, 1) - m(1, 2)) / s, s / 4, (m(0, 1) + m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s};
  }
  if (m(1, 1) > m(2, 2)) {
    const double s = 2 * std::sqrt(1 + m(1, 1) - m(0, 0) - m(2, 2));
    return {(m(0, 2) - m(2, 0)) / s, (m(0, 1) + m(1, 0)) / s, s / 4, (m(1, 2) + m(2, 1)) / s};
  }
  const double s = 2 * std::sqrt(1 + m(2, 2) - m(0, 0) - m(1, 1));
  return {(m(1, 0) - m(0, 1)) / s, (m(0, 2) + m(2, 0)) / s, (m(1, 2) + m(2, 1)) / s, s / 4};
}

double __KVRQuaternion::getHeading() const {
  const __KVRMatrix r = toRotationMatrix(*this);
  // Held upright, the top edge has little horizontal extent to take a direction from, so the
  // negated z axis is used.
  if (std::fabs(r(2, 2)) <= kUprightLimit) return std::atan2(-r(1, 2), -r(0, 2));
  // Face down mirrors the top edge's direction.
  const double s = r(2, 2) < 0 ? -1.0 : 1.0;
  return std::atan2(s * r(1, 1), s * r(0, 1));
}
