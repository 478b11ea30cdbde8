/*
 * Fuses raw positions with dead reckoning on one timer queue. The feed methods only store or
 * forward their input; a tick does the work, going from no filter, through initializeFilter, to
 * periodic correct and output calls. The filter estimates a transform from the navigator's frame
 * to the raw positions' frame, and output applies it to the navigator's current position, so
 * results follow motion between raw positions. State is changed by tasks on the queue, which is
 * why it needs no lock apart from _resetTime. When fused and raw positions disagree for long
 * enough, checkAgreement drops the filter and a later tick builds a new one.
 */
#include "fusion/fusion_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

// In microseconds, so 0.1 s.
const __KVRTime::Duration kDefaultProcessPeriod{100000};
constexpr double kUnset = KVR::kUnsetDouble;

double real(const __KVRConfiguration& configuration, int key, double fallback) {
  return configuration._positionManager->get<double, __KVRFloat>(key, fallback);
}

// period / tick to the nearest integer, halves away from zero, at least 1.
int tickCount(double period, double tick, const char* name) {
  // A period of 0.25 s with a tick of 0.1 s gives 2.5, hence 3 ticks; 0.04 s gives 0.4, which
  // rounds to 0 and takes the branch below.
  const double ticks = std::round(period / tick);
  // Negated so that NaN, which fails every comparison, lands here too.
  if (!(ticks >= 1)) {
    KVR_LOG_WARNING("Fusion %s period %f is shorter than half a tick, using one tick", name, period);
    return 1;
  }
  // Converting a double beyond the int range is undefined, so large and infinite counts stop at
  // INT_MAX.
  return ticks >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ticks);
}

}  // namespace

// _processPeriod gets its default first because readPeriods keeps the period in force when the
// configured one is unusable. The queue is made last, as it takes the resulting period.
__KVRFusionEngine::__KVRFusionEngine(const std::shared_ptr<__KVRConfiguration>& configuration,
                                     __KVRFusionEngineListener* listener, const __KVRRandom& random)
    : _configuration(configuration),
      _listener(listener),
      _random(random),
      _inertialNavigator(std::make_shared<__KVRInertialNavigator>(configuration)),
      _accuracy(real(*configuration, Item::kFusionICInitialAccuracy, 20.0)),
      _latestLevelIndex(KVR::kUnsetInteger),
      _processPeriod(kDefaultProcessPeriod) {
  readPeriods();
  _queue = std::make_shared<__KVRTimerDispatchQueue>("FusionEngineQueue", _processPeriod, false,
                                                     [this] { processMeasurements(__KVRTime::now()); });
}

__KVRFusionEngine::~__KVRFusionEngine() { _queue.reset(); }

void __KVRFusionEngine::readPeriods() {
  const double p = real(*_configuration, Item::kFusionEngineProcessPeriod, 0.1);
  const double microseconds = std::trunc(p * 1000000.0);
  // NaN fails both comparisons. The upper bound lies just below the int64_t maximum of about
  // 9.22e18, so the cast cannot overflow.
  if (microseconds >= 1 && microseconds < 9.2e18) {
    _processPeriod = __KVRTime::Duration(static_cast<int64_t>(microseconds));
  } else {
    KVR_LOG_WARNING("Fusion process period %f is not a period of at least 1 microsecond, keeping %lld us", p,
                    static_cast<long long>(_processPeriod.count()));
  }
  // Taken from the period in force, not from p, so the counts still fit the timer when p was
  // rejected. With a 0.1 s tick, an output period of 0.1 s gives 1 tick and a correction period of
  // 1 s gives 10.
  const double tick = __KVRTime::seconds(_processPeriod);
  _outputPeriodTicks = tickCount(real(*_configuration, Item::kFusionEngineOutputPeriod, 0.1), tick, "output");
  _correctionPeriodTicks =
      tickCount(real(*_configuration, Item::kFusionEngineCorrectionPeriod, 1.0), tick, "correction");
}

__KVRTime::TimePoint __KVRFusionEngine::getResetTime() const {
  std::lock_guard<std::mutex> lock(_resetTimeMutex);
  return _resetTime;
}

// Runs on the queue. Keeps the configuration, trees, portal nodes, _isStarted and the tick count.
// The navigator is new, so no filter is made until it has a heading again.
void __KVRFusionEngine::resetState() {
  _particleFilter.reset();
  _inertialNavigator = std::make_shared<__KVRInertialNavigator>(_configuration);
  _portalActivityDetector.reset();
  _lastPosition = __KVRFusionPosition();
  _accuracy = real(*_configuration, Item::kFusionICInitialAccuracy, 20.0);
  _latestLevelIndex = KVR::kUnsetInteger;
  _lastCorrectionTime = {};
  _latestRawPosition.reset();
  _agreementStart = {};
  std::lock_guard<std::mutex> lock(_resetTimeMutex);
  _resetTime = __KVRTime::now();
}

void __KVRFusionEngine::reset() {
  _queue->dispatchSync([this] { resetState(); });
}

void __KVRFusionEngine::start() {
  _queue->dispatchSync([this] {
    _isStarted = true;
    _queue->resumeTimer();
  });
}

void __KVRFusionEngine::stop() {
  _queue->dispatchSync([this] {
    // Feed tasks queued behind this one see the flag and drop their input, so the state stays as
    // resetState leaves it.
    _isStarted = false;
    _queue->pauseTimer();
    resetState();
  });
}

void __KVRFusionEngine::restart() {
  _queue->dispatchSync([this] {
    resetState();
    _isStarted = true;
    _queue->resumeTimer();
  });
}

// The order matters: readPeriods and resetState both read _configuration, so it is replaced first.
// _isStarted is untouched, so a started engine goes on with the new settings.
void __KVRFusionEngine::updateConfiguration(const std::shared_ptr<__KVRConfiguration>& configuration) {
  _queue->dispatchAsync([this, configuration] {
    _configuration = configuration;
    readPeriods();
    _queue->setTimerPeriod(_processPeriod);
    resetState();
  });
}

void __KVRFusionEngine::updateBspTrees(const BspTrees& bspTrees) {
  _queue->dispatchAsync([this, bspTrees] {
    // Kept for filters made later; the one in use is updated separately.
    _bspTrees = bspTrees;
    if (_particleFilter) _particleFilter->_bspTrees = bspTrees;
  });
}

void __KVRFusionEngine::updatePortalNodes(const PortalNodes& portalNodes) {
  _queue->dispatchAsync([this, portalNodes] {
    _portalNodes = portalNodes;
    if (_portalActivityDetector) _portalActivityDetector->updatePortalNodes(portalNodes);
  });
}

void __KVRFusionEngine::feedBarometerData(const __KVRBarometerData& sample) {
  _queue->dispatchAsync([this, sample] {
    // No value: the smoother would read a jump of a million metres as a lift ride.
    if (!_isStarted || !_portalActivityDetector || sample._altitude == kUnset) return;
    _portalActivityDetector->onBarometerDataUpdated(sample);
  });
}

void __KVRFusionEngine::feedSensorData(const __KVRInertialData& sample) {
  _queue->dispatchAsync([this, sample] {
    // Needs no filter, unlike the barometer path: the navigator must have a heading before a
    // filter can exist.
    if (_isStarted) _inertialNavigator->onSensorDataUpdated(sample);
  });
}

void __KVRFusionEngine::feedRawPosition(const __KVRRawPosition& position) {
  _queue->dispatchAsync([this, position] {
    if (!_isStarted || !position.isValid()) return;
    // Holds only the newest position: one arriving before the last was consumed replaces it. The
    // portal detector still gets each accepted position.
    _latestRawPosition = std::make_shared<__KVRRawPosition>(position);
    _latestLevelIndex = position._levelIndex;
    if (_portalActivityDetector) _portalActivityDetector->onPositionUpdate(position);
  });
}

// Unlike updateConfiguration this does not call resetState, so the live filter and detector must
// be handed the new configuration here.
void __KVRFusionEngine::continueInBuilding(const std::shared_ptr<__KVRConfiguration>& configuration, int levelIndex) {
  _queue->dispatchAsync([this, configuration, levelIndex] {
    _configuration = configuration;
    readPeriods();
    _queue->setTimerPeriod(_processPeriod);
    if (_particleFilter) _particleFilter->_configuration = configuration;
    if (_portalActivityDetector) _portalActivityDetector->_configuration = configuration;
    _latestLevelIndex = levelIndex;
  });
}

void __KVRFusionEngine::restartFilter(const std::string& reason) {
  _queue->dispatchAsync([this, reason] {
    if (_isStarted && _particleFilter) restartFilterNow(reason);
  });
}

// Unlike resetState, keeps the navigator and the latest level. The next filter waits for a new raw
// position, since the stored one is dropped as well.
void __KVRFusionEngine::restartFilterNow(const std::string& reason) {
  KVR_LOG_INFO("Restarting fusion filter: %s", reason.c_str());
  _particleFilter.reset();
  _portalActivityDetector.reset();
  _lastPosition = __KVRFusionPosition();
  _accuracy = real(*_configuration, Item::kFusionICInitialAccuracy, 20.0);
  _lastCorrectionTime = {};
  _latestRawPosition.reset();
  _agreementStart = {};
  // Outputs of the old filter still on their way are stale.
  std::lock_guard<std::mutex> lock(_resetTimeMutex);
  _resetTime = __KVRTime::now();
}

__KVRPoint __KVRFusionEngine::navigatorPosition() const {
  const __KVRInertialNavigator::Position& p = _inertialNavigator->getPosition();
  return __KVRPoint{p.x, p.y};
}

void __KVRFusionEngine::processMeasurements(__KVRTime::TimePoint now) {
  // Counts ticks without a filter too, so corrections follow the engine's count and not the
  // filter's age: with 10 ticks per correction, a filter made at tick 13 is first corrected at
  // tick 20.
  const int n = ++_tickCount;
  if (!_inertialNavigator->hasHeading()) return;
  if (!_particleFilter) {
    if (!_latestRawPosition) return;
    initializeFilter(now);
  } else if (n % _correctionPeriodTicks == 0) {
    correct(now);
  }
  // The filter is tested again because correct may just have dropped it through checkAgreement.
  if (_particleFilter && n % _outputPeriodTicks == 0) output();
}

void __KVRFusionEngine::initializeFilter(__KVRTime::TimePoint now) {
  KVR_LOG_VERBOSE("Initializing fusion filter");
  auto filter = std::make_shared<__KVRFusionParticleFilter>(_configuration, _bspTrees, _random, navigatorPosition(),
                                                            _inertialNavigator->getHeading());
  filter->initialize(_latestRawPosition->getPoint());
  _particleFilter = filter;
  if (_configuration->_positionManager->get<bool, __KVRBoolean>(Item::kIsPortalDetectionEnabled, true)) {
    _portalActivityDetector = std::make_shared<__KVRPortalActivityDetector>(_configuration, _portalNodes, filter);
  }
  // Makes the first correction's dt run from the filter's creation.
  _lastCorrectionTime = now;
  // Consumed by the initialization, so the first correction does not count it a second time.
  _latestRawPosition.reset();
  if (_listener) _listener->onFusionEngineUpdatedState(filter->getMeanParticle()._transform);
}

void __KVRFusionEngine::correct(__KVRTime::TimePoint now) {
  const double dt = __KVRTime::seconds(now - _lastCorrectionTime);
  _lastCorrectionTime = now;
  // The raw position is null when none arrived since the last correction.
  _particleFilter->correct(navigatorPosition(), _inertialNavigator->getHeading(), dt, _latestRawPosition.get());
  // Held locally because checkAgreement takes it by reference and may restart the filter, which
  // clears the member.
  const std::shared_ptr<__KVRRawPosition> raw = std::move(_latestRawPosition);
  _latestRawPosition.reset();
  // Must come before checkAgreement, after which _particleFilter may be empty.
  if (_listener) _listener->onFusionEngineUpdatedState(_particleFilter->getMeanParticle()._transform);
  if (raw) checkAgreement(*raw, now);
}

void __KVRFusionEngine::checkAgreement(const __KVRRawPosition& raw, __KVRTime::TimePoint now) {
  const __KVRPoint fused = _particleFilter->getMeanParticle()._position;
  const double distance = std::hypot(fused.x - raw._x, fused.y - raw._y);
  // Both at one spread: the raw accuracy is one, the fused accuracy two.
  const double rawAccuracy = raw._accuracy == kUnset ? 0.0 : std::max(raw._accuracy, 0.0);
  // Raw accuracy 6 and fused accuracy 16 give hypot(6, 8) = 10, so a distance of 30 m counts as 3.
  const double accuracies = std::hypot(rawAccuracy, _accuracy / 2);
  if (!(accuracies > 0) || !std::isfinite(distance / accuracies)) return;
  const double time = KVR::fusionRecoveryTimeInSeconds(*_configuration->_positionManager);
  // A zero start marks the first check, which only starts the clock; its ratio does not enter the
  // average.
  if (_agreementStart.time_since_epoch().count() == 0) {
    _agreementStart = now;
    _disagreement = 0;
  } else {
    const double dt = __KVRTime::seconds(now - _lastAgreementCheck);
    // Moves the average towards the new ratio by dt / time: from 0, a ratio of 3 after 1 s with a
    // recovery time of 10 s gives 0.3. The clamp keeps a long gap from overshooting the ratio.
    _disagreement += (distance / accuracies - _disagreement) * std::clamp(dt / time, 0.0, 1.0);
  }
  _lastAgreementCheck = now;
  const double factor = KVR::fusionRecoveryDistanceFactor(*_configuration->_positionManager);
  const double checked = __KVRTime::seconds(now - _agreementStart);
  // Requires a full recovery time of checks, so a few early outliers cannot restart the filter.
  if (checked < time || !(_disagreement > factor)) return;
  char reason[160];
  std::snprintf(reason, sizeof reason,
                "fused and raw positions %.1f times their accuracies apart over %.0f s (now %.1f m, allowed %.1f m)",
                _disagreement, time, distance, factor * accuracies);
  restartFilterNow(reason);
}

void __KVRFusionEngine::output() {
  const __KVRConfiguration& configuration = *_configuration;
  const __KVRTransform2D& t = _particleFilter->getMeanParticle()._transform;
  const __KVRPoint v = navigatorPosition();
  const double c = std::cos(t._rotation);
  const double s = std::sin(t._rotation);
  // Rotate, scale, then shift: (3, 4) turned by 90 degrees at scale 1 with shift (10, 20) becomes
  // (6, 23).
  double qx = t._scale * (v.x * c - v.y * s) + t._x;
  double qy = t._scale * (v.x * s + v.y * c) + t._y;
  const double heading = KVR::wrapAngle(t._rotation + _inertialNavigator->getHeading());
  const double headingSpread = _particleFilter->getHeadingSpread();
  // Convergence latches: once an output was valid, a growing spread does not revoke it until a
  // reset or filter restart clears _lastPosition.
  const bool converged = _lastPosition._isHeadingValid ||
                         real(configuration, Item::kFusionHeadingAccuracyThresholdForConvergence, 0.5) >= headingSpread;
  double sample = 2 * _particleFilter->getPositionSpread();
  // Until then the accuracy is held at a floor: a spread of 2 gives 4, raised to 10 with the
  // fallback settings.
  if (!converged) {
    sample = std::max(sample * real(configuration, Item::kFusionICAccuracyMultiplier, 1.0),
                      real(configuration, Item::kFusionICMinimumAccuracy, 10.0));
  }
  const double k = real(configuration, Item::kFusionAccuracySmoothingCoefficient, 0.05);
  // With k = 0.05, an accuracy of 20 and a sample of 10 give 19.5.
  _accuracy = (1 - k) * _accuracy + k * sample;
  // The first output has no predecessor; blending would pull it towards the unset marker. Later, a
  // = 0.1 moves x from 6 to 7 when the new value is 16.
  if (_lastPosition._x != kUnset && _lastPosition._y != kUnset) {
    const double a = converged ? real(configuration, Item::kFusionSmoothingCoefficient, 0.1)
                               : real(configuration, Item::kFusionICSmoothingCoefficient, 0.1);
    qx = a * qx + (1 - a) * _lastPosition._x;
    qy = a * qy + (1 - a) * _lastPosition._y;
  }
  _lastPosition._x = qx;
  _lastPosition._y = qy;
  _lastPosition._levelIndex = _latestLevelIndex;
  _lastPosition._accuracy = _accuracy;
  _lastPosition._heading = heading;
  _lastPosition._headingAccuracy = headingSpread;
  _lastPosition._isHeadingValid = converged;
  _lastPosition._timestamp = __KVRTime::now();
  if (_listener) _listener->onFusionEngineCalculatedPosition(_lastPosition);
}
