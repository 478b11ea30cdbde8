/*
 * Estimates how the AR session's plane lies on the map by running a particle filter on pairs of AR
 * and library positions. The add methods only queue input; the timer task takes the newest of each
 * kind, starts or steps the filter, and publishes the mean particle as a transform and its
 * inverse. _mutex guards the queued input and the published result, while the filter is stepped
 * outside it. Getters read the published result alone, and _lastARPosition being set marks that
 * one exists.
 */
#include "ar/ar_coordinator.h"

#include <cmath>
#include <exception>

#include "configuration/augmenting_reality_configuration.h"
#include "foundation/log.h"
#include "positioning/position_manager_settings.h"

namespace {

using Item = __KVRAugmentingRealityConfiguration::Item;

// Read once, at construction; the default of 0.5 s gives 500000 microseconds.
std::chrono::microseconds periodOf(const __KVRConfigurationSection& configuration) {
  return KVR::secondsToMicroseconds(configuration.get<double, __KVRFloat>(Item::kCalculationPeriodInSeconds, 0.5));
}

// Rotation r and scale s, then the translation (x, y), in homogeneous form.
__KVRMatrix similarity(const __KVRARParticle& mean) {
  // With rotation 90 degrees, scale 2 and translation (10, 5), c is 0 and s is 2, so the point (1,
  // 0) maps to (10, 7).
  const double c = mean._scale * std::cos(mean._rotation);
  const double s = mean._scale * std::sin(mean._rotation);
  return __KVRMatrix(3, 3, {c, -s, mean._x, s, c, mean._y, 0, 0, 1});
}

__KVRMatrix translation(const __KVRPoint& offset) { return __KVRMatrix(3, 3, {1, 0, offset.x, 0, 1, offset.y, 0, 0, 1}); }

}  // namespace

__KVRARCoordinator::__KVRARCoordinator(const std::shared_ptr<__KVRConfigurationSection>& configuration,
                                       const BspTrees& bspTrees, const __KVRRandom& random, bool isTimerRunning)
    : _configuration(configuration),
      _bspTrees(bspTrees),
      _random(random),
      _arToMapTransform(__KVRMatrix::identity(3, 3)),
      _mapToArTransform(__KVRMatrix::identity(3, 3)) {
  if (_bspTrees.empty()) KVR_LOG_WARNING("BSP trees is empty, obstacle awareness won't work");
  // Created last, because a running timer may call processData at once and that needs the other
  // members ready. The configuration is dereferenced here, so it must not be null.
  _queue = std::make_unique<__KVRTimerDispatchQueue>("ARCoordinatorQueue", periodOf(*_configuration), isTimerRunning,
                                                     [this] { processData(); });
}

std::shared_ptr<__KVRARAlignment> __KVRARCoordinator::create(
    const std::shared_ptr<__KVRConfigurationSection>& configuration, const BspTrees& bspTrees,
    const __KVRRandom& random, bool isTimerRunning) {
  return std::make_shared<__KVRARCoordinator>(configuration, bspTrees, random, isTimerRunning);
}

// The timer task holds a plain this, so the queue is stopped before any member is destroyed.
__KVRARCoordinator::~__KVRARCoordinator() { _queue->stop(); }

double __KVRARCoordinator::setting(int key, double fallback) const {
  return _configuration->get<double, __KVRFloat>(key, fallback);
}

// The older entries matter until the filter starts: their time span measures the initialization
// delay.
void __KVRARCoordinator::addARPosition(const __KVRARPosition& position) {
  std::lock_guard<std::mutex> lock(_mutex);
  _pendingARPositions.push_back(position);
}

void __KVRARCoordinator::addKavlorPosition(const __KVRKavlorPosition& position) {
  std::lock_guard<std::mutex> lock(_mutex);
  _pendingKavlorPositions.push_back(position);
}

void __KVRARCoordinator::processData() {
  __KVRARPosition session;
  __KVRKavlorPosition library;
  __KVRPoint offset;
  double dt = 0.0;
  if (!takePendingInput(session, library, offset, dt)) return;

  if (!_particleFilter) {
    initializeFilter(session, library);
    // The input is already consumed when initialization is refused, so the next attempt must first
    // gather a full delay span again.
    if (!_particleFilter) return;
  } else {
    const __KVRPoint sessionPosition{session.x + offset.x, session.y + offset.y};
    // The order matters: weigh judges the particles where predict has moved them, and resample
    // draws by those weights.
    _particleFilter->predict(dt, sessionPosition);
    _particleFilter->weigh(__KVRPoint{library.x, library.y}, library.levelIndex);
    _particleFilter->resample();
  }

  // On the pass that starts the filter the mean comes straight from the initial particles, so a
  // result is published without waiting for a step.
  const __KVRARParticle mean = _particleFilter->getAverageParticle();
  KVR_LOG_INFO("AR PF heading spread: %f", _particleFilter->getHeadingSpread());
  KVR_LOG_INFO("AR filter transform <x: %f, y: %f, rot: %f, scale: %f>", mean._x, mean._y, mean._rotation,
               mean._scale);
  storeResult(mean, offset, session);
}

bool __KVRARCoordinator::takePendingInput(__KVRARPosition& session, __KVRKavlorPosition& library, __KVRPoint& offset,
                                          double& dt) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_pendingARPositions.empty() || _pendingKavlorPositions.empty()) return false;
  const double span = _pendingARPositions.back().timestamp - _pendingARPositions.front().timestamp;
  // With the default of 5 s, positions stamped 10 to 14 wait and stay queued; once one stamped 15
  // arrives the filter may start. A running filter skips this delay.
  if (!_particleFilter && span < setting(Item::kInitializationDelayInSeconds, 5.0)) {
    KVR_LOG_VERBOSE("AR filter initialization delay: %f", span);
    return false;
  }
  session = _pendingARPositions.back();
  library = _pendingKavlorPositions.back();

  dt = 0.0;
  if (!_lastARPosition) {
    // The session position that starts the filter becomes the origin of the plane the particles map.
    _originOffset = __KVRPoint{-session.x, -session.y};
  } else {
    const __KVRARPosition& last = *_lastARPosition;
    dt = session.timestamp - last.timestamp;
    // A repeated or backward timestamp gives a step of zero time and skips the speed, which would
    // divide by zero or turn negative. The pair is still used.
    if (dt <= 0) {
      KVR_LOG_WARNING("AR current timestamp is earlier than or equal to the previous timestamp!");
      dt = 0.0;
    } else {
      const double speed = std::hypot(session.x - last.x, session.y - last.y) / dt;
      const double threshold = setting(Item::kJumpCorrectionSpeedThreshold, 5.0);
      if (speed > threshold) {
        // A tracking jump: absorbed into the offset, so the mapped session position stays where it was.
        KVR_LOG_WARNING("AR jump correction: speed (%f m/s) exceeds threshold (%f m/s)", speed, threshold);
        // Moving from x 10 to 13 in 0.5 s is 6 m/s, above the default 5. With an offset of -2 the
        // mapped x was 8; the offset becomes -5 and 13 still maps to 8.
        _originOffset.x -= session.x - last.x;
        _originOffset.y -= session.y - last.y;
      }
    }
  }
  // Copied out under the lock, so that prediction and the stored transform use the same offset in
  // this pass.
  offset = _originOffset;
  _pendingARPositions.clear();
  _pendingKavlorPositions.clear();
  return true;
}

void __KVRARCoordinator::initializeFilter(const __KVRARPosition& session, const __KVRKavlorPosition& library) {
  std::optional<double> headingOffset;
  const bool acceptsHeading =
      library.headingAccuracyClass == 1 ||
      _configuration->get<bool, __KVRBoolean>(Item::kShouldUseLowAccuracyHeadingForInit, false);
  // This is the rotation that turns the session heading into the map heading: 1.5 on the map and
  // 0.5 in the session give 1.0. Without an accepted heading it stays empty and the filter starts
  // from the position alone.
  if (acceptsHeading && library.heading != KVR::kUnsetCoordinate) headingOffset = library.heading - session.heading;
  KVR_LOG_INFO("Initializing AR filter, Kavlor heading: %f, AR heading: %f", library.heading, session.heading);

  std::shared_ptr<__KVRARParticleFilter> filter;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    filter = std::make_shared<__KVRARParticleFilter>(_configuration, _bspTrees, _random);
  }
  // The filter is kept only once initialized, so a non-null _particleFilter can always be stepped.
  if (filter->initialize(__KVRPoint{library.x, library.y}, headingOffset)) _particleFilter = std::move(filter);
}

void __KVRARCoordinator::storeResult(const __KVRARParticle& mean, const __KVRPoint& offset,
                                     const __KVRARPosition& session) {
  // The right-hand factor applies first, matching the shifted position given to predict. With
  // offset (-2, -3), no rotation, scale 1 and mean (10, 5), session point (2, 3) goes to (0, 0)
  // and then to (10, 5).
  const __KVRMatrix arToMap = similarity(mean) * translation(offset);
  __KVRMatrix mapToAr;
  try {
    mapToAr = arToMap.inverse();
  } catch (const std::exception& error) {
    KVR_LOG_WARNING("AR filter transform cannot be inverted (%s), keeping the previous one", error.what());
    // Returning before the lock leaves the transforms, spread and last position together as they
    // were.
    return;
  }
  std::lock_guard<std::mutex> lock(_mutex);
  _arToMapTransform = arToMap;
  _mapToArTransform = mapToAr;
  _headingSpread = _particleFilter->getHeadingSpread();
  // Stored under the same lock as the transforms, so readers get a matching set. It is also the
  // base for the next pass's time step and speed.
  _lastARPosition = session;
}

__KVRPoint __KVRARCoordinator::getCorrectedKavlorPosition() const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_lastARPosition) {
    KVR_LOG_VERBOSE("AR filter is not yet initialized, will return invalid corrected position");
    return __KVRPoint::invalid();
  }
  // Uses the position of the last stored result, not newer queued ones, so the answer changes once
  // per published pass.
  return __KVRMatrix::transformPoint(_arToMapTransform, __KVRPoint{_lastARPosition->x, _lastARPosition->y});
}

double __KVRARCoordinator::getCorrectedKavlorHeading() const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_lastARPosition) {
    KVR_LOG_VERBOSE("AR filter is not yet initialized, will return invalid corrected heading");
    return KVR::kUnsetCoordinate;
  }
  const double h = _lastARPosition->heading;
  // The third component is 0, so the translation drops out and only the direction turns. A
  // positive scale lengthens both parts equally and cancels in atan2, whose result lies between
  // -pi and pi.
  const __KVRMatrix v = _arToMapTransform * __KVRMatrix(3, 1, {std::cos(h), std::sin(h), 0.0});
  return std::atan2(v(1, 0), v(0, 0));
}

double __KVRARCoordinator::getHeadingSpread() const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_lastARPosition) {
    KVR_LOG_VERBOSE("AR filter is not yet initialized, will return invalid heading spread");
    return KVR::kUnsetCoordinate;
  }
  // Returns the value stored with the transform instead of asking the filter, which the timer task
  // may be changing.
  return _headingSpread;
}

__KVRMatrix __KVRARCoordinator::getMapToArTransform() const {
  std::lock_guard<std::mutex> lock(_mutex);
  // Before the first result this is the identity, returned without a log or an invalid marker.
  return _mapToArTransform;
}
