/*
 * Combines three inputs, the device's AR support, the held path session and the latest calculated
 * location, into one readiness flag that listeners hear about when it flips. Each input's callback
 * changes its own part under _mutex and then recomputes the flag. Calculated paths take a separate
 * route: they are converted without the lock and announced if their session is still the held one.
 * A final session state lets go of the session, which withdraws readiness in the same step.
 */
#include "ar/ar_controller.h"

#include <utility>
#include <vector>

#include "ar_model/ar_path.h"
#include "configuration/augmenting_reality_configuration.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "content/feature_availability_coordinator.h"
#include "foundation/log.h"
#include "pathfinding/path_session.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"
#include "positioning/position_manager.h"

namespace {

// onPathSessionUpdatedState lets go of the held session on these states; any other state leaves it
// in place.
bool isFinal(__KVRPathSessionState state) {
  return state == kPathSessionArrived || state == kPathSessionAborted || state == kPathSessionFailed;
}

// Exact comparison suits a value that is set, not computed, such as the identity
// __KVRARCoordinator holds until its first result. A matrix that is not 3 by 3 counts as not
// identity.
bool isIdentity3x3(const __KVRMatrix& transform) {
  if (transform.rows() != 3 || transform.cols() != 3) return false;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (transform(row, col) != (row == col ? 1.0 : 0.0)) return false;
    }
  }
  return true;
}

}  // namespace

// Each of the three may be null: without the coordinator AR counts as unsupported, without the
// position manager no AR path is made, and without the configuration manager a location needs a
// High heading accuracy.
__KVRARController::__KVRARController(
    std::shared_ptr<__KVRConfigurationManager> configurationManager, std::shared_ptr<__KVRPositionManager> positionManager,
    std::shared_ptr<__KVRFeatureAvailabilityCoordinator> featureAvailabilityCoordinator)
    : __KVRManagerBase("ARController"),
      _configurationManager(std::move(configurationManager)),
      _positionManager(std::move(positionManager)),
      _featureAvailabilityCoordinator(std::move(featureAvailabilityCoordinator)) {}

bool __KVRARController::isARSupported() const {
  return _featureAvailabilityCoordinator &&
         _featureAvailabilityCoordinator->isFeatureAvailable(__KVRNativeFeature::ARSupport) ==
             __KVRNativeFeatureState::Supported;
}

// exchange stores the new value and returns the old one, so a recomputation with the same outcome
// announces nothing. Listeners called at once run while the caller still holds _mutex: they may
// read the atomic isARReady(), but must not call back into a method that locks.
void __KVRARController::updateARReadyState() {
  const bool wanted = isARSupported() && _pathSession && _isLocationReadyForAR;
  // Unsupported AR withdraws readiness like any other change, so the view never keeps a stale "ready".
  if (_isARReady.exchange(wanted) != wanted) advertiseARReadyState(wanted);
}

// Takes _mutex itself, so the caller must not hold it. A null session never matches, even when no
// session is held.
bool __KVRARController::isHeldSession(const std::shared_ptr<__KVRPathSession>& session) {
  std::lock_guard<std::mutex> lock(_mutex);
  return session && session == _pathSession;
}

// The reported state is not used: isARSupported asks the coordinator again, so readiness follows
// its present answer.
void __KVRARController::onFeatureAvailabilityCoordinatorFeatureStateChanged(__KVRNativeFeature feature,
                                                                           __KVRNativeFeatureState) {
  if (feature != __KVRNativeFeature::ARSupport) return;
  std::lock_guard<std::mutex> lock(_mutex);
  updateARReadyState();
}

void __KVRARController::onPathManagerStartedPathSession(std::shared_ptr<__KVRPathSession> session) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // A null session clears the held one and so withdraws readiness. The location flag outlives
    // sessions, so a location accepted earlier can make AR ready as soon as a session starts.
    _pathSession = session;
    updateARReadyState();
  }
  // The session replays its state and path on the global queue; isHeldSession sees the new session.
  if (session) session->addListener(std::shared_ptr<__KVRPathSessionListener>(shared_from_this()), nullptr);
}

void __KVRARController::onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session,
                                                  __KVRPathSessionState state) {
  // A late report of a replaced session must not end the guidance of the one now followed.
  std::shared_ptr<__KVRPathSession> finished;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!session || session != _pathSession) return;
    // Clearing _pathSession before updateARReadyState is what makes readiness fall. Listeners are
    // told the final state first, then the loss of readiness.
    if (isFinal(state)) finished = std::exchange(_pathSession, nullptr);
    advertisePathSessionState(state);
    updateARReadyState();
  }
  // Done after the lock is released, so the session's listener handling never runs under _mutex;
  // finished keeps the session alive until then.
  if (finished) finished->removeListener(std::shared_ptr<__KVRPathSessionListener>(shared_from_this()));
}

void __KVRARController::onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession> session,
                                                    std::shared_ptr<__KVRPath> path) {
  if (!path || !isHeldSession(session)) return;
  // Without a position manager the identity stands in and the next check drops the path. A dropped
  // path is not kept: drawing starts with the first path calculated after an alignment exists.
  const __KVRMatrix transform = _positionManager ? _positionManager->getMapToArTransform() : __KVRMatrix::identity(3, 3);
  // No alignment of the AR frame yet: nothing to draw.
  if (isIdentity3x3(transform)) return;
  // The conversion runs without _mutex, so a long path does not hold up the other callbacks.
  std::shared_ptr<__KVRARPath> arPath = makeARPath(path, transform);
  if (!arPath) return;
  // The path belongs to its session: a session started while it was made has replaced it.
  std::lock_guard<std::mutex> lock(_mutex);
  if (session != _pathSession) return;
  advertiseARPath(std::move(arPath));
}

std::shared_ptr<__KVRARPath> __KVRARController::makeARPath(const std::shared_ptr<__KVRPath>& path,
                                                           const __KVRMatrix& transform) {
  if (!path->_internalPath) {
    KVR_LOG_WARNING("Internal path is null, cannot calculate AR coordinates for path nodes");
    return nullptr;
  }
  const std::vector<__KVRPathNode>& publicNodes = path->_nodes;
  const std::vector<__KVRInternalPathNode>& internalNodes = path->_internalPath->_nodes;
  // Nodes are paired by index below, so equal counts are required before internalNodes[i] may be
  // read.
  if (publicNodes.size() != internalNodes.size()) {
    KVR_LOG_WARNING("External/internal node counts do not match, won't calculate AR path");
    return nullptr;
  }
  std::vector<__KVRARPathNode> nodes;
  nodes.reserve(publicNodes.size());
  for (size_t i = 0; i < publicNodes.size(); ++i) {
    // The internal node supplies the map position and the public node is carried along unchanged.
    // A transform that only shifts by (1, -2) takes an internal point (3, 4) to the AR location
    // (4, 2, 0); height is always 0.
    const auto [x, y] = transform.transformPoint(internalNodes[i]._position._point.x, internalNodes[i]._position._point.y);
    nodes.emplace_back(publicNodes[i], __KVRARLocation(x, y, 0.0));
  }
  return std::make_shared<__KVRARPath>(path, std::move(nodes));
}

bool __KVRARController::isLocationReadyForAR(const __KVRCalculatedLocation& location) const {
  const __KVRGeoPoint& point = location.getGeoPoint();
  // The bounds are inclusive, so latitude 90 passes and 90.1 does not. A NaN coordinate fails the
  // comparisons and counts as not placed.
  const bool placed = point._lat >= -90.0 && point._lat <= 90.0 && point._lon >= -180.0 &&
                      point._lon <= 180.0 && location._levelIndex != KVR::kUnsetInteger &&
                      location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger &&
                      location.getHeading() != KVR::kUnsetCoordinate;
  if (!placed) return false;
  if (location.getHeadingAccuracyClass() == __KVRHeadingAccuracyClass::High) return true;
  // For a heading accuracy below High the building's configuration decides. A missing manager,
  // configuration, AR section or key all give false.
  std::shared_ptr<__KVRConfiguration> configuration =
      _configurationManager ? _configurationManager->getConfiguration(location._buildingId) : nullptr;
  if (!configuration || !configuration->_augmentingReality) return false;
  return configuration->_augmentingReality->get<bool, __KVRBoolean>(
      __KVRAugmentingRealityConfiguration::kShouldUseLowAccuracyHeadingForInit, false);
}

void __KVRARController::onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {
  // Evaluated before locking, which keeps the configuration lookup out of _mutex. From the initial
  // false, results of true, true, false recompute readiness twice: the repeated true returns
  // early.
  const bool ready = isLocationReadyForAR(location);
  std::lock_guard<std::mutex> lock(_mutex);
  if (ready == _isLocationReadyForAR) return;
  _isLocationReadyForAR = ready;
  updateARReadyState();
}

void __KVRARController::advertiseARCameraTransform(const __KVRARCameraTransform& transform, double timestamp,
                                                   __KVRARTrackingState trackingState,
                                                   __KVRARTrackingStateReason reason) {
  // Captures copies, because a listener with its own queue may run after the caller's references
  // are gone. No lock is taken and nothing is stored here.
  advertiseToAllListenersDirectly([transform, timestamp, trackingState, reason](std::shared_ptr<__KVRARControllerListener> listener) {
    listener->onARControllerUpdatedCameraTransform(transform, timestamp, trackingState, reason);
  });
}

void __KVRARController::advertiseARControllerState(__KVRARControllerState state) {
  advertiseToAllListenersDirectly(
      [state](std::shared_ptr<__KVRARControllerListener> listener) { listener->onARControllerChangedState(state); });
}

void __KVRARController::advertiseARReadyState(bool isReady) {
  advertiseToAllListenersDirectly([isReady](std::shared_ptr<__KVRARControllerListener> listener) {
    listener->onARControllerChangedReadyState(isReady);
  });
}

void __KVRARController::advertiseARPath(std::shared_ptr<__KVRARPath> path) {
  // All listeners receive the same AR path object, not a copy each.
  advertiseToAllListenersDirectly([path = std::move(path)](std::shared_ptr<__KVRARControllerListener> listener) {
    listener->onARControllerUpdatedPath(path);
  });
}

// onPathSessionUpdatedState calls this with _mutex held, which keeps the announced states in step
// with the held session.
void __KVRARController::advertisePathSessionState(__KVRPathSessionState state) {
  advertiseToAllListenersDirectly([state](std::shared_ptr<__KVRARControllerListener> listener) {
    listener->onARControllerUpdatedPathSessionState(state);
  });
}
