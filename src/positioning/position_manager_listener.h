// What the position manager tells its listeners (the path manager, the geofence checker, the AR
// controller, analytics, the Java wrapper): every calculated location, the positioning service state,
// level changes (always with a level object, a bare one when the site content has none), fading and
// lost. The debug listener, which only the Java wrapper implements, also receives the raw positions,
// the chosen beacons, the fusion state and the AR-corrected and uncorrected locations. Each call
// arrives on the queue the listener registered with, or on the global queue when it gave none.
#pragma once

#include <memory>
#include <vector>

#include "fusion/internal_beacon_data.h"
#include "fusion/transform_2d.h"
#include "geometry/calculated_location.h"
#include "geometry/level.h"
#include "geometry/location.h"
#include "geometry/raw_position.h"
#include "input_model/positioning_service_state.h"

class __KVRPositionManagerListener {
 public:
  virtual ~__KVRPositionManagerListener() = default;

  virtual void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) = 0;
  virtual void onPositionManagerPositioningServiceStateChangedTo(__KVRPositioningServiceState state) {}
  virtual void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__KVRLevel> level) {}
  virtual void onPositionManagerPositionIsFading() {}
  virtual void onPositionManagerPositionIsLost() {}
};

class __KVRPositionManagerDebugListener : public __KVRPositionManagerListener {
 public:
  // The raw location of every raw position, right after onRawPositionCalculated.
  virtual void onRawLocationCalculated(const __KVRLocation& location) = 0;
  // Every raw position the raw engine or the GPS intake reports, valid or not.
  virtual void onRawPositionCalculated(const __KVRRawPosition& position) = 0;
  virtual void onChosenBeacons(const std::vector<__KVRInternalBeaconData>& beacons) = 0;
  virtual void onFusionStateUpdated(const __KVRTransform2D& transform) = 0;
  // The AR-corrected location, then the location as it was before the correction.
  virtual void onARLocationCalculated(const __KVRCalculatedLocation& location) = 0;
  virtual void onFusionLocationCalculated(const __KVRCalculatedLocation& location) = 0;
};
