/*
 * Runs a linear Kalman filter: one step carries state and covariance forward, the other corrects
 * them with a measurement. Both work on the same latest estimate, so steps can be chained in
 * either order.
 */
#include "fusion/kalman_filter.h"

namespace {

constexpr double kInitialNoise = 0.001;
constexpr double kInitialMeasurementNoise = 0.1;

}  // namespace

__KVRKalmanFilter::__KVRKalmanFilter(int n, int m, int k)
    : _stateSize(n),
      _measurementSize(m),
      _controlSize(k),
      _xPrior(n, 1),
      _x(n, 1),
      _F(__KVRMatrix::identity(n, n)),
      _B(k > 0 ? __KVRMatrix(n, k) : __KVRMatrix()),
      _H(__KVRMatrix::identity(m, n)),
      _Q(__KVRMatrix::diagonal(n, n, kInitialNoise)),
      _R(__KVRMatrix::diagonal(m, m, kInitialMeasurementNoise)),
      _PPrior(n, n),
      _P(__KVRMatrix::identity(n, n)),
      _K(n, m) {}

const __KVRMatrix& __KVRKalmanFilter::predict(const __KVRMatrix& control) {
  _xPrior = _F * _x;
  if (control.rows() > 0 && _controlSize > 0) _xPrior = _xPrior + _B * control;
  _PPrior = _F * _P * _F.transpose() + _Q;
  // An update or a further predict that follows starts from the prediction.
  _x = _xPrior;
  _P = _PPrior;
  return _xPrior;
}

const __KVRMatrix& __KVRKalmanFilter::update(const __KVRMatrix& measurement) {
  // Starting from the latest estimate, not the last prediction, lets a second measurement without
  // a predict in between refine the first one's result.
  _xPrior = _x;
  _PPrior = _P;
  const __KVRMatrix transposedH = _H.transpose();
  const __KVRMatrix innovationCovariance = _H * _PPrior * transposedH + _R;
  _K = _PPrior * transposedH * innovationCovariance.inverse();
  _x = _xPrior + _K * (measurement - _H * _xPrior);
  // This short form holds only for the gain computed just above from the same covariance and _R.
  _P = _PPrior - _K * _H * _PPrior;
  return _x;
}
