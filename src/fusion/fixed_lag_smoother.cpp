#include "fusion/fixed_lag_smoother.h"

#include <algorithm>
#include <utility>

namespace {

// out = a b, summed in the order of the matrix product so that results are the same to the bit;
// out has the product's dimensions and is neither factor.
void multiplyInto(const __KVRMatrix& a, const __KVRMatrix& b, __KVRMatrix& out) {
  for (int i = 0; i < a.rows(); ++i) {
    for (int j = 0; j < b.cols(); ++j) {
      double sum = 0.0;
      for (int k = 0; k < a.cols(); ++k) sum += a(i, k) * b(k, j);
      out(i, j) = sum;
    }
  }
}

}  // namespace

__KVRFixedLagSmoother::__KVRFixedLagSmoother(int n, int m, int k, int lag, __KVRTime::Duration window)
    : __KVRKalmanFilter(n, m, k),
      _lag(lag),
      _window(window),
      _history(lag, n),
      _row(n, 1),
      _smoothed(n, 1),
      _smoothingCovariance(n, n) {}

const __KVRMatrix& __KVRFixedLagSmoother::smooth(const __KVRMatrix& measurement, __KVRTime::TimePoint time) {
  _samples.push_back({_sampleCount, time});
  ++_sampleCount;
  dropSamplesOutsideWindow(time);
  shiftHistory();

  const __KVRMatrix transposedH = _H.transpose();
  _gainFactor = transposedH * (_H * _PPrior * transposedH + _R).inverse();
  _transitionFactor = (_F - _K * _H).transpose();
  _smoothingCovariance = _PPrior;
  // The rows are corrected in place: up to one per lag, so no product allocates inside the loop.
  __KVRMatrix innovation(_measurementSize, 1);
  __KVRMatrix covariance(_stateSize, _stateSize);
  const int corrected = std::min(_lag, _sampleCount);
  for (int i = 0; i < corrected; ++i) correctRow(i, measurement, innovation, covariance);

  const int output = std::min(_lag, static_cast<int>(_samples.size())) - 1;
  for (int c = 0; c < _stateSize; ++c) _smoothed(c, 0) = _history(output, c);
  return _smoothed;
}

void __KVRFixedLagSmoother::dropSamplesOutsideWindow(__KVRTime::TimePoint time) {
  const __KVRTime::TimePoint oldest = time - _window;
  while (!_samples.empty() && _samples.front()._time <= oldest) _samples.pop_front();
}

void __KVRFixedLagSmoother::shiftHistory() {
  for (int r = _lag - 1; r > 0; --r) {
    for (int c = 0; c < _stateSize; ++c) _history(r, c) = _history(r - 1, c);
  }
  // The state before this update: the prediction when the caller predicted.
  if (_lag > 0) {
    for (int c = 0; c < _stateSize; ++c) _history(0, c) = _xPrior(c, 0);
  }
}

// Each row is corrected with its own innovation; for row 0 the gain is the filter's, so that row
// becomes the corrected estimate.
void __KVRFixedLagSmoother::correctRow(int row, const __KVRMatrix& measurement, __KVRMatrix& innovation,
                                       __KVRMatrix& covariance) {
  multiplyInto(_smoothingCovariance, _gainFactor, _K);
  multiplyInto(_smoothingCovariance, _transitionFactor, covariance);
  std::swap(_smoothingCovariance, covariance);
  for (int c = 0; c < _stateSize; ++c) _row(c, 0) = _history(row, c);
  // innovation = z - H row, then row + K innovation, each sum in product order.
  multiplyInto(_H, _row, innovation);
  for (int j = 0; j < _measurementSize; ++j) innovation(j, 0) = measurement(j, 0) - innovation(j, 0);
  for (int i = 0; i < _stateSize; ++i) {
    double sum = 0.0;
    for (int j = 0; j < _measurementSize; ++j) sum += _K(i, j) * innovation(j, 0);
    _row(i, 0) = _row(i, 0) + sum;
  }
  for (int c = 0; c < _stateSize; ++c) _history(row, c) = _row(c, 0);
}
