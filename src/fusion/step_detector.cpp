#include "fusion/step_detector.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;
using Sample = __KVRStepDetector::__KVRSample;

constexpr double kStandardGravity = 9.80665;  // m/s^2
constexpr double kOpenThreshold = 0.1;        // m/s^2; a peak opens above it, a valley below minus it
constexpr double kCandidateThreshold = 0.3;   // m/s^2; smaller swings never become a candidate
constexpr double kMaximumExtremum = 5.0;      // m/s^2; a larger swing is no step
constexpr double kMinimumExtremumGap = 0.25;  // s between accepted peaks (or valleys)
constexpr double kNoPeak = -999.0;
constexpr double kNoValley = 999.0;
constexpr double kSplitGap = 0.6;           // s; a peak this far from its boundaries splits the stretch
constexpr double kSplitMinimum = -0.5;      // m/s^2
constexpr double kStrongPeak = 1.0;         // m/s^2
constexpr double kLongestStep = 2.0;        // s
constexpr double kStepLengthFactor = 0.51;  // m per (m/s^2)^(1/4)
const __KVRTime::Duration kSplitSpan{600000};
// A stretch without an accepted valley (a device lying still) keeps only this much of its series and
// peaks: several of the longest steps, so walking is never cut.
const __KVRTime::Duration kSeriesHorizon{10000000};

double seconds(__KVRTime::TimePoint later, __KVRTime::TimePoint earlier) { return __KVRTime::seconds(later - earlier); }

bool isOpen(__KVRTime::TimePoint start) { return start.time_since_epoch().count() != 0; }

// v rotated by q: the vector part of q (0, v) q*.
__KVRVector3D rotate(const __KVRQuaternion& q, const __KVRVector3D& v) {
  const double w = q._w, x = q._x, y = q._y, z = q._z;
  const double pw = -x * v._x - y * v._y - z * v._z;
  const double px = w * v._x + y * v._z - z * v._y;
  const double py = w * v._y + z * v._x - x * v._z;
  const double pz = w * v._z + x * v._y - y * v._x;
  return {-pw * x + px * w - py * z + pz * y, -pw * y + py * w - pz * x + px * z, -pw * z + pz * w - px * y + py * x};
}

}  // namespace

__KVRStepDetector::__KVRStepDetector(std::shared_ptr<__KVRConfiguration> configuration)
    : _configuration(std::move(configuration)) {}

void __KVRStepDetector::processSample(const std::shared_ptr<__KVRVector3D>& acceleration,
                                      const std::shared_ptr<__KVRQuaternion>& attitude, __KVRTime::TimePoint time) {
  _sampleAcceleration = acceleration;
  _sampleAttitude = attitude;
  _sampleTime = time;
  const __KVRVector3D world = rotate(*attitude, *acceleration);
  _accelerationWindow.push_back({world._x, world._y, world._z - kStandardGravity, time});
  dropOldEntries();
  _verticalSeries.push_back({smoothedVerticalAcceleration(), time});
  if (_verticalSeries.size() < 2) return;
  const double previous = _verticalSeries[_verticalSeries.size() - 2]._value;
  const double current = _verticalSeries.back()._value;
  trackPeak(previous, current);
  trackValley(previous, current);
}

void __KVRStepDetector::dropOldEntries() {
  const __KVRTime::TimePoint windowStart = _sampleTime - _windowDuration;
  while (!_accelerationWindow.empty() && _accelerationWindow.front()._time <= windowStart) {
    _accelerationWindow.pop_front();
  }
  const __KVRTime::TimePoint horizon = _sampleTime - kSeriesHorizon;
  const auto older = [horizon](const Sample& s) { return s._time < horizon; };
  _verticalSeries.erase(_verticalSeries.begin(),
                        std::find_if_not(_verticalSeries.begin(), _verticalSeries.end(), older));
  _peaks.erase(_peaks.begin(), std::find_if_not(_peaks.begin(), _peaks.end(), older));
}

double __KVRStepDetector::smoothedVerticalAcceleration() {
  double sum = 0.0;
  for (const WindowEntry& entry : _accelerationWindow) sum += entry._z;
  return sum / static_cast<double>(_accelerationWindow.size());
}

void __KVRStepDetector::trackPeak(double previous, double current) {
  if (previous < kOpenThreshold && current > kOpenThreshold) {
    _peakStart = _sampleTime;
    _peakCandidate = {kNoPeak, {}};
  } else if (previous > kOpenThreshold && current < kOpenThreshold) {
    if (!isOpen(_peakStart)) return;
    const bool tooSoon = !_peaks.empty() && seconds(_peakCandidate._time, _peaks.back()._time) <= kMinimumExtremumGap;
    if (!tooSoon && _peakCandidate._value < kMaximumExtremum && _peakCandidate._value != kNoPeak) {
      _peaks.push_back(_peakCandidate);
    }
    _peakStart = {};
    return;
  }
  if (current > kCandidateThreshold && isOpen(_peakStart) && current > _peakCandidate._value) {
    _peakCandidate = {current, _sampleTime};
  }
}

void __KVRStepDetector::trackValley(double previous, double current) {
  if (previous > -kOpenThreshold && current < -kOpenThreshold) {
    _valleyStart = _sampleTime;
    _valleyCandidate = {kNoValley, {}};
  } else if (previous < -kOpenThreshold && current > -kOpenThreshold) {
    if (!isOpen(_valleyStart)) return;
    const bool tooSoon =
        !_valleys.empty() && seconds(_valleyCandidate._time, _valleys.back()._time) <= kMinimumExtremumGap;
    _valleyStart = {};
    if (tooSoon || _valleyCandidate._value <= -kMaximumExtremum || _valleyCandidate._value == kNoValley) return;
    _valleys.push_back(_valleyCandidate);
    countSteps();
    return;
  }
  if (current < -kCandidateThreshold && isOpen(_valleyStart) && current < _valleyCandidate._value) {
    _valleyCandidate = {current, _sampleTime};
  }
}

void __KVRStepDetector::countSteps() {
  // The first valley is paired with a boundary at time 0, so it closes no step of its own.
  if (_valleys.size() == 1) _valleys.insert(_valleys.begin(), Sample{0.0, {}});
  _stepBoundaries.assign(_valleys.end() - 2, _valleys.end());
  splitAtPeaks();
  for (std::size_t i = 0; i + 1 < _stepBoundaries.size(); ++i) {
    const Sample start = _stepBoundaries[i];
    const Sample end = _stepBoundaries[i + 1];
    if (seconds(end._time, start._time) <= kLongestStep && hasPeakBetween(start, end)) {
      _distance += calculateDistance(start, end);
    }
  }
  _stepBoundaries.erase(_stepBoundaries.begin(), _stepBoundaries.end() - 1);
  _verticalSeries.erase(_verticalSeries.begin(), _verticalSeries.end() - 1);
  _valleys.erase(_valleys.begin(), _valleys.end() - 1);
  _peaks.clear();
}

// A long stretch between two valleys may hold steps whose valleys were too shallow to open: the
// lowest local minimum within the split span before or after a peak becomes a boundary.
void __KVRStepDetector::splitAtPeaks() {
  const __KVRTime::TimePoint first = _stepBoundaries.front()._time;
  const __KVRTime::TimePoint last = _stepBoundaries.back()._time;
  std::size_t k = 0;
  for (const Sample& peak : _peaks) {
    if (!(first < peak._time && peak._time < last)) continue;
    const double before = seconds(peak._time, _stepBoundaries[k]._time);
    const double after = seconds(_stepBoundaries[k + 1]._time, peak._time);
    if (before > kSplitGap && after > kSplitGap && peak._value < kStrongPeak) continue;
    if (before > kSplitGap) {
      const __KVRTime::TimePoint from = peak._time - kSplitSpan;
      if (insertBoundary(splittingMinimum(peak, from, peak._time), k + 1) ||
          (setsOff(peak, k) && insertBoundary(lowestBetween(from, peak._time, false), k + 1))) {
        ++k;
      }
    }
    if (after > kSplitGap && insertBoundary(splittingMinimum(peak, peak._time, peak._time + kSplitSpan), k + 1)) ++k;
  }
}

// The lowest local minimum between the two times, when it or the peak is strong enough to split at.
const Sample* __KVRStepDetector::splittingMinimum(const Sample& peak, __KVRTime::TimePoint from,
                                                  __KVRTime::TimePoint to) const {
  const Sample* lowest = lowestBetween(from, to, true);
  if (lowest == nullptr || !(lowest->_value < kSplitMinimum || peak._value > kStrongPeak)) return nullptr;
  return lowest;
}

// The first step after a stand: the stretch before its peak is too long to hold a step, and flat, so
// it has no dip, and the peak of a step taken while speeding up may stay below the strong one. Its
// swing shows in the valley that closes it: as deep below the peak as a dip and a strong peak make.
bool __KVRStepDetector::setsOff(const Sample& peak, std::size_t k) const {
  const Sample& closing = _stepBoundaries[k + 1];
  return seconds(closing._time, _stepBoundaries[k]._time) > kLongestStep &&
         seconds(closing._time, peak._time) <= kSplitGap && peak._value - closing._value >= kStrongPeak - kSplitMinimum;
}

// The lowest entry strictly between the two times, the first of equal ones; with minimaOnly, only a
// local minimum (its predecessor greater, its successor not lower). A flat series has no minimum.
const Sample* __KVRStepDetector::lowestBetween(__KVRTime::TimePoint from, __KVRTime::TimePoint to,
                                               bool minimaOnly) const {
  const Sample* lowest = nullptr;
  for (std::size_t i = 0; i < _verticalSeries.size(); ++i) {
    const Sample& s = _verticalSeries[i];
    if (!(from < s._time && s._time < to)) continue;
    if (minimaOnly) {
      if (i == 0 || i + 1 == _verticalSeries.size()) continue;
      if (!(_verticalSeries[i - 1]._value > s._value && _verticalSeries[i + 1]._value >= s._value)) continue;
    }
    if (lowest == nullptr || s._value < lowest->_value) lowest = &s;
  }
  return lowest;
}

bool __KVRStepDetector::insertBoundary(const Sample* boundary, std::size_t at) {
  if (boundary == nullptr) return false;
  _stepBoundaries.insert(_stepBoundaries.begin() + static_cast<std::ptrdiff_t>(at), *boundary);
  return true;
}

bool __KVRStepDetector::hasPeakBetween(const Sample& start, const Sample& end) const {
  return std::any_of(_peaks.begin(), _peaks.end(),
                     [&](const Sample& p) { return start._time < p._time && p._time < end._time; });
}

double __KVRStepDetector::calculateDistance(const Sample& start, const Sample& end) {
  double maximum = kNoPeak;
  double minimum = kNoValley;
  for (const Sample& s : _verticalSeries) {
    if (s._time < start._time || s._time > end._time) continue;
    maximum = std::max(maximum, s._value);
    minimum = std::min(minimum, s._value);
  }
  if (maximum <= minimum) {
    KVR_LOG_WARNING("Step detector might be working incorrectly %f %f %zu", maximum, minimum, _verticalSeries.size());
    return 0.0;
  }
  const double coefficient =
      _configuration->_positionManager->get<double, __KVRFloat>(Item::kStepDistanceCoefficient, 1.0);
  return coefficient * kStepLengthFactor * std::pow(maximum - minimum, 0.25);
}
