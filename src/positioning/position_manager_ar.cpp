// The position manager's AR side: the AR controller's session state and camera poses, the hand-over
// of each calculated location to the AR coordinator and its correction, and the transform the
// controller reads. Everything except getMapToArTransform runs on the manager's queue; all of it holds
// _arCoordinatorMutex, before the coordinator's own mutex.
#include <cmath>
#include <utility>

#include "configuration/configuration_manager.h"
#include "foundation/angle.h"
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "geometry/polygon_helper.h"
#include "graph/obstacle_manager.h"
#include "positioning/ar_alignment.h"
#include "positioning/compass_heading.h"
#include "positioning/position_manager.h"

namespace {

// The camera's position and heading in the session's horizontal plane: x, and the negated z.
__KVRARAlignment::__KVRARPosition sessionPosition(const __KVRARCameraTransform& m, double timestamp) {
  // Column 0 gives the heading while it lies flat enough. Once -m(1, 0) exceeds about 0.707 (45
  // degrees) its horizontal part gets too short for a steady angle, and column 2 takes over. If
  // rounding pushes m(1, 0) past 1, asin gives NaN, the comparison is false and column 0 is used,
  // so the NaN never reaches the pose.
  const double a = std::asin(-m(1, 0));
  const int k = a > 0.7853981633974483 ? 2 : 0;
  // With m(0, 3) = 2 and m(2, 3) = -3 the position is <2, 3>. An unrotated camera has m(0, 0) = 1
  // and m(2, 0) = 0, so its heading is atan2(0, -1) = pi.
  return {m(0, 3), -m(2, 3), std::atan2(m(2, k), -m(0, k)), timestamp};
}

}  // namespace

// A new factory counts from the next coordinator on; one that already exists is kept.
void __KVRPositionManager::setARAlignmentFactory(__KVRARAlignmentFactory factory) {
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  _arAlignmentFactory = std::move(factory);
}

// The lock spans the call and not just the pointer check, so the queue cannot replace the
// coordinator while its transform is being read.
__KVRMatrix __KVRPositionManager::getMapToArTransform() const {
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  return _arCoordinator ? _arCoordinator->getMapToArTransform() : __KVRMatrix::identity(3, 3);
}

void __KVRPositionManager::onARControllerUpdatedCameraTransform(const __KVRARCameraTransform& transform,
                                                                double timestamp,
                                                                __KVRARTrackingState trackingState,
                                                                __KVRARTrackingStateReason reason) {
  // Poses in other tracking states are dropped before the lock is taken, so they never wait for
  // the queue's work on the coordinator.
  if (trackingState != 2) return;
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  if (!_arCoordinator) {
    // The flag is also set when creating the coordinator failed at the session's start, so that
    // case ends up here too and not at the warning.
    if (_isArSessionRunning) {
      KVR_LOG_VERBOSE("AR session waits for the first valid location, camera pose dropped");
    } else {
      KVR_LOG_WARNING("ARCoordinator is not initialized yet, possibly missed ARController started callback");
    }
    return;
  }
  // This has to come before sessionPosition, which reads up to m(2, 3) without checking the size.
  if (transform.rows() != 4 || transform.cols() != 4) {
    KVR_LOG_WARNING("AR camera transform is %d x %d instead of 4 x 4, camera pose dropped", transform.rows(),
                    transform.cols());
    return;
  }
  const __KVRARAlignment::__KVRARPosition position = sessionPosition(transform, timestamp);
  // One pose that is not a number would stay in the filter's clock and motion for good.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.heading) ||
      !std::isfinite(timestamp)) {
    KVR_LOG_WARNING("AR camera pose is not finite, camera pose dropped");
    return;
  }
  KVR_LOG_VERBOSE("Passing AR position update to ARCoordinator: <%f, %f>, state/reason: <%d, %d>", position.x,
                  position.y, static_cast<int>(trackingState), static_cast<int>(reason));
  _arCoordinator->addARPosition(position);
}

// States other than 0 and 1 change nothing. A repeated state 1 with a known building makes a fresh
// coordinator, and the alignment gathered so far is lost.
void __KVRPositionManager::onARControllerChangedState(__KVRARControllerState state) {
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  if (state == 0) {
    KVR_LOG_VERBOSE("Destroying ARCoordinator");
    _isArSessionRunning = false;
    _arCoordinator = nullptr;
  } else if (state == 1) {
    // Set before anything can fail: feedLocationToAr looks at this flag and tries again with each
    // later valid location, even after the warning below.
    _isArSessionRunning = true;
    const int buildingId = _lastProcessedLocation._buildingId;
    if (buildingId == KVR::kUnsetInteger) {
      // Without a location yet the coordinator has no building; the first valid location makes it.
      KVR_LOG_INFO("AR session started before the first location, ARCoordinator follows with the first valid one");
      _arCoordinator = nullptr;
    } else if (!initializeArCoordinator(buildingId)) {
      KVR_LOG_WARNING("Cannot initialize ARCoordinator for buildingId = %d, won't start AR session", buildingId);
    }
  }
}

// Takes no lock itself, and neither does initializeArCoordinator: the caller must already hold
// _arCoordinatorMutex, as locking it again here would deadlock.
__KVRCalculatedLocation __KVRPositionManager::feedLocationToAr(const __KVRCalculatedLocation& location) {
  if ((!_arCoordinator && !_isArSessionRunning) || !location.isValid()) return location;
  // The comparison only works while _lastProcessedLocation still holds the previous location, so
  // the caller must feed AR before overwriting it. Going from building 7 to 8 then makes a new
  // coordinator with the obstacles and configuration of 8.
  if (!_arCoordinator || location._buildingId != _lastProcessedLocation._buildingId) {
    // A failed attempt has already cleared the coordinator, so no location is matched against the
    // previous building; this one is returned uncorrected.
    if (!initializeArCoordinator(location._buildingId)) {
      KVR_LOG_WARNING("Cannot reinitialize ARCoordinator for new buildingId = %d, stopping AR session",
                      location._buildingId);
      return location;
    }
  }
  // One reference serves the way in and the way back, and it is the same site centre the obstacle
  // trees are built around. Without it the two frames would not match.
  const __KVRGeoPoint reference = _siteBuildingLevelCache.getSiteCenter(location._siteId);
  if (!reference.isValid()) {
    KVR_LOG_WARNING("Conversion reference is not valid, won't feed location to AR");
    return location;
  }

  const __KVRPoint point = __KVRConversionHelper::toInternalCoordinates(location._geoPoint, reference);
  // The same function turns the corrected heading back below, so it must be its own inverse for an
  // unchanged heading to come out as it went in.
  const double heading = KVR::convertHeading(location._heading);
  KVR_LOG_VERBOSE("Passing Kavlor position update to ARCoordinator: <%f, %f> %f rad.", point.x, point.y, heading);
  __KVRARAlignment::__KVRKavlorPosition position;
  position.x = point.x;
  position.y = point.y;
  position.levelIndex = location._levelIndex;
  position.siteId = location._siteId;
  position.buildingId = location._buildingId;
  position.accuracy = location._accuracy;
  position.heading = heading;
  position.headingAccuracy = location._headingAccuracy;
  position.headingAccuracyClass = static_cast<int>(location._headingAccuracyClass);
  position.timestamp = location._timestamp;
  position.time = __KVRTime::seconds(location._timestamp);
  // The location goes in before the getters are asked, so that the correction takes it into
  // account.
  _arCoordinator->addKavlorPosition(position);

  const __KVRPoint correctedPoint = _arCoordinator->getCorrectedKavlorPosition();
  const double correctedAngle = _arCoordinator->getCorrectedKavlorHeading();
  const double spread = _arCoordinator->getHeadingSpread();
  // Starts as a copy so that site, building, level, position accuracy and timestamp carry over;
  // only the point, the heading and the heading accuracy are replaced.
  __KVRCalculatedLocation corrected = location;
  corrected._geoPoint = __KVRConversionHelper::toExternalCoordinates(correctedPoint, reference);
  corrected._heading = KVR::convertHeading(correctedAngle);
  corrected._headingAccuracy = spread;
  KVR_LOG_VERBOSE("AR-corrected Kavlor position: <%f, %f>, heading: %f, heading spread: %f",
                  corrected._geoPoint.getLat(), corrected._geoPoint.getLon(), corrected._heading, spread);

  advertiseCalculatedARLocation(corrected);
  advertiseCalculatedFusionLocation(location);
  // A correction that is not valid is not passed on; the caller then goes on with the location it
  // handed in.
  return corrected.isValid() ? corrected : location;
}

// Each failure path clears _arCoordinator, so after false there is no coordinator at all rather
// than one for another building.
bool __KVRPositionManager::initializeArCoordinator(int buildingId) {
  if (buildingId == KVR::kUnsetInteger) {
    KVR_LOG_WARNING("Cannot initialize ARCoordinator for invalid building");
    _arCoordinator = nullptr;
    return false;
  }
  if (!_arAlignmentFactory) {
    KVR_LOG_WARNING("Cannot initialize ARCoordinator: no AR alignment was wired");
    _arCoordinator = nullptr;
    return false;
  }
  // The site is looked up from the given building, which comes from a location, and not taken from
  // _currentSiteId, which follows the building estimate and may differ.
  const int siteId = _siteBuildingLevelCache.getSiteIdForBuilding(buildingId);
  const __KVRGeoPoint centre = _siteBuildingLevelCache.getSiteCenter(siteId);
  const __KVRObstacleManager::LevelObstacles obstacles =
      _obstacleManager ? _obstacleManager->getObstaclesForBuilding(siteId, buildingId)
                       : __KVRObstacleManager::LevelObstacles();
  const auto trees = __KVRPolygonHelper::createBspTreesPerLevel(obstacles, centre);
  KVR_LOG_VERBOSE("Initializing ARCoordinator for buildingId = %d", buildingId);
  const auto section = _configurationManager->getConfiguration(buildingId)->_augmentingReality;
  // Dropping the previous coordinator stops and joins its timer thread first.
  _arCoordinator = _arAlignmentFactory(section, trees, makeRandom(), !hasManualTicks());
  return true;
}
