// The position manager's inputs: beacon sightings (the building vote and the measurements of the
// building in force), GPS fixes, motion, altitude and compass samples. On the manager's queue.
#include <cstdint>

#include "configuration/bounded_item.h"
#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/angle.h"
#include "foundation/log.h"
#include "positioning/beacon_intake.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"
#include "positioning/sensor_intake.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

constexpr double kOutdoorRefreshSeconds = 0.1;

}  // namespace

// A beacon passes two stages. Any valid beacon on a known level feeds the building vote, but only
// one from the building in force goes on to become a measurement for the coverage estimator and
// the raw position engine.
void __KVRPositionManager::onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beacon) {
  if (ignoresCallWhileStopped()) return;
  if (!KVR::isBeaconValidForPositioning(beacon)) {
    KVR_LOG_VERBOSE("Beacon is invalid for positioning, will ignore");
    return;
  }
  const int buildingId = beacon._location.getBuildingId();
  const int levelIndex = beacon._location.getLevelIndex();
  // A beacon on a level missing from the site content returns before the time stamp, so it neither
  // counts as a sign of beacon reception nor votes for a building.
  if (!_siteBuildingLevelCache.getLevel(buildingId, levelIndex)) {
    KVR_LOG_VERBOSE("Level %d does not exist in building %d, will ignore beacon reading", levelIndex, buildingId);
    return;
  }
  _lastBeaconTime = __KVRTime::now();
  if (_isInBeaconSilence) checkAndUpdateBeaconSilenceState();
  _buildingEstimator->feedBeaconData(beacon);
  // This has to come before the comparison below. If the current building is 5 and a beacon of
  // building 7 tips the vote, _currentBuildingId is already 7 when it is compared, and that same
  // beacon is measured. If the vote does not tip, the beacon has voted and is dropped here.
  checkForBuildingChange();
  if (buildingId != _currentBuildingId) return;
  // The power level defaults to 4, and the INT32 bounds match what the cast to int can hold.
  const int powerLevel = static_cast<int>(
      KVR::boundedIntegerItem(*_configuration->_positionManager, Item::kBeaconPowerLevel, 4, INT32_MIN, INT32_MAX));
  const __KVRInternalBeaconData measurement =
      KVR::makeBeaconMeasurement(beacon, _siteCenter, KVR::beaconDistance(beacon._rssi, powerLevel));
  _coverageEstimator->addMeasurement(measurement);
  _rawPositionEngine->feedBeaconData(measurement);
}

// Fixes are taken only while started: a stopped manager produces no locations.
void __KVRPositionManager::onLocationDataSupplierReceivedGpsLocation(const __KVRGpsLocation& fix) {
  if (ignoresCallWhileStopped()) return;
  KVR_LOG_VERBOSE("Received GPS location <lat=%f, lon=%f, accuracy=%f>", fix._latitude, fix._longitude, fix._accuracy);
  if (!KVR::isGpsFixValid(fix)) {
    KVR_LOG_INFO("Received GPS location is not valid, will ignore");
    return;
  }
  _lastGpsTime = __KVRTime::now();
  if (_isInGpsSilence) checkAndUpdateGpsSilenceState();
  _lastGpsLocation = fix;
  // The outdoor location is rebuilt for every valid fix, whatever the location type, so it is
  // ready when the type turns to Outdoor.
  _gpsCalculatedLocation = KVR::makeOutdoorLocation(fix, _heading);
  updateLocationType();
  // The type has just been updated, and it decides the route. In Transition the fix becomes a raw
  // position for the engines, outdoors it becomes a location directly, and with another type it is
  // only remembered.
  if (_locationType.current() == __KVRLocationType::Transition && KVR::isGeoPointValid(_siteCenter)) {
    const double extent = KVR::positionReal(*_configuration, Item::kInternalCoordinatesProjectionExtent, 20000.0);
    // A fix beyond the projection extent (20000 by default) is not projected around the site
    // centre. It is then neither processed nor shown to the debug listeners as a raw position.
    if (!KVR::isGpsFixNearSite(fix, _siteCenter, extent)) {
      KVR_LOG_INFO("Received GPS location is too far from the current site, won't feed into positioning engine");
      return;
    }
    // The level comes from the last processed location, so the raw position stays on the level the
    // manager last reported.
    const __KVRRawPosition raw = KVR::makeGpsRawPosition(fix, _siteCenter, _lastProcessedLocation._levelIndex);
    processRawPosition(raw);
    advertiseRawPosition(raw);
  } else if (_locationType.current() == __KVRLocationType::Outdoor) {
    KVR_LOG_VERBOSE("GPS location changed and location type is outdoor, processing GPS location directly");
    processCalculatedLocation(_gpsCalculatedLocation);
  }
}

void __KVRPositionManager::onSensorDataSupplierReceivedInertialData(const __KVRInertialData& sample) {
  if (ignoresCallWhileStopped()) return;
  const double period = KVR::positionReal(*_configuration, Item::kSensorSamplingPeriodInSeconds, 0.02);
  const KVR::SensorRate rate = KVR::checkSensorRate(sample.getTimestamp(), _lastInertialTime, period);
  // A dropped sample leaves _lastInertialTime alone, so the next one is timed against the last
  // accepted sample. With one accepted at 1.00 s and one dropped at 1.01 s, a sample at 1.02 s is
  // compared with 1.00 s.
  if (rate == KVR::SensorRate::Faster) {
    KVR_LOG_VERBOSE("Sensor rate is faster than expected, ignoring sensor data");
    return;
  }
  if (rate == KVR::SensorRate::Slower) {
    KVR_LOG_VERBOSE("Sensor rate is slower than expected, positioning might not work properly");
  }
  _lastInertialTime = sample.getTimestamp();
  if (KVR::hasCriticalSensors(sample)) {
    _fusionEngine->feedSensorData(sample);
  } else if (KVR::positionFlag(*_configuration, Item::kIsFusionEnabled, true)) {
    // The flag test above keeps the warning and the configuration update from repeating with every
    // sample once the flag reads false. The sample still goes on to update the heading.
    KVR_LOG_WARNING("Critical sensors are missing, fusion will be disabled");
    _configurationManager->updateRuntimeConfiguration(KVR::makeFusionDisabledConfiguration());
  }
  const double offset = KVR::positionReal(*_configuration, Item::kHeadingOffset, KVR::kUnsetCoordinate);
  _heading = KVR::headingAfterSample(sample, _compassHeading, _heading, offset, *_attitudeEstimator);
  const __KVRTime::TimePoint now = __KVRTime::now();
  // Between fixes the last one is reused with the current heading, so an outdoor location can
  // follow a turn of the device without waiting for GPS. The age is taken from the outdoor
  // location's own time stamp.
  if (_locationType.current() == __KVRLocationType::Outdoor && KVR::isGpsFixValid(_lastGpsLocation) &&
      __KVRTime::seconds(now - _gpsCalculatedLocation._timestamp) >= kOutdoorRefreshSeconds) {
    _gpsCalculatedLocation = KVR::makeOutdoorLocation(_lastGpsLocation, _heading);
    processCalculatedLocation(_gpsCalculatedLocation);
  }
}

void __KVRPositionManager::onSensorDataSupplierReceivedBarometerData(const __KVRBarometerData& sample) {
  if (ignoresCallWhileStopped()) return;
  _fusionEngine->feedBarometerData(sample);
  _rawPositionEngine->onAltitudeChanged(sample);
}

void __KVRPositionManager::onSensorDataSupplierReceivedCompassOrientation(double orientation) {
  if (ignoresCallWhileStopped()) return;
  // Only stored here; it reaches _heading with the next accepted inertial sample.
  _compassHeading = KVR::wrapAngle(orientation);
}
