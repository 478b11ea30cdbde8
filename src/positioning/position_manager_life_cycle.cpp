// The position manager's life cycle: start and stop, the service state, and the app state that decides
// which sources are followed. start, stop and getServiceState wait for their task on the manager's
// queue; everything else runs on it.
#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"
#include "positioning/position_manager_unset.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

}  // namespace

// Guards the intake and engine callbacks, so that one arriving after stopTask cannot refill the
// state that stopTask has just reset.
bool __KVRPositionManager::ignoresCallWhileStopped() const {
  if (_isStarted) return false;
  KVR_LOG_VERBOSE("Call ignored, since PositionManager is not started");
  return true;
}

void __KVRPositionManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRPositionManager::stop() {
  // Code that already runs on the queue calls stopTask directly, as
  // feedExternalCalculatedLocationTask does, because waiting on its own queue could never finish.
  _queue->dispatchSync([this] { stopTask(); });
}

__KVRPositioningServiceState __KVRPositionManager::getServiceState() {
  __KVRPositioningServiceState state = __KVRPositioningServiceState(0);
  // Capturing the local by reference works because dispatchSync returns only after the task has
  // run.
  _queue->dispatchSync([this, &state] { state = _serviceState; });
  return state;
}

void __KVRPositionManager::startTask() {
  if (_isStarted) {
    KVR_LOG_WARNING("PositionManager already started, won't start again");
    return;
  }
  // shared_from_this needs the manager to be owned by a shared_ptr already, so start cannot be
  // called from its constructor.
  const auto self = shared_from_this();
  if (auto supplier = _locationDataSupplier.lock()) {
    // The initial state is taken over without advertising it. Later changes are compared with this
    // value in onLocationDataSupplierChangedServiceState.
    _serviceState = supplier->getState();
    supplier->addListener(self, _queue);
  }
  if (auto supplier = _sensorDataSupplier.lock()) supplier->addListener(self, _queue);
  _siteBuildingManager->addListener(self, _queue);
  _configurationManager->addListener(self, _queue);
  _obstacleManager->addListener(self, _queue);
  _appStateManager->addListener(self, _queue);
  _graphManager->addListener(self, _queue);
  // Read directly, so the flag is right without waiting for the first state change.
  // processRawPosition depends on it to choose between fusion and direct use.
  _isAppActive = _appStateManager->getAppState() == 2;
  // Configuration, obstacles and graph are brought up to date while _isStarted is still false, so
  // the guarded callbacks stay inactive until all three are in place.
  updateConfiguration();
  updateObstacles();
  updateGraph();
  _isStarted = true;
  resumeTimer();
  // Runs after _isStarted has changed, here and in stopTask alike, so the engines are updated for
  // the new state.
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
  // The unset location goes into the working copy and both published slots, so readers do not keep
  // seeing the position from before the stop.
  _lastProcessedLocation = makeUnsetLocation();
  storeCurrentLocation(_lastProcessedLocation);
  storeLastValidLocation(_lastProcessedLocation);
  _lastRawPosition = KVR::unsetRawPosition(now);
  _lastGpsLocation = KVR::unsetFix(now);
  _gpsCalculatedLocation = makeUnsetLocation();
  _heading = KVR::kUnsetCoordinate;
  // All four flags start out true, as nothing has been received yet. The first beacon or valid GPS
  // fix after a start therefore runs its silence check.
  _isInBeaconSilence = _isInGpsSilence = _isPositionFaded = _isPositionLost = true;
  _lastBeaconTime = _lastGpsTime = __KVRTime::TimePoint();
  _buildingEstimator->reset();
  _siteBuildingLevelCache.clear();
  updateEnginesState();
  _startTime = __KVRTime::TimePoint();
  KVR_LOG_VERBOSE("PositionManager stopped");
}

void __KVRPositionManager::onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) {
  // A repeated state is dropped, so listeners hear only real changes.
  if (state == _serviceState) return;
  _serviceState = state;
  advertisePositioningServiceStateChanged(state);
}

// The suppliers are followed only while started: a stopped manager neither scans nor samples.
void __KVRPositionManager::onAppStateManagerChangeState(int appState, int /*performanceMode*/) {
  // State 2 makes the app active and state 3 makes it inactive. Any other value leaves the flag
  // and the registrations as they are and only updates the engines.
  if (appState == 2) {
    if (_isAppActive) return;
    _isAppActive = true;
    if (_isStarted) {
      registerWithLocationDataSupplier();
      registerWithSensorDataSupplier();
    }
  } else if (appState == 3) {
    _isAppActive = false;
    if (_isStarted) {
      // With background positioning enabled the location supplier stays registered, and beacon
      // positions are then used without fusion. The sensor supplier is dropped in either case.
      if (!KVR::positionFlag(*_configuration, Item::kIsBackgroundPositioningEnabled, false)) {
        unregisterFromLocationDataSupplier();
      }
      unregisterFromSensorDataSupplier();
    }
  }
  updateEnginesState();
}

void __KVRPositionManager::registerWithLocationDataSupplier() {
  if (auto supplier = _locationDataSupplier.lock()) supplier->addListener(shared_from_this(), _queue);
}

void __KVRPositionManager::unregisterFromLocationDataSupplier() {
  if (auto supplier = _locationDataSupplier.lock()) supplier->removeListener(shared_from_this());
}

void __KVRPositionManager::registerWithSensorDataSupplier() {
  if (auto supplier = _sensorDataSupplier.lock()) supplier->addListener(shared_from_this(), _queue);
}

void __KVRPositionManager::unregisterFromSensorDataSupplier() {
  if (auto supplier = _sensorDataSupplier.lock()) supplier->removeListener(shared_from_this());
}

void __KVRPositionManager::resumeTimer() {
  // With manual ticks the timer stays paused. The pause check matches the one in stopTask, which
  // pauses only a running timer.
  if (!hasManualTicks() && _queue->isTimerPaused()) _queue->resumeTimer();
}
