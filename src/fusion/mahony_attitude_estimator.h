// __KVRMahonyAttitudeEstimator: a complementary filter that integrates the gyroscope and pulls the
// attitude towards the measured gravity direction. Without a magnetic field the reference frame's
// east and north are fixed by the first sample. One lives in the inertial navigator, one in the
// position manager; each on its owner's queue.
#pragma once

#include "fusion/attitude_estimator.h"

class __KVRMahonyAttitudeEstimator : public __KVRAttitudeEstimator {
 public:
  __KVRMahonyAttitudeEstimator() = default;

  // The first call with a non-zero acceleration sets the attitude from gravity alone; an all-zero
  // acceleration before that defines nothing and leaves the estimator uninitialised.
  __KVRQuaternion updateAttitude(const __KVRVector3D& acceleration, const __KVRVector3D& rotationRate,
                                 double dt) override;
  // The magnetic field is not used.
  __KVRQuaternion updateAttitude(const __KVRVector3D& acceleration, const __KVRVector3D& rotationRate,
                                 const __KVRVector3D& magneticField, double dt) override;
  // The identity, with the stored value unchanged, when |gravity|^2 < 0.962361 or the field is
  // (nearly) parallel to gravity. Otherwise the stored value moves 2 % of the way towards the new
  // attitude, taken on the same side as the stored one and renormalised.
  __KVRQuaternion getAbsoluteAttitude(const __KVRVector3D& gravity, const __KVRVector3D& magneticField) override;

  bool isInitialized() const { return _isInitialized; }

  __KVRQuaternion _attitude{1.0, 0.0, 0.0, 0.0};
  __KVRQuaternion _absoluteAttitude{1.0, 0.0, 0.0, 0.0};
  bool _isAbsoluteAttitudeSet = false;
  bool _isInitialized = false;
  double _proportionalGain = 1.0;
  double _integralGain = 0.0;  // 0: no integral feedback

 private:
  __KVRQuaternion initializeFromGravity(const __KVRVector3D& acceleration);
};
