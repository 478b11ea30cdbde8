/*
 * Each recalculation turns the stored source and destination into either an accepted path or a
 * step towards failure. recalculatePath checks that both ends are routable, obtains an internal
 * path, then accepts it and tests for arrival; a miss at either of the first two stages goes to
 * the fading check. The private steps share the state, path and live direction and expect _mutex
 * to be held already. As std::mutex is not recursive, they must not call the public methods, which
 * lock it. Everything advertised is captured by value, because the callbacks run after the lock is
 * released.
 */
#include "pathfinding/path_session.h"

#include <utility>

#include "configuration/configuration.h"
#include "configuration/path_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "geometry/site.h"
#include "graph/internal_graph_helper.h"
#include "graph_model/internal_position.h"
#include "pathfinding/arrival_detector.h"
#include "pathfinding/live_direction_calculator.h"
#include "pathfinding/minor_path_update.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/pathfinder_helper.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"

namespace {

__KVRInternalPosition toInternalPosition(const __KVRLocation& location, const __KVRGeoPoint& siteCentre) {
  return __KVRInternalPosition(__KVRConversionHelper::toInternalCoordinates(location._geoPoint, siteCentre),
                               location._levelIndex, location._siteId, location._buildingId);
}

bool canRoute(const std::shared_ptr<__KVRLocationAware>& place) { return place && place->getLocation().isValid(); }

// The subtraction is done in whole microseconds and only then scaled: 2,500,000 microseconds give
// 2.5. The result is negative when `to` lies before `from`.
double secondsBetween(__KVRTime::TimePoint from, __KVRTime::TimePoint to) {
  return static_cast<double>(__KVRTime::microseconds(to) - __KVRTime::microseconds(from)) / 1e6;
}

}  // namespace

__KVRPathSession::__KVRPathSession(std::shared_ptr<__KVRPathfinder> pathfinder, Configurations configurations,
                                   std::shared_ptr<__KVRPathManagerConfiguration> configuration,
                                   std::shared_ptr<__KVRPath> path,
                                   std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager)
    : _pathfinder(std::move(pathfinder)),
      _configurations(std::move(configurations)),
      _configuration(std::move(configuration)),
      _path(std::move(path)),
      _siteBuildingManager(std::move(siteBuildingManager)) {
  // Without a path, source and destination stay null, and until a source is set a recalculation
  // reports "invalid source".
  if (_path) {
    _source = _path->_source;
    _destination = _path->_destination;
    _internalPath = _path->_internalPath;
  }
  // Calculating is possible here but advertising is not: shared_from_this needs a shared_ptr that
  // already owns the object, which does not exist during construction.
  calculateLiveDirection();
}

__KVRPathSession::Result __KVRPathSession::addListener(std::shared_ptr<__KVRPathSessionListener> listener,
                                                       std::shared_ptr<__KVRDispatchQueue> queue) {
  // The lock spans registration and replay, so no state change can slip between them: the listener
  // learns of it either through the replay or through the normal advertising.
  std::lock_guard<std::mutex> lock(_mutex);
  // The qualified name selects the base class version; an unqualified call would come back to this
  // override and lock the mutex a second time.
  const Result result = __KVRAdvertiser<__KVRPathSessionListener>::addListener(listener, std::move(queue));
  advertiseEverything(listener);
  return result;
}

__KVRPathSessionState __KVRPathSession::getState() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _state;
}

// Runs one step of the session. Final states are left alone, so a tick that arrives late cannot
// revive a finished session.
void __KVRPathSession::recalculatePath(__KVRTime::TimePoint now) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (isFinal()) {
    KVR_LOG_WARNING("Session is already finished, won't recalculate path");
    return;
  }
  // The first call starts the failure clock. Without this the elapsed time would be measured from
  // the default time point, and a first miss could fail the session at once. The session becomes
  // active before a route is known, so a first miss shows listeners active and then fading.
  if (_state == kPathSessionCreated) {
    _lastSuccessfulCalculationTime = now;
    changeState(kPathSessionActive);
  }
  __KVRGeoPoint siteCentre;
  const std::string reason = unroutableReason(siteCentre);
  if (!reason.empty()) {
    checkFadingOrFailure(now, reason);
    return;
  }
  std::shared_ptr<__KVRInternalPath> internalPath = nextInternalPath(now, siteCentre);
  if (!internalPath) {
    checkFadingOrFailure(now, "no path found");
    return;
  }
  // The path has to be accepted before arrival is tested, because checkArrival reads
  // _internalPath; listeners therefore get the last path before the arrival.
  acceptPath(std::move(internalPath), now, siteCentre);
  checkArrival(siteCentre);
}

void __KVRPathSession::abort() {
  std::lock_guard<std::mutex> lock(_mutex);
  // A session that has arrived, failed or been aborted keeps its state, and a second abort
  // advertises nothing.
  if (!isFinal()) changeState(kPathSessionAborted);
}

void __KVRPathSession::setSource(std::shared_ptr<__KVRLocationAware> source) {
  std::lock_guard<std::mutex> lock(_mutex);
  // Nothing is recalculated here; the new source counts from the next recalculatePath. A null or
  // invalid one is accepted and then leads to fading.
  _source = std::move(source);
}

std::shared_ptr<__KVRPath> __KVRPathSession::getCurrentPath() {
  std::lock_guard<std::mutex> lock(_mutex);
  return copyOfPath();
}

std::shared_ptr<__KVRLocationAware> __KVRPathSession::getSource() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _source;
}

std::shared_ptr<__KVRLocationAware> __KVRPathSession::getDestination() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _destination;
}

__KVRLiveDirection __KVRPathSession::getLiveDirection() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _liveDirection;
}

std::string __KVRPathSession::getFailureMessage() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _failureMessage;
}

bool __KVRPathSession::isFinal() const {
  return _state == kPathSessionArrived || _state == kPathSessionAborted || _state == kPathSessionFailed;
}

// The checks are ordered so that each one makes the next possible: the locations are read only
// after the null checks, and the centre only from an existing site. siteCentre is written on
// success alone. The text ends up in the log and, if the session fails, in the failure message.
std::string __KVRPathSession::unroutableReason(__KVRGeoPoint& siteCentre) const {
  if (!canRoute(_source)) return "invalid source";
  if (!canRoute(_destination)) return "invalid destination";
  const int siteId = _source->getLocation()._siteId;
  if (siteId != _destination->getLocation()._siteId) return "source/destination at different sites";
  std::shared_ptr<__KVRSite> site = _siteBuildingManager ? _siteBuildingManager->getSite(siteId) : nullptr;
  if (!site) return "non-existent site";
  if (!site->getCenter().isValid()) return "invalid site center point";
  siteCentre = site->getCenter();
  return std::string();
}

// Tries to keep the present route and searches anew only when that is impossible. It changes no
// member, so a null result leaves the last good path in place while the session fades.
std::shared_ptr<__KVRInternalPath> __KVRPathSession::nextInternalPath(__KVRTime::TimePoint now,
                                                                      const __KVRGeoPoint& siteCentre) {
  const __KVRInternalPosition source = toInternalPosition(_source->getLocation(), siteCentre);
  const __KVRInternalPosition destination = toInternalPosition(_destination->getLocation(), siteCentre);
  const double heading = __KVRLiveDirectionCalculator::sourceHeading(_source);
  if (_internalPath) {
    // The minor update alters the path it is given, so it works on a copy; a failed attempt cannot
    // damage _internalPath.
    auto copy = std::make_shared<__KVRInternalPath>(*_internalPath);
    if (_pathfinder->applyMinorPathUpdateIfPossible(source, copy)) {
      __KVRMinorPathUpdate::refresh(*copy, source, now, heading, *_pathfinder);
      KVR_LOG_VERBOSE("Path session minor path update is successful");
      return copy;
    }
    KVR_LOG_VERBOSE("Path session minor path update failed, initiating major path update");
  } else {
    KVR_LOG_VERBOSE("Path session calculated initial path");
  }
  return _pathfinder->findPath(source, destination, heading, now);
}

// Makes a found route the current one. The order matters: the live direction is calculated from
// _state and _path, so both are set before it.
void __KVRPathSession::acceptPath(std::shared_ptr<__KVRInternalPath> internalPath, __KVRTime::TimePoint now,
                                  const __KVRGeoPoint& siteCentre) {
  // This is how a fading session recovers; listeners hear that it is active again before they get
  // the new direction and path.
  if (_state != kPathSessionActive) changeState(kPathSessionActive);
  _internalPath = std::move(internalPath);
  _path = __KVRInternalGraphHelper::toPath(_internalPath, _source, _destination, siteCentre, _siteBuildingManager);
  calculateLiveDirection();
  advertiseCalculatedLiveDirection(_liveDirection);
  // Each success restarts the tolerance, so separate short gaps do not add up to a failure.
  _lastSuccessfulCalculationTime = now;
  advertiseCalculatedPath(copyOfPath());
}

void __KVRPathSession::checkArrival(const __KVRGeoPoint& siteCentre) {
  const __KVRLocation source = _source->getLocation();
  const __KVRLocation destination = _destination->getLocation();
  // Being directly above or below the destination is not arrival: with the source on level 2 and
  // the destination on level 3, the detector is not even asked.
  if (source._levelIndex != destination._levelIndex || source._buildingId != destination._buildingId) return;
  if (!__KVRArrivalDetector::hasArrived(*_internalPath, _source, _destination, siteCentre, _configurations)) return;
  KVR_LOG_INFO("Path session arrived at destination");
  // The state is set directly and not through changeState, so that the direction can be calculated
  // for the arrived state and advertised before the state itself.
  _state = kPathSessionArrived;
  calculateLiveDirection();
  advertiseCalculatedLiveDirection(_liveDirection);
  advertiseUpdatedState(kPathSessionArrived);
}

// Handles a recalculation without a route. The first miss advertises fading, later ones stay
// silent, and the session fails once the time since the last success reaches the tolerance.
void __KVRPathSession::checkFadingOrFailure(__KVRTime::TimePoint now, const std::string& reason) {
  if (_state == kPathSessionActive) {
    KVR_LOG_WARNING("Fading path session, reason: %s", reason.c_str());
    changeState(kPathSessionFading);
  }
  // The tolerance follows the building the source is in. With an invalid source there is no
  // building to ask, so the configuration used last stays in force.
  if (canRoute(_source)) {
    _configuration =
        __KVRPathfinderHelper::getConfiguration(_configurations, _source->getLocation()._buildingId)->_pathManager;
  }
  const double elapsed = secondsBetween(_lastSuccessfulCalculationTime, now);
  const double tolerance = _configuration->get<double, __KVRFloat>(
      __KVRPathManagerConfiguration::kPathCalculationFailureToleranceInSeconds, 600.0);
  // With the default of 600, a last success at second 100 and misses since then, a call at second
  // 699 still fades (599 < 600) and one at second 700 fails. A tolerance of 0 fails on the first
  // miss, just after fading was advertised.
  if (elapsed < tolerance) return;
  KVR_LOG_ERROR("Could not calculate path for %.2f seconds (reason: %s), failing pathfinding", elapsed, reason.c_str());
  _state = kPathSessionFailed;
  // The reason kept is that of the miss that ended the session, which may differ from the one that
  // began the fading.
  _failureMessage = reason;
  calculateLiveDirection();
  advertiseCalculatedLiveDirection(_liveDirection);
  advertiseUpdatedState(kPathSessionFailed);
}

void __KVRPathSession::calculateLiveDirection() {
  const auto mode = static_cast<__KVRPathfindingMode>(_pathfinder ? _pathfinder->_mode : 0);
  std::optional<__KVRLiveDirection> direction =
      __KVRLiveDirectionCalculator::calculate(_state, _path, _source, _configurations, mode);
  // When the calculator gives no direction, the previous one is kept, and callers that advertise
  // afterwards send that one again.
  if (direction) _liveDirection = std::move(*direction);
}

std::shared_ptr<__KVRPath> __KVRPathSession::copyOfPath() const {
  return _path ? std::make_shared<__KVRPath>(*_path) : nullptr;
}

void __KVRPathSession::changeState(__KVRPathSessionState state) {
  _state = state;
  advertiseUpdatedState(state);
}

// Takes a snapshot under the caller's lock and posts it, so the listener sees state, path and
// direction from the same moment even if the session has moved on.
void __KVRPathSession::advertiseEverything(const std::shared_ptr<__KVRPathSessionListener>& listener) {
  const __KVRPathSessionState state = _state;
  std::shared_ptr<__KVRPath> path = copyOfPath();
  const __KVRLiveDirection direction = _liveDirection;
  std::shared_ptr<__KVRPathSession> session = shared_from_this();
  advertiseToListener(listener, [session, state, path, direction](std::shared_ptr<__KVRPathSessionListener> target) {
    // A session not yet recalculated has nothing to report; the coming change to active reaches
    // the listener through the normal advertising. Fading and final sessions replay only their
    // state.
    if (state == kPathSessionCreated) return;
    target->onPathSessionUpdatedState(session, state);
    if (state == kPathSessionActive && path) {
      target->onPathSessionCalculatedPath(session, path);
      target->onPathSessionCalculatedLiveDirection(session, direction);
    }
  });
}

void __KVRPathSession::advertiseCalculatedPath(const std::shared_ptr<__KVRPath>& path) {
  // The captured pointer keeps the session alive until the last posted callback has run.
  std::shared_ptr<__KVRPathSession> session = shared_from_this();
  advertiseToAllListeners([session, path](std::shared_ptr<__KVRPathSessionListener> listener) {
    listener->onPathSessionCalculatedPath(session, path);
  });
}

void __KVRPathSession::advertiseCalculatedLiveDirection(const __KVRLiveDirection& direction) {
  std::shared_ptr<__KVRPathSession> session = shared_from_this();
  // Capturing by value copies the direction although the parameter is a reference. Callers pass
  // _liveDirection itself, which a later recalculation may overwrite before the callback runs.
  advertiseToAllListeners([session, direction](std::shared_ptr<__KVRPathSessionListener> listener) {
    listener->onPathSessionCalculatedLiveDirection(session, direction);
  });
}

void __KVRPathSession::advertiseUpdatedState(__KVRPathSessionState state) {
  std::shared_ptr<__KVRPathSession> session = shared_from_this();
  advertiseToAllListeners([session, state](std::shared_ptr<__KVRPathSessionListener> listener) {
    listener->onPathSessionUpdatedState(session, state);
  });
}
