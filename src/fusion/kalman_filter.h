// __KVRKalmanFilter: the library's linear Kalman filter on small dense matrices. It knows nothing of
// its users' models: each owner writes _F and _Q before predict, _R (and _H where needed) before
// update, and reads the state back. A filter has no lock and lives on its owner's queue; an owner
// resets it by assigning a freshly constructed one. Mismatched sizes or a singular innovation
// covariance throw from the matrix operations and leave the members assigned before the failing step.
#pragma once

#include "foundation/matrix.h"

class __KVRKalmanFilter {
 public:
  // n state components, m measured ones, k control inputs (0: none).
  __KVRKalmanFilter(int n, int m, int k);
  virtual ~__KVRKalmanFilter() = default;
  __KVRKalmanFilter(const __KVRKalmanFilter&) = default;
  __KVRKalmanFilter& operator=(const __KVRKalmanFilter&) = default;

  // Propagates the state through _F (plus _B u when there is a control input and u has rows); the
  // result is both the prior and the latest estimate. Callers without control pass a 0 x 0 matrix.
  const __KVRMatrix& predict(const __KVRMatrix& control);
  // Corrects the latest estimate (the prediction, when one was made) with an m x 1 measurement.
  const __KVRMatrix& update(const __KVRMatrix& measurement);

  int _stateSize;
  int _measurementSize;
  int _controlSize;
  __KVRMatrix _xPrior;  // n x 1: the state before the latest correction
  __KVRMatrix _x;       // n x 1: the latest estimate
  __KVRMatrix _F;       // n x n transition
  __KVRMatrix _B;       // n x k control; 0 x 0 without control
  __KVRMatrix _H;       // m x n measurement
  __KVRMatrix _Q;       // n x n process noise
  __KVRMatrix _R;       // m x m measurement noise
  __KVRMatrix _PPrior;  // n x n covariance before the latest correction
  __KVRMatrix _P;       // n x n latest covariance
  __KVRMatrix _K;       // n x m latest gain
};
