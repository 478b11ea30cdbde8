/*
 * Turns altitude samples and raw positions into a probability of portal use, and that into start,
 * end and region calls to a listener. Altitude samples step a smoother that yields the vertical
 * speed; positions yield the distance to the nearest portal. Both paths end in the same
 * probability update, which reads the latest speed and distance, whichever of them is new. Only a
 * position compares the result with 0.5 and can start a portal use, so an altitude sample by
 * itself notifies nobody.
 */
#include "fusion/portal_activity_detector.h"

#include <algorithm>
#include <cmath>

#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

constexpr int kSmootherLag = 50;
const __KVRTime::Duration kSmootherWindow{1000000};
constexpr double kInitialAltitudeVariance = 10000.0;      // m^2: the first sample sets the altitude
constexpr double kInitialVerticalSpeedVariance = 0.0001;  // (m/s)^2: at rest to begin with
// Large enough to drive the distance term to 1, which makes the probability of portal use 0 in
// that update.
constexpr double kNoPortalDistance = 1e9;                 // metres
constexpr double kStayProbability = 0.95;
// A distance term this high means the user is well away from every portal, whatever the barometer says.
constexpr double kFarFromPortals = 0.95;
constexpr double kSpeedSteepness = 3.0;
constexpr double kUnsetAltitude = KVR::kUnsetDouble;

// Two states (altitude, vertical speed), one measurement, no control. With the default altitude
// sigma of 0.4 the first gain is 10000 / 10000.16, so the first altitude is taken over almost
// whole.
__KVRFixedLagSmoother freshSmoother() {
  __KVRFixedLagSmoother smoother(2, 1, 0, kSmootherLag, kSmootherWindow);
  smoother._P = __KVRMatrix(2, 2, {kInitialAltitudeVariance, 0, 0, kInitialVerticalSpeedVariance});
  return smoother;
}

}  // namespace

__KVRPortalActivityDetector::__KVRPortalActivityDetector(std::shared_ptr<__KVRConfiguration> configuration,
                                                         PortalNodes portalNodes,
                                                         std::weak_ptr<__KVRPortalDetectorListener> listener)
    : _configuration(std::move(configuration)),
      _portalNodes(std::move(portalNodes)),
      _listener(std::move(listener)),
      _altitudeSmoother(freshSmoother()),
      _stateProbabilities(2, 1, {0.5, 0.5}),
      _transitionMatrix(2, 2, {kStayProbability, 1 - kStayProbability, 1 - kStayProbability, kStayProbability}),
      _nearestPortalDistance(kNoPortalDistance) {}

void __KVRPortalActivityDetector::onBarometerDataUpdated(const __KVRBarometerData& sample) {
  // No value: a jump of a million metres would read as a lift ride.
  if (sample._altitude == kUnsetAltitude) {
    KVR_LOG_VERBOSE("Barometer sample without altitude, ignoring it");
    return;
  }
  _altitude = sample._altitude;
  _sampleTime = sample._timestamp;
  calculateVerticalSpeed();
}

void __KVRPortalActivityDetector::calculateVerticalSpeed() {
  const __KVRConfigurationSection& section = *_configuration->_positionManager;
  __KVRFixedLagSmoother& smoother = _altitudeSmoother;
  // The first sample after a start or reset has no interval to predict over, so it only corrects
  // the initial state.
  if (_previousSampleTime.time_since_epoch().count() != 0) {
    const double dt = __KVRTime::seconds(_sampleTime - _previousSampleTime);
    const double s = section.get<double, __KVRFloat>(Item::kVerticalSpeedNoiseSigma, 0.05);
    smoother._F(0, 1) = dt;
    const double s2 = s * s;
    // Noise of a random acceleration with deviation s held over dt: it shifts altitude by dt^2 / 2
    // and speed by dt. For s = 0.05 and dt = 1 the entries are 0.000625, 0.00125, 0.00125 and
    // 0.0025.
    smoother._Q =
        __KVRMatrix(2, 2, {s2 * dt * dt * dt * dt / 4, s2 * dt * dt * dt / 2, s2 * dt * dt * dt / 2, s2 * dt * dt});
    smoother.predict(__KVRMatrix());
  }
  const double a = section.get<double, __KVRFloat>(Item::kAltitudeMeasNoiseSigma, 0.4);
  smoother._R = __KVRMatrix(1, 1, {a * a});
  const __KVRMatrix measurement(1, 1, {_altitude});
  smoother.update(measurement);
  _verticalSpeed = smoother.smooth(measurement, _sampleTime)(1, 0);
  _previousSampleTime = _sampleTime;
  KVR_LOG_VERBOSE("Vertical speed %f", _verticalSpeed);
  updatePortalUsageProbability();
}

void __KVRPortalActivityDetector::onPositionUpdate(const __KVRRawPosition& position) {
  // The scan must come first: the probability update reads the distance it sets. It still sees the
  // active flag of the previous position.
  if (!_portalNodes.empty()) scanPortals(position);
  updatePortalUsageProbability();
  const double p = _stateProbabilities(1, 0);
  KVR_LOG_VERBOSE("Portal Usage Probability: %f", p);
  const std::shared_ptr<__KVRPortalDetectorListener> listener = _listener.lock();
  if (p >= 0.5 && !_isActive) {
    _isActive = true;
    if (listener) listener->onPortalDetectorStartedPortalUsage();
  } else if (p < 0.5 && _isActive) {
    _isActive = false;
    if (listener) listener->onPortalDetectorEndedPortalUsage();
  }
  if (_isActive && listener) listener->onPortalDetectorUpdatedPortalRegions(_nearbyPortals);
}

void __KVRPortalActivityDetector::scanPortals(const __KVRRawPosition& position) {
  const double threshold =
      _configuration->_positionManager->get<double, __KVRFloat>(Item::kPortalDistanceThresholdInMeters, 5.0);
  // Reset before the loop, so a level without portals counts as far away instead of keeping the
  // last distance.
  _nearestPortalDistance = kNoPortalDistance;
  _nearbyPortals.clear();
  for (const auto& entry : _portalNodes) {
    if (!entry.second) continue;
    const __KVRInternalPosition& portal = entry.second->_position;
    if (portal._levelIndex != position._levelIndex) continue;
    double d = std::hypot(position._x - portal._point.x, position._y - portal._point.y);
    // During a ride the user may be some way from the portal's node: count portals at half distance.
    if (_isActive) d *= 0.5;
    if (d < threshold) _nearbyPortals.push_back(portal);
    _nearestPortalDistance = std::min(_nearestPortalDistance, d);
  }
}

void __KVRPortalActivityDetector::updatePortalUsageProbability() {
  const __KVRConfigurationSection& section = *_configuration->_positionManager;
  const double minimumSpeed = section.get<double, __KVRFloat>(Item::kMinimumVerticalSpeedInPortal, 0.15);
  const double threshold = section.get<double, __KVRFloat>(Item::kPortalDistanceThresholdInMeters, 5.0);
  // a: likelihood of no portal in use from the vertical speed; b: from the distance to the nearest portal.
  const double a = 1 - 1 / (1 + std::exp(-kSpeedSteepness * (std::fabs(_verticalSpeed) - minimumSpeed)));
  const double b = 1 / (1 + std::exp(-(_nearestPortalDistance - threshold)));
  // The distance term reaches 0.95 about 2.94 m beyond the threshold; nearer than that, speed
  // alone decides. With the default minimum of 0.15 m/s, a is about 0.61 at rest and 0.07 at 1
  // m/s.
  const double h = b >= kFarFromPortals ? b : a;
  const __KVRMatrix observation(2, 2, {h, 0, 0, 1 - h});
  if (_hasPrior) {
    // Transition first, then weighting by the observation. The 5 % chance of switching lets a
    // probability of 0 recover: near a portal at 1 m/s it rises to about 0.40, then 0.90. The step
    // is per call, not per second.
    _stateProbabilities = observation * (_transitionMatrix * _stateProbabilities);
  } else {
    _stateProbabilities = observation * _stateProbabilities;
    _hasPrior = true;
  }
  // Rescales the pair to sum to 1; otherwise repeated weighting would shrink both towards zero.
  const double sum = _stateProbabilities(0, 0) + _stateProbabilities(1, 0);
  _stateProbabilities(0, 0) /= sum;
  _stateProbabilities(1, 0) /= sum;
}

void __KVRPortalActivityDetector::updatePortalNodes(const PortalNodes& portalNodes) {
  _portalNodes = portalNodes;
  if (_isActive) {
    if (const auto listener = _listener.lock()) listener->onPortalDetectorEndedPortalUsage();
  }
  _altitudeSmoother = freshSmoother();
  _stateProbabilities = __KVRMatrix(2, 1, {0.5, 0.5});
  _verticalSpeed = 0.0;
  _isActive = false;
  _nearestPortalDistance = kNoPortalDistance;
  // Back to "none", so the next altitude sample does not predict across the gap since the old
  // estimate.
  _previousSampleTime = {};
  _hasPrior = false;
}
