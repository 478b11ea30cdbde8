#include "fusion/fixed_lag_smoother.h"

#include <algorithm>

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
  const int corrected = std::min(_lag, _sampleCount);
  for (int i = 0; i < corrected; ++i) correctRow(i, measurement);

  const int output = std::min(_lag, static_cast<int>(_samples.size())) - 1;
  for (int c = 0; c < _stateSize; ++c) _smoothed(c, 0) = _history(output, c);
  return _smoothed;
}

void __KVRFixedLagSmoother::dropSamplesOutsideWindow(__KVRTime::TimePoint time) {
  const __KVRTime::TimePoint oldest = time - _window;
  while (!_samples.empty() && _samples.front()._time <= oldest) _samples.pop_front();
}

void __KVRFixedLagSmoother::shiftHistory() {
  __KVRMatrix shifted(_lag, _stateSize);
  for (int r = 1; r < _lag; ++r) {
    for (int c = 0; c < _stateSize; ++c) shifted(r, c) = _history(r - 1, c);
  }
  // The state before this update: the prediction when the caller predicted.
  for (int c = 0; c < _stateSize; ++c) shifted(0, c) = _xPrior(c, 0);
  _history = std::move(shifted);
}

// Each row is corrected with its own innovation; for row 0 the gain is the filter's, so that row
// becomes the corrected estimate.
void __KVRFixedLagSmoother::correctRow(int row, const __KVRMatrix& measurement) {
  _K = _smoothingCovariance * _gainFactor;
  _smoothingCovariance = _smoothingCovariance * _transitionFactor;
  for (int c = 0; c < _stateSize; ++c) _row(c, 0) = _history(row, c);
  _row = _row + _K * (measurement - _H * _row);
  for (int c = 0; c < _stateSize; ++c) _history(row, c) = _row(c, 0);
}
