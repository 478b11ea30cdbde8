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

// Negative when time lies after now; the silence checks below then take the signal as recent.
double secondsSince(__KVRTime::TimePoint time, __KVRTime::TimePoint now) { return __KVRTime::seconds(now - time); }

using __KVRTime::isSet;

}  // namespace

// The silence checks come first because updateLocationType() reads their flags, the raw position
// and the fix, and so decides on this tick's state. Beacon silence goes before GPS silence: when
// both run out in one tick, the first still falls back on the old fix, and the second then finds
// the raw position gone and replaces the result with the unset location.
void __KVRPositionManager::onTimerTick() {
  checkAndUpdateBeaconSilenceState();
  checkAndUpdateGpsSilenceState();
  checkForBuildingChange();
  updateLocationType();
}

// Until a first beacon time is set there is nothing to count from, so neither silence nor fading
// starts. With the default of 60 s, 60.0 s elapsed enters silence and 59.9 s leaves it.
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

// The raw position is dropped before anything is published, so the GPS check and the location type
// conditions no longer count on it.
void __KVRPositionManager::enterBeaconSilence() {
  const __KVRTime::TimePoint now = __KVRTime::now();
  _isInBeaconSilence = true;
  _lastRawPosition = KVR::unsetRawPosition(now);
  updateEnginesState();
  KVR_LOG_VERBOSE("Entered beacon silence");
  // A valid fix takes over at once as an outdoor location; the unset location below is for the
  // case where neither source is left.
  if (KVR::isGpsFixValid(_lastGpsLocation)) {
    _gpsCalculatedLocation = KVR::makeOutdoorLocation(_lastGpsLocation, _heading);
    processCalculatedLocation(_gpsCalculatedLocation);
    return;
  }
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
}

// With the defaults a position fades after 5 s and is lost after 30 s, both before the 60 s of
// beacon silence. The flags latch, so each report goes out once until beacons return. A first look
// at 31 s reports fading and then loss in the same call.
void __KVRPositionManager::updateFadingAndLost(double elapsed) {
  const double fading = KVR::positionReal(*_configuration, Item::kThresholdForFadingPositionInSeconds, 5.0);
  const double losing = KVR::positionReal(*_configuration, Item::kThresholdForLosingPositionInSeconds, 30.0);
  // Recovery clears both flags without a report of its own. At exactly the fading threshold
  // neither this branch nor the fading one applies, and the flags stay as they are.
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
  // The unset accuracy makes isGpsFixValid() fail, so the old fix can no longer serve as a
  // fallback or as a location type condition.
  _lastGpsLocation = KVR::unsetFix(now);
  _gpsCalculatedLocation = makeUnsetLocation();
  KVR_LOG_VERBOSE("Entered GPS silence");
  // A valid raw position means the beacons still carry the published location, which must then
  // survive the loss of GPS.
  if (_lastRawPosition.isValid()) return;
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  advertiseCurrentCalculatedLocation();
}

void __KVRPositionManager::updateLocationType() {
  const __KVRTime::TimePoint now = __KVRTime::now();
  const double warmup = KVR::positionReal(*_configuration, Item::kIndoorOutdoorWarmupDuration, 5.0);
  if (warmup > secondsSince(_startTime, now)) return;
  // Taken before decide(), so that the entry into a building can be told from staying indoors.
  const __KVRLocationType previous = _locationType.current();
  const __KVRLocationType type = _locationType.decide([this, now](__KVRLocationTypeMachine::Condition condition) {
    return holdsLocationTypeCondition(condition, now);
  });
  // What fusion learnt before the door (from faint beacons, walls only, another building's frame) would
  // start the indoor estimate off wrong; it begins again from the raw positions inside.
  if (type == __KVRLocationType::Indoor &&
      (previous == __KVRLocationType::Unknown || previous == __KVRLocationType::Outdoor)) {
    // Neither a tick that stays Indoor nor a step from Transition to Indoor comes here, so the
    // filter keeps what it has learnt in both cases.
    _fusionEngine->restartFilter(previous == __KVRLocationType::Outdoor ? "entered indoors from outdoors"
                                                                        : "entered indoors");
  }
}

// Answers the state machine's questions from the manager's fields; the one now passed in makes the
// coverage conditions of a decision refer to the same moment.
bool __KVRPositionManager::holdsLocationTypeCondition(__KVRLocationTypeMachine::Condition condition,
                                                      __KVRTime::TimePoint now) {
  switch (condition) {
    case __KVRLocationTypeMachine::Condition::BeaconSilence: return _isInBeaconSilence;
    case __KVRLocationTypeMachine::Condition::BuildingAndRawPosition:
      return !_isInBeaconSilence && _currentBuildingId != KVR::kUnsetInteger && _lastRawPosition.isValid();
    case __KVRLocationTypeMachine::Condition::GpsFixValid:
      return !_isInGpsSilence && KVR::isGpsFixValid(_lastGpsLocation);
    case __KVRLocationTypeMachine::Condition::CoverageHigh: return isBeaconCoverageHigh(now);
    // Indoors from outside needs the coverage to have held (beacon_coverage_estimator.h).
    case __KVRLocationTypeMachine::Condition::CoverageHeld: return _coverageEstimator->hasStayedHigh(now);
  }
  return false;
}

bool __KVRPositionManager::isBeaconCoverageHigh(__KVRTime::TimePoint now) {
  const double threshold = KVR::positionReal(*_configuration, Item::kHighBeaconCoverageThreshold, 0.9);
  return _coverageEstimator->isAtLeast(threshold, now);
}

// Fading and loss measure the silence of beacons, so they say nothing about an outdoor or
// transitional location. Loss is tested first because the faded flag is normally still set by
// then: after 40 s with the defaults both are true and the state is Lost.
__KVRLocationState __KVRPositionManager::currentLocationState() const {
  const __KVRLocationType type = _locationType.current();
  if (type == __KVRLocationType::Outdoor || type == __KVRLocationType::Transition) return __KVRLocationState::Active;
  if (_isPositionLost) return __KVRLocationState::Lost;
  return _isPositionFaded ? __KVRLocationState::Faded : __KVRLocationState::Active;
}
