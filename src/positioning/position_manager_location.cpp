// The calculated-location pipeline: raw and fused positions become calculated locations, which are
// validated, completed, corrected by the AR side and stored; a location computed outside the library
// takes over. On the manager's queue; storing publishes what the getters read.
#include <cmath>
#include <cstdint>

#include "configuration/bounded_item.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "geometry/building.h"
#include "geometry/conversion_helper.h"
#include "geometry/level.h"
#include "positioning/compass_heading.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"
#include "positioning/sensor_intake.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

// The limits are inclusive: a latitude of 90 passes and 90.5 fails. A NaN coordinate fails too,
// since every comparison with it is false.
bool isInRange(const __KVRGeoPoint& point) {
  return point.getLat() >= -90 && point.getLat() <= 90 && point.getLon() >= -180 && point.getLon() <= 180;
}

// Indoor validity: in range, with level, site and building.
bool isValidIndoor(const __KVRCalculatedLocation& location) {
  return isInRange(location._geoPoint) && location._levelIndex != KVR::kUnsetInteger &&
         location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger;
}

// An external indoor location's validity: a valid point, with level, site and building.
bool isValidExternalIndoor(const __KVRCalculatedLocation& location) {
  return KVR::isGeoPointValid(location._geoPoint) && location._levelIndex != KVR::kUnsetInteger &&
         location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger;
}

}  // namespace

// The caller does not wait. The location is copied into the task, so the caller's object may
// change or go away at once.
void __KVRPositionManager::feedExternalCalculatedLocation(const __KVRCalculatedLocation& location) {
  _queue->dispatchAsync([this, location] { feedExternalCalculatedLocationTask(location); });
}

// An Unknown-type location is advertised as it comes, but kept as the last valid location only when it
// is a valid indoor location: the proximity order and geofencing read that one.
void __KVRPositionManager::feedExternalCalculatedLocationTask(const __KVRCalculatedLocation& location) {
  // An external location takes over by stopping the manager's own positioning, and this happens
  // before validation, so even a location rejected below ends it. stopTask also resets the stored
  // location: if the manager was on level 3 and the external location is on level 3 as well, the
  // comparison below sees a change from unset to 3 and advertises it.
  if (_isStarted) stopTask();
  const int type = static_cast<int>(location._type);
  // Types 2 and 3 need a full indoor location and type 1 only a valid point. Type 0 passes both
  // checks and is tested again before it may become the last valid location.
  if ((type == 2 || type == 3) && !isValidExternalIndoor(location)) {
    KVR_LOG_WARNING("Calculated invalid indoor location (%s), won't process further", location.toString().c_str());
    return;
  }
  if (type == 1 && !KVR::isGeoPointValid(location._geoPoint)) {
    KVR_LOG_WARNING("Calculated invalid outdoor location (%s), won't process further", location.toString().c_str());
    return;
  }
  const int currentLevel = getCurrentLocation()._levelIndex;
  if (location._levelIndex != currentLevel) {
    KVR_LOG_VERBOSE("Level changed from %d to %d", currentLevel, location._levelIndex);
    advertiseDetectedPositionLevelChange(location._buildingId, location._levelIndex);
  }
  // Stored before the advertising call at the end, which reads the location back through
  // getCurrentLocation.
  storeCurrentLocation(location);
  if (type == 1 || type == 2 || type == 3 || isValidExternalIndoor(location)) storeLastValidLocation(location);
  advertiseCurrentCalculatedLocation();
}

// Level, site and building are all unset, so this value fails isValidIndoor. After a stop, the
// first raw position therefore cannot look like a level change that restarts fusion.
__KVRCalculatedLocation __KVRPositionManager::makeUnsetLocation() const {
  return __KVRCalculatedLocation(__KVRLocation(__KVRGeoPoint(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate),
                                               KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger),
                                 __KVRLocationType::Unknown, __KVRLocationState::Unknown, KVR::kUnsetCoordinate,
                                 KVR::kUnsetCoordinate, KVR::kUnsetCoordinate, __KVRHeadingAccuracyClass::Low);
}

// Type, site and building come from the manager's current state, not from the raw position. The
// caller chooses the state: Active for the debug event, currentLocationState() for a location that
// is processed.
__KVRCalculatedLocation __KVRPositionManager::makeRawLocation(const __KVRRawPosition& raw,
                                                              __KVRLocationState state) const {
  return __KVRConversionHelper::toCalculatedLocation(raw, _locationType.current(), state, _currentSiteId,
                                                     _currentBuildingId, _siteCenter);
}

__KVRCalculatedLocation __KVRPositionManager::makeFusionLocation(const __KVRFusionPosition& position) const {
  // The heading must be both set and marked valid. If either fails, the location gets an unset
  // heading of class Low, while the numeric heading accuracy is passed on unchanged.
  const bool hasHeading = position._heading != KVR::kUnsetCoordinate && position._isHeadingValid;
  const __KVRLocation location(
      __KVRConversionHelper::toExternalCoordinates(__KVRPoint{position._x, position._y}, _siteCenter),
      position._levelIndex, _currentSiteId, _currentBuildingId);
  return __KVRCalculatedLocation(location, _locationType.current(), currentLocationState(), position._accuracy,
                                 hasHeading ? KVR::convertHeading(position._heading) : KVR::kUnsetCoordinate,
                                 position._headingAccuracy,
                                 hasHeading ? __KVRHeadingAccuracyClass::High : __KVRHeadingAccuracyClass::Low);
}

void __KVRPositionManager::handleRawPosition(const __KVRRawPosition& position) {
  if (ignoresCallWhileStopped()) return;
  // A position can have been calculated before the engine's last reset and arrive after it. Such a
  // position is older than the reset time and is dropped; one with exactly that time is kept.
  if (position._timestamp < _rawPositionEngine->getResetTime()) return;
  _lastRawPosition = position;
  updateLocationType();
  // Outdoors, or when the position is invalid, it is remembered and shown to the debug listeners
  // but produces no location.
  if (_lastRawPosition.isValid() && _locationType.current() != __KVRLocationType::Outdoor) {
    processRawPosition(_lastRawPosition);
  }
  advertiseRawPosition(_lastRawPosition);
}

void __KVRPositionManager::handleFusionPosition(const __KVRFusionPosition& position) {
  if (ignoresCallWhileStopped()) return;
  // The same stale-result check as for raw positions, here against the fusion engine's own reset
  // time.
  if (position._timestamp < _fusionEngine->getResetTime()) return;
  // Outdoors the locations come from GPS; the fusion engine, fed nothing there, only carries its last
  // indoor transform on with the steps, and its locations would alternate with the GPS ones.
  if (_locationType.current() == __KVRLocationType::Outdoor) {
    KVR_LOG_VERBOSE("Location type is outdoor, fusion position won't be processed");
    return;
  }
  KVR_LOG_VERBOSE("Fusion position calculated (%f, %f) ± %f, heading: %f ± %f, level: %d", position._x, position._y,
                  position._accuracy, position._heading, position._headingAccuracy, position._levelIndex);
  processCalculatedLocation(makeFusionLocation(position));
}

void __KVRPositionManager::processRawPosition(const __KVRRawPosition& raw) {
  KVR_LOG_VERBOSE("Raw position <%.2f, %.2f> on lvl %d with accuracy = %f", raw._x, raw._y, raw._levelIndex,
                  raw._accuracy);
  // Stays false unless a beacon position has to become a location without fusion, either because
  // the app is inactive or because fusion is disabled. A GPS raw position never goes direct: it is
  // fed to fusion or goes no further.
  bool direct = false;
  if (!_isAppActive) {
    direct = raw._type == KVR::kBeaconRawPosition;
  } else {
    const bool fusionEnabled = KVR::positionFlag(*_configuration, Item::kIsFusionEnabled, true);
    if (raw._type == KVR::kBeaconRawPosition) {
      if (!fusionEnabled) {
        direct = true;
      } else {
        // The restart needs the option, which is off by default, a valid last location and a valid
        // raw position on another level. With the last location on level 2 and a beacon position
        // on level 3, fusion restarts first and is then fed the level 3 position, so the new run
        // begins with it.
        if (KVR::positionFlag(*_configuration, Item::kShouldResetFusionOnLevelChange, false) &&
            isValidIndoor(_lastProcessedLocation) && raw.isValid() &&
            raw._levelIndex != _lastProcessedLocation._levelIndex) {
          KVR_LOG_VERBOSE("Level changed, restarting fusion");
          restartFusionEngine();
        }
        KVR_LOG_VERBOSE("Sending raw beacon position to fusion engine");
        _fusionEngine->feedRawPosition(raw);
      }
    } else if (raw._type == KVR::kGpsRawPosition && fusionEnabled &&
               KVR::positionReal(*_configuration, Item::kGpsAccuracyThresholdForFusion, 30.0) >= raw._accuracy) {
      KVR_LOG_VERBOSE("Sending raw GPS position to fusion engine");
      _fusionEngine->feedRawPosition(raw);
    }
  }
  if (!direct) return;
  KVR_LOG_VERBOSE("App is not active or engine is disabled, using raw beacon position directly");
  processCalculatedLocation(makeRawLocation(raw, currentLocationState()));
}

// Takes the location by value because the steps below change it: the heading, the outdoor building
// and the AR correction are all written into this copy before it is stored.
void __KVRPositionManager::processCalculatedLocation(__KVRCalculatedLocation location) {
  const int type = static_cast<int>(location._type);
  if (type == 0 || type == 2 || type == 3) {
    // Type 0 is held to the indoor rule here, so a location of unknown type without level, site or
    // building stops at this point. The external path lets such a location through.
    if (!isValidIndoor(location)) {
      KVR_LOG_WARNING("Calculated invalid indoor location (%s), won't process further", location.toString().c_str());
      return;
    }
    const double offset = KVR::positionReal(*_configuration, Item::kHeadingOffset, KVR::kUnsetCoordinate);
    // A missing heading is filled from the sensor heading only when a heading offset is
    // configured. The result can still be unset if no sample has given a heading yet.
    if (location._heading == KVR::kUnsetCoordinate && offset != KVR::kUnsetCoordinate) location._heading = _heading;
  } else if (type == 1) {
    if (!isInRange(location._geoPoint)) {
      KVR_LOG_WARNING("Calculated invalid outdoor location (%s), won't process further", location.toString().c_str());
      return;
    }
    const long long outdoorBuilding =
        KVR::boundedIntegerItem(*_configuration->_positionManager, Item::kOutdoorBuildingInternalIdentifier,
                                KVR::kUnsetInteger, INT32_MIN, INT32_MAX);
    // A configured outdoor building replaces the location's level, site and building. With
    // building 12 and no level configured, the location gets level 0, building 12 and the site the
    // cache gives for 12. Without one the location keeps its own values.
    if (outdoorBuilding != KVR::kUnsetInteger) {
      location._levelIndex = static_cast<int>(KVR::boundedIntegerItem(
          *_configuration->_positionManager, Item::kOutdoorLevelIndex, 0, INT32_MIN, INT32_MAX));
      location._siteId = _siteBuildingLevelCache.getSiteIdForBuilding(static_cast<int>(outdoorBuilding));
      location._buildingId = static_cast<int>(outdoorBuilding);
    }
  }
  // Compared after the outdoor substitution, so that the configured outdoor level counts, and
  // before _lastProcessedLocation is overwritten, since the old level would be lost otherwise.
  if (location._levelIndex != _lastProcessedLocation._levelIndex) {
    KVR_LOG_VERBOSE("Level changed from %d to %d", _lastProcessedLocation._levelIndex, location._levelIndex);
    advertiseDetectedPositionLevelChange(location._buildingId, location._levelIndex);
  }
  {
    // The lock covers only the AR step. It is released before the location is stored and
    // advertised, so neither runs while holding it.
    std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
    location = feedLocationToAr(location);
  }
  // From here on the AR-corrected location is the reference: the next level comparison and the
  // level of the next GPS raw position are taken from it.
  _lastProcessedLocation = location;
  storeCurrentLocation(_lastProcessedLocation);
  // No further validity test is needed as in the external path, because invalid indoor and outdoor
  // locations have already returned above.
  storeLastValidLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
}

// Follows the weak links upwards from level to building to site. If the level is not in the cache,
// or a parent no longer exists, that object and those above it become null, and pointers the
// location brought along are overwritten.
void __KVRPositionManager::resolveLocationObjects(__KVRCalculatedLocation& location) {
  location._level = _siteBuildingLevelCache.getLevel(location._buildingId, location._levelIndex);
  location._building = location._level ? location._level->getBuilding().lock() : nullptr;
  location._site = location._building ? location._building->getSite().lock() : nullptr;
}

// The objects are resolved in a copy at the moment of storing, so readers get the location
// together with its level, building and site, and the caller's location is left unchanged.
void __KVRPositionManager::storeCurrentLocation(const __KVRCalculatedLocation& location) {
  __KVRCalculatedLocation copy = location;
  resolveLocationObjects(copy);
  _currentLocation.set(copy);
}

// Kept apart from the current location because the two can differ: an external location of unknown
// type that is not a valid indoor one replaces only the current location. stopTask resets both.
void __KVRPositionManager::storeLastValidLocation(const __KVRCalculatedLocation& location) {
  __KVRCalculatedLocation copy = location;
  resolveLocationObjects(copy);
  _lastValidLocation.set(copy);
}
