// The position manager's advertised events: the calculated location, the service state, level
// changes, fading and lost, and what the debug listeners see. On the manager's queue.
#include "foundation/log.h"
#include "geometry/level.h"
#include "positioning/position_manager.h"

// Turns changes in the manager's state into listener calls: each event is wrapped in a
// std::function that names one callback and is handed to advertiseToAllListeners. The lambdas
// capture their payload by value, so a call does not depend on the caller's variables still
// existing when it runs. Debug events take the same route through advertiseToDebugListeners, which
// picks the debug listeners out of the common list. The location event carries no argument and
// reads getCurrentLocation, so a new location has to be stored before it is advertised.
void __KVRPositionManager::advertiseCurrentCalculatedLocation() {
  const __KVRCalculatedLocation location = getCurrentLocation();
  advertiseToAllListeners(std::function<void(__KVRPositionManagerListener*)>(
      [location](__KVRPositionManagerListener* listener) { listener->onPositionManagerCalculatedLocation(location); }));
}

void __KVRPositionManager::advertisePositioningServiceStateChanged(__KVRPositioningServiceState state) {
  advertiseToAllListeners(
      std::function<void(__KVRPositionManagerListener*)>([state](__KVRPositionManagerListener* listener) {
        listener->onPositionManagerPositioningServiceStateChangedTo(state);
      }));
}

// The location pipeline calls this before it stores the new location, so getCurrentLocation still
// gives the old level while this runs.
void __KVRPositionManager::advertiseDetectedPositionLevelChange(int buildingId, int levelIndex) {
  std::shared_ptr<__KVRLevel> level = _siteBuildingLevelCache.getLevel(buildingId, levelIndex);
  if (!level) {
    // Leaving to outdoors (no level) is the normal case, not a level missing from the site content.
    if (levelIndex == KVR::kUnsetInteger) {
      KVR_LOG_VERBOSE("Level change to no level in building %d", buildingId);
    } else {
      KVR_LOG_WARNING("Could not find level object for buildingId = %d, levelIndex = %d", buildingId, levelIndex);
    }
    // Listeners get a level object instead of null even when the lookup fails: an index of 7 that
    // the cache does not know gives a level built from 7 alone.
    level = std::make_shared<__KVRLevel>(levelIndex);
  }
  advertiseToAllListeners(
      std::function<void(__KVRPositionManagerListener*)>([level](__KVRPositionManagerListener* listener) {
        listener->onPositionManagerDetectedPositionLevelChange(level);
      }));
}

void __KVRPositionManager::advertisePositionIsFading() {
  advertiseToAllListeners(std::function<void(__KVRPositionManagerListener*)>(
      [](__KVRPositionManagerListener* listener) { listener->onPositionManagerPositionIsFading(); }));
}

void __KVRPositionManager::advertisePositionIsLost() {
  advertiseToAllListeners(std::function<void(__KVRPositionManagerListener*)>(
      [](__KVRPositionManagerListener* listener) { listener->onPositionManagerPositionIsLost(); }));
}

void __KVRPositionManager::advertiseToDebugListeners(
    const std::function<void(__KVRPositionManagerDebugListener&)>& call) {
  advertiseToAllListeners(
      std::function<void(__KVRPositionManagerListener*)>([call](__KVRPositionManagerListener* listener) {
        // The cast gives null for a plain listener, which is then skipped, so debug listeners need
        // no list of their own.
        if (auto* debug = dynamic_cast<__KVRPositionManagerDebugListener*>(listener)) call(*debug);
      }));
}

void __KVRPositionManager::advertiseRawPosition(const __KVRRawPosition& raw) {
  // The state is fixed to Active here, whereas processRawPosition passes currentLocationState()
  // for the location it processes. The location is built once, outside the lambda, so all debug
  // listeners see the same one.
  const __KVRLocation location = makeRawLocation(raw, __KVRLocationState::Active);
  advertiseToDebugListeners([raw, location](__KVRPositionManagerDebugListener& listener) {
    listener.onRawPositionCalculated(raw);
    listener.onRawLocationCalculated(location);
  });
}

void __KVRPositionManager::advertiseChosenBeacons(const std::vector<__KVRInternalBeaconData>& beacons) {
  advertiseToDebugListeners(
      [beacons](__KVRPositionManagerDebugListener& listener) { listener.onChosenBeacons(beacons); });
}

void __KVRPositionManager::advertiseFusionState(const __KVRTransform2D& transform) {
  advertiseToDebugListeners(
      [transform](__KVRPositionManagerDebugListener& listener) { listener.onFusionStateUpdated(transform); });
}

void __KVRPositionManager::advertiseCalculatedARLocation(const __KVRCalculatedLocation& location) {
  advertiseToDebugListeners(
      [location](__KVRPositionManagerDebugListener& listener) { listener.onARLocationCalculated(location); });
}

void __KVRPositionManager::advertiseCalculatedFusionLocation(const __KVRCalculatedLocation& location) {
  advertiseToDebugListeners(
      [location](__KVRPositionManagerDebugListener& listener) { listener.onFusionLocationCalculated(location); });
}
