// The core object's state machine: start, device registration, stop. Every state change runs on
// "KavlorQueue".
#include <chrono>
#include <string>
#include <thread>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/app_state_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "core/library_version.h"
#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "geofence/geofence_manager.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "network/device_description.h"
#include "network/network_coordinator.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
#include "services/analytics_manager.h"
#include "services/location_sharing_manager.h"
#include "services/maintenance_manager.h"

namespace {

// The one failure reason that means the device is offline.
const char kNoInternet[] = "No Internet";

bool isStarted(__KavlorState state) { return static_cast<int>(state) >= 1; }

}  // namespace

void __Kavlor::setState(__KavlorState state) {
  if (_state.load() == state) return;
  _state.exchange(state);
  KVR_LOG_INFO("Kavlor state: %s", KVR::kavlorStateName(state));
  _params._stateCallback(state);
}

void __Kavlor::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __Kavlor::startTask() {
  if (isStarted(_state.load())) {
    KVR_LOG_ERROR("Kavlor is already started, will do nothing");
    return;
  }
  const unsigned generation = ++_lifeCycleGeneration;
  setState(__KavlorState::Configuring);
  // A stop from the state callback has ended this start already.
  if (generation != _lifeCycleGeneration) return;
  if (_params._internalFilesPath.empty()) {
    KVR_LOG_ERROR("Missing internal files path, Kavlor will not start");
    setState(__KavlorState::Off);
    return;
  }
  if (_baseUrl.empty() || _clientInternalIdentifier.empty()) {
    KVR_LOG_ERROR("Base url and/or clientInternalIdentifier is not set, Kavlor will not start");
    setState(__KavlorState::Off);
    return;
  }
  logLibraryInformation();
  if (_networkCoordinator) _networkCoordinator->start();
  _queue->dispatchAsync([this, generation] { registrationTask(generation); });
}

void __Kavlor::registrationTask(unsigned generation) {
  // A stop task that ran after this task was posted has set the final state already; a stop still in
  // progress has its task behind this one, which does.
  if (generation != _lifeCycleGeneration || _isStopping.load()) return;
  setState(__KavlorState::Registering);
  if (generation != _lifeCycleGeneration) return;  // stopped from the state callback
  Registration registration = registerDevice();
  // The stop waiting behind this task finishes the job.
  if (_isStopping.load()) return;
  if (registration.succeeded) {
    if (_networkCoordinator) {
      _networkCoordinator->setDeviceIdentifier(registration.deviceIdentifier);
      _networkCoordinator->setJwtToken(registration.token);
    }
    startManagers();
    setState(__KavlorState::Running);
    return;
  }
  KVR_LOG_ERROR("Device registration failed, stopping (reason: %s)", registration.reason.c_str());
  __KavlorState finalState =
      registration.reason == kNoInternet ? __KavlorState::NoInternet : __KavlorState::FailedRegistration;
  if (_networkCoordinator) _networkCoordinator->stop();
  stopInternal(finalState);
}

// Each start is a synchronous task on that manager's queue, in this order: site and building, app
// state, beacon codec, point of interest, graph, obstacle, position, path, geofence, analytics,
// maintenance, location sharing, and last the data manager, whose start begins loading content.
void __Kavlor::startManagers() {
  _siteBuildingManager->start();
  noteWiring("start _siteBuildingManager");
  _appStateManager->start();
  noteWiring("start _appStateManager");
  _beaconCodecManager->start();
  noteWiring("start _beaconCodecManager");
  _poiManager->start();
  noteWiring("start _poiManager");
  _graphManager->start();
  noteWiring("start _graphManager");
  _obstacleManager->start();
  noteWiring("start _obstacleManager");
  _positionManager->start();
  noteWiring("start _positionManager");
  _geofenceManager->start();
  noteWiring("start _geofenceManager");
  _analyticsManager->start();
  noteWiring("start _analyticsManager");
  _maintenanceManager->start();
  noteWiring("start _maintenanceManager");
  _locationSharingManager->start();
  noteWiring("start _locationSharingManager");
  _dataManager->start();
  noteWiring("start _dataManager");
}

// The start order without the data manager, which is waited for instead.
void __Kavlor::stopManagers() {
  _siteBuildingManager->stop();
  noteWiring("stop _siteBuildingManager");
  _appStateManager->stop();
  noteWiring("stop _appStateManager");
  _beaconCodecManager->stop();
  noteWiring("stop _beaconCodecManager");
  _poiManager->stop();
  noteWiring("stop _poiManager");
  _graphManager->stop();
  noteWiring("stop _graphManager");
  _obstacleManager->stop();
  noteWiring("stop _obstacleManager");
  _positionManager->stop();
  noteWiring("stop _positionManager");
  _geofenceManager->stop();
  noteWiring("stop _geofenceManager");
  stopFlushingManagers();
  _locationSharingManager->stop();
  noteWiring("stop _locationSharingManager");
}

// A second stop of either does nothing.
void __Kavlor::stopFlushingManagers() {
  _analyticsManager->stop();
  noteWiring("stop _analyticsManager");
  _maintenanceManager->stop();
  noteWiring("stop _maintenanceManager");
}

void __Kavlor::stop() {
  _isStopping.exchange(true);
  // The managers whose stop flushes uploads stop first, while the coordinator still writes their
  // persistent packages, so that what they hold goes out at the next start.
  if (_state.load() == __KavlorState::Running) stopFlushingManagers();
  if (_networkCoordinator) _networkCoordinator->stop();
  if (!_queue->dispatchSync([this] { stopTask(__KavlorState::Off, true); })) _isStopping.exchange(false);
}

void __Kavlor::stopInternal(__KavlorState finalState) {
  _queue->dispatchSync([this, finalState] { stopTask(finalState, false); });
}

void __Kavlor::stopTask(__KavlorState finalState, bool endsStop) {
  ++_lifeCycleGeneration;  // a registration still queued belongs to a start that this stop ends
  __KavlorState state = _state.load();
  // A start that ran between the coordinator's stop and this task has started the coordinator again.
  if (endsStop && state == __KavlorState::Configuring && _networkCoordinator) _networkCoordinator->stop();
  if (state == __KavlorState::Registering || state == __KavlorState::Running) {
    stopManagers();
    waitForContentUpdates();
  }
  // Cleared before the final state is reported, so that a start from the state callback is not taken
  // for one that this stop is ending.
  if (endsStop) _isStopping.exchange(false);
  setState(finalState);
}

// The data manager is never stopped: its content updates in progress are awaited, without a time limit.
void __Kavlor::waitForContentUpdates() const {
  while (_dataManager->updatesInProgress() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  noteWiring("idle _dataManager");
}

void __Kavlor::logLibraryInformation() const {
  __KVRDeviceDescription device = KVR::deviceDescription();
  std::string banner;
  banner += "========== KAVLOR LIBRARY INFO ==========\n";
  banner += "Library Version : " + device._libraryVersion + "\n";
  banner += device._deviceOs + " Version : " + device._deviceOsVersion + "\n";
  banner += "Configured Endpoint : " + _baseUrl + "\n";
  banner += "User ID : " + bannerUserIdentifier() + "\n";
  banner += "Client : " + _clientInternalIdentifier + " (" + _params._storageIdentifier + ")\n";
  banner += "Kavlor Mode : " + KVR::environmentName(_params._environment) + "\n";
  banner += "=========================================";
  KVR_LOG_INFO("\n%s", banner.c_str());
}
