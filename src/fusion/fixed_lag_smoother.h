// __KVRFixedLagSmoother: a Kalman filter that keeps its last `lag` estimates and corrects them with
// each new measurement; its output is the smoothed estimate of the oldest sample still inside the
// time window. The caller predicts (when it has a previous sample), updates, then calls smooth with
// the same measurement. Same threading and failure rules as the filter.
#pragma once

#include <deque>

#include "foundation/time.h"
#include "fusion/kalman_filter.h"

class __KVRFixedLagSmoother : public __KVRKalmanFilter {
 public:
  struct Sample {
    int _index;
    __KVRTime::TimePoint _time;
  };

  __KVRFixedLagSmoother(int n, int m, int k, int lag, __KVRTime::Duration window);

  // One smoothing step right after update(measurement): uses _xPrior, _PPrior and _K as the update
  // left them, and leaves the last smoothing gain in _K.
  const __KVRMatrix& smooth(const __KVRMatrix& measurement, __KVRTime::TimePoint time);

  int _lag;
  std::deque<Sample> _samples;  // the measurements inside the window, oldest first
  __KVRTime::Duration _window;
  int _sampleCount = 0;
  __KVRMatrix _history;  // lag x n, row 0 the newest estimate
  __KVRMatrix _row;      // n x 1, the row being corrected
  __KVRMatrix _smoothed;
  __KVRMatrix _smoothingCovariance;
  __KVRMatrix _gainFactor;        // H^T S^-1 of the latest step
  __KVRMatrix _transitionFactor;  // (F - K H)^T of the latest step

 private:
  void dropSamplesOutsideWindow(__KVRTime::TimePoint time);
  void shiftHistory();
  void correctRow(int row, const __KVRMatrix& measurement, __KVRMatrix& innovation, __KVRMatrix& covariance);
};
