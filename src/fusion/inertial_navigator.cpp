#include "fusion/inertial_navigator.h"

#include <algorithm>
#include <cmath>

#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "fusion/mahony_attitude_estimator.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

// cos 45°: beyond this tilt of its z axis from vertical the device counts as held upright.
constexpr double kUprightLimit = 0.7071067812;
// How much more one device axis must point up than the other to decide portrait or landscape.
constexpr double kOrientationMargin = 0.5;
// Only a sample of this source carries an orientation that the navigator trusts.
constexpr int kOrientationSource = 0;

}  // namespace

__KVRInertialNavigator::__KVRInertialNavigator(std::shared_ptr<__KVRConfiguration> configuration)
    : _configuration(configuration),
      _stepDetector(std::make_shared<__KVRStepDetector>(configuration)),
      _attitudeEstimator(std::make_shared<__KVRMahonyAttitudeEstimator>()),
      _heading(KVR::kUnsetInteger),
      _speedFilter(2, 1, 0) {
  _speedFilter._H = __KVRMatrix(1, 2, {1.0, 0.0});
}

void __KVRInertialNavigator::onSensorDataUpdated(const __KVRInertialData& data) {
  if (!data._acceleration) {
    KVR_LOG_ERROR("Device does not have accelerometer, inertial navigator won't work");
    return;
  }
  if (data._deviceOrientation && data._source == kOrientationSource) {
    _deviceOrientation = data._deviceOrientation;
  } else if (!data._rotationRate) {
    KVR_LOG_ERROR("Critical orientation sensors are missing, inertial navigator won't work");
    return;
  } else {
    _rotationRate = data._rotationRate;
  }
  _time = data._timestamp;
  _acceleration = data._acceleration;
  if (_previousTime.time_since_epoch().count() != 0) {
    _timeStep = __KVRTime::seconds(_time - _previousTime);
    updateAttitudeAndHeading();
    _stepDetector->processSample(_acceleration, _currentAttitude, _time);
    updatePositionAndSpeed();
  }
  _previousTime = _time;
}

void __KVRInertialNavigator::updateAttitudeAndHeading() {
  if (_deviceOrientation) {
    _currentAttitude = _deviceOrientation;
  } else {
    _currentAttitude = std::make_shared<__KVRQuaternion>(
        _attitudeEstimator->updateAttitude(*_acceleration, *_rotationRate, _timeStep));
  }
  const bool allowsLandscape =
      _configuration->_positionManager->get<bool, __KVRBoolean>(Item::kShouldAllowLandscapeDeviceOrientations, false);
  _heading = allowsLandscape ? screenOrientationHeading() : _currentAttitude->getHeading();
  _hasHeading = true;
}

// The heading along the edge that the screen orientation makes the top; a flat device keeps the
// orientation it had.
double __KVRInertialNavigator::screenOrientationHeading() {
  const __KVRMatrix r = __KVRQuaternion::toRotationMatrix(*_currentAttitude);
  const double upX = r(2, 0), upY = r(2, 1);
  if (std::fabs(upY) - std::fabs(upX) > kOrientationMargin) {
    _screenOrientation = upY < 0 ? 2 : 1;
  } else if (std::fabs(upX) - std::fabs(upY) > kOrientationMargin) {
    _screenOrientation = upX < 0 ? 4 : 3;
  } else if (_screenOrientation == 0) {
    _screenOrientation = 1;
  }
  if (std::fabs(r(2, 2)) <= kUprightLimit) return std::atan2(-r(1, 2), -r(0, 2));
  const double s = r(2, 2) < 0 ? -1.0 : 1.0;
  switch (_screenOrientation) {
    case 2: return std::atan2(-s * r(1, 1), -s * r(0, 1));
    case 3: return std::atan2(s * r(1, 0), s * r(0, 0));
    case 4: return std::atan2(-s * r(1, 0), -s * r(0, 0));
    default: return std::atan2(s * r(1, 1), s * r(0, 1));
  }
}

void __KVRInertialNavigator::updatePositionAndSpeed() {
  const double dt = _timeStep;
  _distance = _stepDetector->getDistance();
  const __KVRConfigurationSection& section = *_configuration->_positionManager;
  if (_isSpeedFilterStarted) {
    const double sigma = section.get<double, __KVRFloat>(Item::kInertialSpeedNoiseSigma, 0.1);
    _speedFilter._F = __KVRMatrix(2, 2, {1.0, dt, 0.0, 1.0});
    _speedFilter._Q = __KVRMatrix(2, 2, {sigma * sigma * dt * dt, 0.0, 0.0, sigma * sigma});
    _speed = std::max(0.0, _speedFilter.predict(__KVRMatrix())(1, 0));
  }
  _timeSinceCorrection += dt;
  if (_timeSinceCorrection >= section.get<double, __KVRFloat>(Item::kInertialNavigatorCorrectionPeriod, 0.2)) {
    const double measurementSigma = section.get<double, __KVRFloat>(Item::kInertialMeasurementNoiseSigma, 1.0);
    _speedFilter._R = __KVRMatrix(1, 1, {measurementSigma * measurementSigma});
    _speed = std::max(0.0, _speedFilter.update(__KVRMatrix(1, 1, {_distance}))(1, 0));
    _timeSinceCorrection = 0.0;
    _isSpeedFilterStarted = true;
  }
  advancePosition();
}

// The position's path follows the filtered distance, never going back. Integrating the filtered
// speed instead would lose for good all the distance that the speed lagged behind while it rose.
void __KVRInertialNavigator::advancePosition() {
  const double filtered = _speedFilter._x(0, 0);
  const double advance = std::max(0.0, filtered - _travelled);
  _travelled += advance;
  // Standing, the walker is where the position stopped: what the filter overshot by is no debt
  // that would hold the next start back.
  if (_speed == 0.0) _travelled = std::min(_travelled, filtered);
  _position.x += advance * std::cos(_heading);
  _position.y += advance * std::sin(_heading);
}
