// __KVRInertialNavigator: the fusion engine's dead reckoning. From each motion sample it keeps the
// device attitude, derives a heading, counts steps and their lengths, filters the walking distance and
// speed and moves a planar position along the filtered distance, in its own frame (x towards
// reference east, y towards reference north, metres from where it started; headings in radians
// counter-clockwise from x). The fusion engine owns one, feeds it on its own queue and reads
// _hasHeading, _heading and _position; no lock.
#pragma once

#include <memory>

#include "configuration/configuration.h"
#include "foundation/quaternion.h"
#include "foundation/time.h"
#include "foundation/vector3d.h"
#include "fusion/attitude_estimator.h"
#include "fusion/kalman_filter.h"
#include "fusion/step_detector.h"
#include "input_model/sensor_data.h"

class __KVRInertialNavigator {
 public:
  struct Position {
    double x = 0.0;  // metres
    double y = 0.0;
  };

  explicit __KVRInertialNavigator(std::shared_ptr<__KVRConfiguration> configuration);

  // The whole per-sample processing. A sample without acceleration, or without both a usable
  // orientation and a rotation rate, is dropped with an error line and changes nothing.
  void onSensorDataUpdated(const __KVRInertialData& data);

  bool hasHeading() const { return _hasHeading; }
  double getHeading() const { return _heading; }
  const Position& getPosition() const { return _position; }
  double getSpeed() const { return _speed; }
  double getDistance() const { return _distance; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  std::shared_ptr<__KVRStepDetector> _stepDetector;
  std::shared_ptr<__KVRAttitudeEstimator> _attitudeEstimator;
  std::shared_ptr<__KVRVector3D> _rotationRate;
  std::shared_ptr<__KVRVector3D> _acceleration;
  std::shared_ptr<__KVRQuaternion> _deviceOrientation;
  bool _hasHeading = false;
  int _screenOrientation = 0;  // 1 portrait, 2 upside down, 3 and 4 landscape; 0 none yet
  std::shared_ptr<__KVRQuaternion> _currentAttitude;
  double _speed = 0.0;     // m/s, never negative
  double _heading;         // radians; -999999 before the first heading
  double _distance = 0.0;  // metres, the step detector's total
  double _timeStep = 0.0;  // seconds since the previous sample
  __KVRTime::TimePoint _time;
  __KVRTime::TimePoint _previousTime;  // 0: none
  __KVRKalmanFilter _speedFilter;      // state (distance, speed)
  bool _isSpeedFilterStarted = false;
  double _timeSinceCorrection = 0.0;  // seconds
  Position _position;
  double _travelled = 0.0;  // metres of path the position has been moved along

 private:
  void updateAttitudeAndHeading();
  double screenOrientationHeading();
  void updatePositionAndSpeed();
  void advancePosition();
};
