// __KVRStepDetector: detects steps in the smoothed vertical acceleration of the reference frame, as a
// peak between two accepted valleys, and sums their lengths. Owned by the inertial navigator and run
// on its queue; no lock.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "configuration/configuration.h"
#include "foundation/quaternion.h"
#include "foundation/time.h"
#include "foundation/vector3d.h"

class __KVRStepDetector {
 public:
  struct __KVRSample {
    double _value;
    __KVRTime::TimePoint _time;
  };
  struct WindowEntry {
    double _x, _y, _z;  // reference-frame acceleration, gravity removed from z, m/s^2
    __KVRTime::TimePoint _time;
  };

  explicit __KVRStepDetector(std::shared_ptr<__KVRConfiguration> configuration);

  // One motion sample: its acceleration in device axes, the attitude of the device, its time.
  // Afterwards _distance holds the total step length.
  void processSample(const std::shared_ptr<__KVRVector3D>& acceleration,
                     const std::shared_ptr<__KVRQuaternion>& attitude, __KVRTime::TimePoint time);
  // The length in metres of the step between two boundaries, from the swing of the series between them.
  double calculateDistance(const __KVRSample& start, const __KVRSample& end);

  double getDistance() const { return _distance; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  double _distance = 0.0;  // metres
  std::vector<__KVRSample> _verticalSeries;
  std::deque<WindowEntry> _accelerationWindow;
  __KVRTime::Duration _windowDuration{200000};
  std::vector<__KVRSample> _peaks;
  std::vector<__KVRSample> _valleys;
  std::vector<__KVRSample> _stepBoundaries;
  __KVRSample _peakCandidate{-999.0, {}};
  __KVRSample _valleyCandidate{999.0, {}};
  __KVRTime::TimePoint _peakStart;    // 0: no peak open
  __KVRTime::TimePoint _valleyStart;  // 0: no valley open
  std::shared_ptr<__KVRVector3D> _sampleAcceleration;
  std::shared_ptr<__KVRQuaternion> _sampleAttitude;
  __KVRTime::TimePoint _sampleTime;

 private:
  double smoothedVerticalAcceleration();
  void trackPeak(double previous, double current);
  void trackValley(double previous, double current);
  void countSteps();
  void splitAtPeaks();
  const __KVRSample* splittingMinimum(const __KVRSample& peak, __KVRTime::TimePoint from,
                                      __KVRTime::TimePoint to) const;
  bool setsOff(const __KVRSample& peak, std::size_t k) const;
  const __KVRSample* lowestBetween(__KVRTime::TimePoint from, __KVRTime::TimePoint to, bool minimaOnly) const;
  bool insertBoundary(const __KVRSample* boundary, std::size_t at);
  bool hasPeakBetween(const __KVRSample& start, const __KVRSample& end) const;
  void dropOldEntries();
};
