// __KVRAttitudeEstimator: estimates the device's attitude, a unit quaternion mapping device axes onto
// a reference east-north-up frame, from motion samples; also an absolute attitude from gravity and the
// magnetic field. Each owner keeps its own estimator on its own queue; no lock.
#pragma once

#include "foundation/quaternion.h"
#include "foundation/vector3d.h"

class __KVRAttitudeEstimator {
 public:
  virtual ~__KVRAttitudeEstimator() = default;

  // One step with acceleration (m/s^2, gravity included), rotation rate (rad/s) and the time step (s).
  virtual __KVRQuaternion updateAttitude(const __KVRVector3D& acceleration, const __KVRVector3D& rotationRate,
                                         double dt) = 0;
  virtual __KVRQuaternion updateAttitude(const __KVRVector3D& acceleration, const __KVRVector3D& rotationRate,
                                         const __KVRVector3D& magneticField, double dt) = 0;
  // The smoothed absolute attitude, or the identity for unusable input.
  virtual __KVRQuaternion getAbsoluteAttitude(const __KVRVector3D& gravity, const __KVRVector3D& magneticField) = 0;
};
