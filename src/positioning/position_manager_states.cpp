// Positioning states and the life cycle: beacon and GPS silence, fading and lost, the building in
// force, the indoor and outdoor decision, start, stop, the service state and external locations. On
// the manager's queue.
#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "positioning/level_across_buildings.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"
#include "positioning/sensor_intake.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

double secondsSince(__KVRTime::TimePoint time, __KVRTime::TimePoint now) {
  return static_cast<double>((now - time).count()) / 1000000.0;
}

bool isSet(__KVRTime::TimePoint time) { return time.time_since_epoch().count() != 0; }

__KVRRawPosition unsetRawPosition(__KVRTime::TimePoint now) {
  __KVRRawPosition position;
  position._timestamp = now;
  return position;
}

__KVRGpsLocation unsetFix(__KVRTime::TimePoint now) {
  return __KVRGpsLocation(now, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
}

bool isValidIndoor(const __KVRCalculatedLocation& location) {
  return KVR::isGeoPointValid(location._geoPoint) && location._levelIndex != KVR::kUnsetInteger &&
         location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger;
}

}  // namespace

void __KVRPositionManager::onTimerTick() {
  checkAndUpdateBeaconSilenceState();
  checkAndUpdateGpsSilenceState();
  checkForBuildingChange();
  updateLocationType();
}

void __KVRPositionManager::checkAndUpdateBeaconSilenceState() {
  if (!isSet(_lastBeaconTime)) return;
  const double elapsed = secondsSince(_lastBeaconTime, __KVRTime::now());
  const double silence = KVR::positionReal(*_configuration, Item::kBeaconSilenceTimeInSeconds, 60.0);
  if (_isInBeaconSilence) {
    if (silence > elapsed) {
      _isInBeaconSilence = false;
      updateEnginesState();
      KVR_LOG_VERBOSE("Exited beacon silence");
    }
  } else if (elapsed >= silence) {
    enterBeaconSilence();
  }
  updateFadingAndLost(elapsed);
}

void __KVRPositionManager::enterBeaconSilence() {
  const __KVRTime::TimePoint now = __KVRTime::now();
  _isInBeaconSilence = true;
  _lastRawPosition = unsetRawPosition(now);
  updateEnginesState();
  KVR_LOG_VERBOSE("Entered beacon silence");
  if (KVR::isGpsFixValid(_lastGpsLocation)) {
    _gpsCalculatedLocation = KVR::makeOutdoorLocation(_lastGpsLocation, _heading);
    processCalculatedLocation(_gpsCalculatedLocation);
    return;
  }
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
}

void __KVRPositionManager::updateFadingAndLost(double elapsed) {
  const double fading = KVR::positionReal(*_configuration, Item::kThresholdForFadingPositionInSeconds, 5.0);
  const double losing = KVR::positionReal(*_configuration, Item::kThresholdForLosingPositionInSeconds, 30.0);
  if (fading > elapsed) {
    _isPositionFaded = false;
    _isPositionLost = false;
    return;
  }
  if (!_isPositionFaded && elapsed > fading) {
    _isPositionFaded = true;
    advertisePositionIsFading();
    KVR_LOG_VERBOSE("Position is faded");
  }
  if (!_isPositionLost && elapsed > losing) {
    _isPositionLost = true;
    advertisePositionIsLost();
    KVR_LOG_VERBOSE("Position is lost");
  }
}

void __KVRPositionManager::checkAndUpdateGpsSilenceState() {
  if (!isSet(_lastGpsTime)) return;
  const __KVRTime::TimePoint now = __KVRTime::now();
  const double elapsed = secondsSince(_lastGpsTime, now);
  const double silence = KVR::positionReal(*_configuration, Item::kGpsSilenceTimeInSeconds, 120.0);
  if (_isInGpsSilence) {
    if (silence > elapsed) {
      _isInGpsSilence = false;
      KVR_LOG_VERBOSE("Exited GPS silence");
    }
    return;
  }
  if (elapsed < silence) return;
  _isInGpsSilence = true;
  _lastGpsLocation = unsetFix(now);
  _gpsCalculatedLocation = makeUnsetLocation();
  KVR_LOG_VERBOSE("Entered GPS silence");
  if (_lastRawPosition.isValid()) return;
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
}

void __KVRPositionManager::checkForBuildingChange() {
  _buildingEstimator->checkExitTimeout();
  const int buildingId = _buildingEstimator->getCurrentBuildingId();
  if (buildingId == _currentBuildingId) return;
  if (buildingId == KVR::kUnsetInteger) {
    _currentBuildingId = KVR::kUnsetInteger;
    _currentSiteId = KVR::kUnsetInteger;
    _siteCenter = __KVRGeoPoint(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
    // No building means no positioning: the engines stop rather than tick on without input.
    updateEnginesState();
    return;
  }
  const int previousBuilding = _currentBuildingId;
  const int previousSite = _currentSiteId;
  _currentBuildingId = buildingId;
  _currentSiteId = _siteBuildingLevelCache.getSiteIdForBuilding(buildingId);
  _siteCenter = _siteBuildingLevelCache.getSiteCenter(_currentSiteId);
  if (!KVR::isGeoPointValid(_siteCenter)) {
    KVR_LOG_ERROR("Center point for site %d is not valid, positioning won't work correctly", _currentSiteId);
  }
  updateConfiguration();
  updateObstacles();
  updateGraph();
  const int level = levelCarriedInto(previousBuilding, previousSite);
  if (level == KVR::kUnsetInteger) {
    _rawPositionEngine->reset();
  } else {
    KVR_LOG_INFO("Entering building %d on level %d from level %d of building %d", buildingId, level,
                 _lastProcessedLocation._levelIndex, previousBuilding);
    _rawPositionEngine->resetCarryingLevel(level);
  }
  _fusionEngine->reset();
  updateEnginesState();
}

int __KVRPositionManager::levelCarriedInto(int previousBuilding, int previousSite) const {
  if (previousBuilding == KVR::kUnsetInteger || previousSite != _currentSiteId ||
      _lastProcessedLocation._buildingId != previousBuilding ||
      _lastProcessedLocation._levelIndex == KVR::kUnsetInteger) {
    return KVR::kUnsetInteger;
  }
  bool found = false;
  const std::shared_ptr<__KVRInternalSiteGraph> graph = currentInternalGraph(found);
  if (!graph) return KVR::kUnsetInteger;
  const __KVRPoint near = __KVRConversionHelper::toInternalCoordinates(_lastProcessedLocation._geoPoint, _siteCenter);
  return KVR::levelEnteredAcross(*graph, previousBuilding, _lastProcessedLocation._levelIndex, _currentBuildingId,
                                 near);
}

void __KVRPositionManager::updateLocationType() {
  const __KVRTime::TimePoint now = __KVRTime::now();
  const double warmup = KVR::positionReal(*_configuration, Item::kIndoorOutdoorWarmupDuration, 5.0);
  if (warmup > secondsSince(_startTime, now)) return;
  const bool s = _isInBeaconSilence;
  const bool b = !s && _currentBuildingId != KVR::kUnsetInteger && _lastRawPosition.isValid();
  const bool g = !_isInGpsSilence && KVR::isGpsFixValid(_lastGpsLocation);
  // The coverage is evaluated only where a row needs it: it ages and drops measurements.
  auto c = [this, now] { return isBeaconCoverageHigh(now); };
  // Indoors from outside needs the coverage to have held (beacon_coverage_estimator.h).
  auto entered = [this, now] { return _coverageEstimator->hasStayedHigh(now); };
  const int previous = _locationType;
  switch (_locationType) {
    case 0:
      if (s) {
        if (g) _locationType = 1;
      } else if (c()) {
        if (b && entered()) _locationType = 3;
      } else if (g) {
        _locationType = 1;
      } else if (b) {
        _locationType = 3;
      }
      break;
    case 1:
      if (c()) {
        if (b && entered()) _locationType = 3;
      } else if (!g) {
        _locationType = 0;
      }
      break;
    case 2:
      if (s) {
        _locationType = g ? 1 : 0;
      } else if (c() && b) {
        _locationType = 3;
      }
      break;
    case 3:
      if (s) {
        _locationType = g ? 1 : 0;
      } else if (g && !c()) {
        _locationType = 2;
      }
      break;
    default: break;
  }
  // What fusion learnt before the door (from faint beacons, walls only, another building's frame) would
  // start the indoor estimate off wrong; it begins again from the raw positions inside.
  if (_locationType == 3 && (previous == 0 || previous == 1)) {
    _fusionEngine->restartFilter(previous == 1 ? "entered indoors from outdoors" : "entered indoors");
  }
}

void __KVRPositionManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRPositionManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

__KVRPositioningServiceState __KVRPositionManager::getServiceState() {
  __KVRPositioningServiceState state = __KVRPositioningServiceState(0);
  _queue->dispatchSync([this, &state] { state = _serviceState; });
  return state;
}

void __KVRPositionManager::feedExternalCalculatedLocation(const __KVRCalculatedLocation& location) {
  _queue->dispatchAsync([this, location] { feedExternalCalculatedLocationTask(location); });
}

void __KVRPositionManager::startTask() {
  if (_isStarted) {
    KVR_LOG_WARNING("PositionManager already started, won't start again");
    return;
  }
  const auto self = shared_from_this();
  if (auto supplier = _locationDataSupplier.lock()) {
    _serviceState = supplier->getState();
    supplier->addListener(self, _queue);
  }
  if (auto supplier = _sensorDataSupplier.lock()) supplier->addListener(self, _queue);
  _siteBuildingManager->addListener(self, _queue);
  _configurationManager->addListener(self, _queue);
  _obstacleManager->addListener(self, _queue);
  _appStateManager->addListener(self, _queue);
  _graphManager->addListener(self, _queue);
  _isAppActive = _appStateManager->getAppState() == 2;
  updateConfiguration();
  updateObstacles();
  updateGraph();
  _isStarted = true;
  resumeTimer();
  updateEnginesState();
  _startTime = __KVRTime::now();
  KVR_LOG_VERBOSE("PositionManager initialized");
}

void __KVRPositionManager::stopTask() {
  if (!_isStarted) return;
  const auto self = shared_from_this();
  if (auto supplier = _locationDataSupplier.lock()) supplier->removeListener(self);
  if (auto supplier = _sensorDataSupplier.lock()) supplier->removeListener(self);
  _siteBuildingManager->removeListener(self);
  _configurationManager->removeListener(self);
  _obstacleManager->removeListener(self);
  _appStateManager->removeListener(self);
  _graphManager->removeListener(self);
  _isStarted = false;
  if (!_queue->isTimerPaused()) _queue->pauseTimer();
  const __KVRTime::TimePoint now = __KVRTime::now();
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  storeLastValidLocation(_lastProcessedLocation);
  _lastRawPosition = unsetRawPosition(now);
  _lastGpsLocation = unsetFix(now);
  _gpsCalculatedLocation = makeUnsetLocation();
  _heading = KVR::kUnsetCoordinate;
  _isInBeaconSilence = _isInGpsSilence = _isPositionFaded = _isPositionLost = true;
  _lastBeaconTime = _lastGpsTime = __KVRTime::TimePoint();
  _buildingEstimator->reset();
  _siteBuildingLevelCache.clear();
  updateEnginesState();
  _startTime = __KVRTime::TimePoint();
  KVR_LOG_VERBOSE("PositionManager stopped");
}

// An Unknown-type location is advertised as it comes, but kept as the last valid location only when it
// is a valid indoor location: the proximity order and geofencing read that one.
void __KVRPositionManager::feedExternalCalculatedLocationTask(const __KVRCalculatedLocation& location) {
  if (_isStarted) stopTask();
  const int type = static_cast<int>(location._type);
  if ((type == 2 || type == 3) && !isValidIndoor(location)) {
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
  storeCurrentLocation(location);
  if (type == 1 || type == 2 || type == 3 || isValidIndoor(location)) storeLastValidLocation(location);
  advertiseCurrentCalculatedLocation();
}
