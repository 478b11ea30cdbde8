#include "fusion/mahony_attitude_estimator.h"

#include <cmath>

namespace {

// 0.01 x 9.81^2: a smaller gravity reading (free fall, a sensor warming up) gives no attitude.
constexpr double kMinimumGravitySquared = 0.962361;
// A cross product of field and gravity below this leaves east undefined.
constexpr double kMinimumHorizontalField = 0.1;
constexpr double kAbsoluteAttitudeBlend = 0.02;

double norm(const __KVRVector3D& v) { return std::sqrt(v._x * v._x + v._y * v._y + v._z * v._z); }

__KVRVector3D scaled(const __KVRVector3D& v, double factor) { return {v._x * factor, v._y * factor, v._z * factor}; }

__KVRVector3D cross(const __KVRVector3D& a, const __KVRVector3D& b) {
  return {a._y * b._z - a._z * b._y, a._z * b._x - a._x * b._z, a._x * b._y - a._y * b._x};
}

bool isZero(const __KVRVector3D& v) { return v._x == 0.0 && v._y == 0.0 && v._z == 0.0; }

// The quaternion whose rotation matrix has the three rows east, north and up.
__KVRQuaternion fromRows(const __KVRVector3D& east, const __KVRVector3D& north, const __KVRVector3D& up) {
  return __KVRQuaternion::fromRotationMatrix(
      __KVRMatrix(3, 3, {east._x, east._y, east._z, north._x, north._y, north._z, up._x, up._y, up._z}));
}

__KVRQuaternion normalized(const __KVRQuaternion& q) {
  const double n = std::sqrt(q._w * q._w + q._x * q._x + q._y * q._y + q._z * q._z);
  return {q._w / n, q._x / n, q._y / n, q._z / n};
}

}  // namespace

__KVRQuaternion __KVRMahonyAttitudeEstimator::initializeFromGravity(const __KVRVector3D& acceleration) {
  const __KVRVector3D up = scaled(acceleration, 1.0 / norm(acceleration));
  const double horizontal = std::sqrt(up._y * up._y + up._z * up._z);
  // North is the horizontal direction perpendicular to the device's x axis; with x vertical, the y axis.
  const __KVRVector3D north =
      horizontal == 0.0 ? __KVRVector3D{0.0, 1.0, 0.0} : __KVRVector3D{0.0, up._z / horizontal, -up._y / horizontal};
  const __KVRVector3D eastUnnormalized = cross(north, up);
  const __KVRVector3D east = scaled(eastUnnormalized, 1.0 / norm(eastUnnormalized));
  _attitude = fromRows(east, north, up);
  _isInitialized = true;
  return _attitude;
}

__KVRQuaternion __KVRMahonyAttitudeEstimator::updateAttitude(const __KVRVector3D& acceleration,
                                                             const __KVRVector3D& rotationRate, double dt) {
  if (!_isInitialized) {
    if (isZero(acceleration)) return _attitude;
    return initializeFromGravity(acceleration);
  }
  const double q0 = _attitude._w, q1 = _attitude._x, q2 = _attitude._y, q3 = _attitude._z;
  __KVRVector3D w = rotationRate;
  if (!isZero(acceleration)) {
    const __KVRVector3D a = scaled(acceleration, 1.0 / norm(acceleration));
    // Half the gravity direction that the current attitude predicts, in device axes.
    const __KVRVector3D v{q1 * q3 - q0 * q2, q0 * q1 + q2 * q3, q0 * q0 - 0.5 + q3 * q3};
    const __KVRVector3D e = cross(a, v);
    w = {w._x + _proportionalGain * e._x, w._y + _proportionalGain * e._y, w._z + _proportionalGain * e._z};
  }
  w = scaled(w, 0.5 * dt);
  const __KVRQuaternion next{q0 - q1 * w._x - q2 * w._y - q3 * w._z, q1 + q0 * w._x + q2 * w._z - q3 * w._y,
                             q2 + q0 * w._y - q1 * w._z + q3 * w._x, q3 + q0 * w._z + q1 * w._y - q2 * w._x};
  _attitude = normalized(next);
  return _attitude;
}

__KVRQuaternion __KVRMahonyAttitudeEstimator::updateAttitude(const __KVRVector3D& acceleration,
                                                             const __KVRVector3D& rotationRate,
                                                             const __KVRVector3D& /*magneticField*/, double dt) {
  return updateAttitude(acceleration, rotationRate, dt);
}

__KVRQuaternion __KVRMahonyAttitudeEstimator::getAbsoluteAttitude(const __KVRVector3D& gravity,
                                                                  const __KVRVector3D& magneticField) {
  const __KVRQuaternion identity{1.0, 0.0, 0.0, 0.0};
  const double gravityNorm = norm(gravity);
  if (gravityNorm * gravityNorm < kMinimumGravitySquared) return identity;
  const __KVRVector3D h = cross(magneticField, gravity);
  const double hNorm = norm(h);
  if (hNorm < kMinimumHorizontalField) return identity;
  const __KVRVector3D east = scaled(h, 1.0 / hNorm);
  const __KVRVector3D up = scaled(gravity, 1.0 / gravityNorm);
  __KVRQuaternion q = fromRows(east, cross(up, east), up);
  if (!_isAbsoluteAttitudeSet) {
    _absoluteAttitude = q;
    _isAbsoluteAttitudeSet = true;
    return _absoluteAttitude;
  }
  const __KVRQuaternion& s = _absoluteAttitude;
  // q and -q are one rotation: blend towards the one on the stored side, or the average collapses.
  if (s._w * q._w + s._x * q._x + s._y * q._y + s._z * q._z < 0) q = {-q._w, -q._x, -q._y, -q._z};
  const double k = kAbsoluteAttitudeBlend;
  _absoluteAttitude = normalized(
      {s._w + k * (q._w - s._w), s._x + k * (q._x - s._x), s._y + k * (q._y - s._y), s._z + k * (q._z - s._z)});
  return _absoluteAttitude;
}
