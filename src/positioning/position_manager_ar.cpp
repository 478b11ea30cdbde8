// The position manager's AR side. Until the AR coordinator joins the build this is the state of no AR
// session: camera poses and session states are noted and dropped, locations pass unchanged, and the
// map-to-session transform is the identity.
#include "foundation/log.h"
#include "positioning/position_manager.h"

__KVRMatrix __KVRPositionManager::getMapToArTransform() const {
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  return __KVRMatrix::identity(3, 3);
}

void __KVRPositionManager::onARControllerUpdatedCameraTransform(const __KVRARCameraTransform& /*transform*/,
                                                                double /*timestamp*/,
                                                                __KVRARTrackingState trackingState,
                                                                __KVRARTrackingStateReason /*reason*/) {
  if (trackingState != 2) return;
  KVR_LOG_WARNING("ARCoordinator is not initialized yet, possibly missed ARController started callback");
}

void __KVRPositionManager::onARControllerChangedState(__KVRARControllerState state) {
  std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
  if (state == 0) {
    KVR_LOG_VERBOSE("Destroying ARCoordinator");
    _isArSessionRunning = false;
  } else if (state == 1) {
    _isArSessionRunning = true;
  }
}

__KVRCalculatedLocation __KVRPositionManager::feedLocationToAr(const __KVRCalculatedLocation& location) {
  return location;
}

bool __KVRPositionManager::initializeArCoordinator(int /*buildingId*/) { return false; }
