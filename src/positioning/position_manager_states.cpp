// Positioning states: beacon and GPS silence, fading and lost, and the indoor and outdoor decision of
// the location type. The manager's timer tick runs them; on the manager's queue.
#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"
#include "positioning/position_manager_unset.h"
#include "positioning/sensor_intake.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

double secondsSince(__KVRTime::TimePoint time, __KVRTime::TimePoint now) { return __KVRTime::seconds(now - time); }

using __KVRTime::isSet;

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
  _lastRawPosition = KVR::unsetRawPosition(now);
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
  _lastGpsLocation = KVR::unsetFix(now);
  _gpsCalculatedLocation = makeUnsetLocation();
  KVR_LOG_VERBOSE("Entered GPS silence");
  if (_lastRawPosition.isValid()) return;
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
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

bool __KVRPositionManager::isBeaconCoverageHigh(__KVRTime::TimePoint now) {
  const double threshold = KVR::positionReal(*_configuration, Item::kHighBeaconCoverageThreshold, 0.9);
  return _coverageEstimator->isAtLeast(threshold, now);
}

__KVRLocationState __KVRPositionManager::currentLocationState() const {
  if (_locationType == 1 || _locationType == 2) return __KVRLocationState::Active;
  if (_isPositionLost) return __KVRLocationState::Lost;
  return _isPositionFaded ? __KVRLocationState::Faded : __KVRLocationState::Active;
}
