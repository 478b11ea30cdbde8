#include "core/kavlor.h"

#include <mutex>
#include <utility>

#include "configuration/configuration_manager.h"
#include "configuration/configuration_storage.h"
#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/app_state_manager.h"
#include "core/library_version.h"
#include "core/network_settings_relay.h"
#include "core/services_sources.h"
#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "geofence/geofence_manager.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "network/network_coordinator.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "network/user_session_storage.h"
#include "poi/last_valid_location_source.h"
#include "poi/poi_manager.h"
#include "services/analytics_manager.h"
#include "services/location_sharing_manager.h"
#include "services/maintenance_manager.h"
#include "storage/data_storage.h"

namespace {

std::mutex& wiringObserverMutex() {
  static std::mutex mutex;
  return mutex;
}

__Kavlor::WiringObserver& wiringObserver() {
  static __Kavlor::WiringObserver observer;
  return observer;
}

}  // namespace

void __Kavlor::setWiringObserver(WiringObserver observer) {
  std::lock_guard<std::mutex> lock(wiringObserverMutex());
  wiringObserver() = std::move(observer);
}

void __Kavlor::noteWiring(const std::string& step) {
  std::lock_guard<std::mutex> lock(wiringObserverMutex());
  if (wiringObserver()) wiringObserver()(step);
}

__Kavlor::__Kavlor(const std::string& libraryVersion, const NetworkCoordinatorFactory& networkCoordinatorFactory) {
  createComponents(libraryVersion, networkCoordinatorFactory);
}

// Every component is made with std::make_shared, in this order, each step finishing before the next.
// A component that takes another component that does not exist yet gets an empty reference. The
// components of content management, beacon and sensor input, the site graph, positioning, path
// finding, points of interest, geofencing, analytics and augmented reality take their places in this
// order as they join the build.
void __Kavlor::createComponents(const std::string& libraryVersion, const NetworkCoordinatorFactory& factory) {
  _queue = std::make_shared<__KVRSerialDispatchQueue>("KavlorQueue");
  noteWiring("_queue");
  KVR::setLibraryVersion(libraryVersion);
  noteWiring("libraryVersion");
  _networkCoordinator = factory();
  noteWiring("_networkCoordinator");
  _dataStorage = std::make_shared<__KVRDataStorage>();
  noteWiring("_dataStorage");
  // The data manager, made just before it once it joins the build, is handed over weakly here.
  _siteBuildingManager =
      std::make_shared<__KVRSiteBuildingManager>(_dataStorage, std::weak_ptr<__KVRDataManagerAdvertiser>());
  noteWiring("_siteBuildingManager");
  _configurationManager = std::make_shared<__KVRConfigurationManager>(
      std::make_shared<__KVRConfigurationStorage>(_dataStorage), _siteBuildingManager, "");
  noteWiring("_configurationManager");
  connectNetworkCoordinator();
  _appStateManager = std::make_shared<__KVRAppStateManager>(_configurationManager);
  noteWiring("_appStateManager");
  createInputComponents();
  createUserManager();
  _graphManager = std::make_shared<__KVRGraphManager>(_dataStorage, _dataManager);
  noteWiring("_graphManager");
  _obstacleManager = std::make_shared<__KVRObstacleManager>(_dataStorage, _dataManager);
  noteWiring("_obstacleManager");
  createGeofenceManager();
  createPoiManager();
  createServiceManagers();
}

// No position or path manager is part of the build yet: the point-of-interest manager gets empty
// references for them and orders by building.
void __Kavlor::createPoiManager() {
  _poiManager = std::make_shared<__KVRPoiManager>(_dataStorage, _dataManager, _userManager,
                                                  _configurationManager, _siteBuildingManager,
                                                  std::weak_ptr<__KVRLastValidLocationSource>(), nullptr);
  noteWiring("_poiManager");
}

// Content, positions and the platform's location input reach geofencing as they join the build.
void __Kavlor::createGeofenceManager() {
  _geofenceManager = std::make_shared<__KVRGeofenceManager>(
      _dataStorage, std::weak_ptr<__KVRGeofenceContentSource>(), _configurationManager,
      std::weak_ptr<__KVRGeofencePositionSource>(), _appStateManager, _siteBuildingManager,
      std::weak_ptr<__KVRGeofenceLocationSupplier>());
  noteWiring("_geofenceManager");
}

// Beacon and sensor input. The data manager's global content load reaches the codec manager through
// the data manager once it joins the build; until then there is none to ask.
void __Kavlor::createInputComponents() {
  _beaconCodecManager = std::make_shared<__KVRBeaconCodecManager>(
      _dataStorage, std::weak_ptr<__KVRDataManagerAdvertiser>(), __KVRBeaconCodecManager::GlobalDataLoad());
  noteWiring("_beaconCodecManager");
  _locationDataSupplier =
      std::make_shared<__KVRLocationDataSupplier>(_configurationManager, _siteBuildingManager, _beaconCodecManager);
  noteWiring("_locationDataSupplier");
  _sensorDataSupplier = std::make_shared<__KVRSensorDataSupplier>();
  noteWiring("_sensorDataSupplier");
}

// The uploads go through the user manager's request builder until the data manager owns it.
void __Kavlor::createServiceManagers() {
  auto appState = std::make_shared<__KVRAppStateRelay>(_appStateManager);
  _analyticsManager = std::make_shared<__KVRAnalyticsManager>(
      _userManager, _dataStorage, _configurationManager, std::make_shared<__KVRCoreAnalyticsSources>(appState));
  noteWiring("_analyticsManager");
  _locationSharingManager =
      std::make_shared<__KVRLocationSharingManager>(_userManager->getRequests(), _configurationManager, appState);
  noteWiring("_locationSharingManager");
  _maintenanceManager = std::make_shared<__KVRMaintenanceManager>(_userManager->getRequests(), _configurationManager,
                                                                  std::make_shared<__KVRCoreMaintenanceSources>());
  noteWiring("_maintenanceManager");
}

// The registration's requests are built over the coordinator; the builder belongs to the data manager
// once content management is part of the build, and the user manager then reaches it through that.
void __Kavlor::createUserManager() {
  _userManager = std::make_shared<__KVRUserManager>(std::make_shared<__KVRNonVersionedRequests>(_networkCoordinator),
                                                    std::make_shared<__KVRUserSessionStorage>(_dataStorage));
  noteWiring("_userManager");
  if (_networkCoordinator) _networkCoordinator->setUserManager(_userManager);
  noteWiring("setUserManager");
}

// The coordinator follows the configuration's tunables from now on, starting with the current ones.
void __Kavlor::connectNetworkCoordinator() {
  _networkSettingsRelay = std::make_shared<__KVRNetworkSettingsRelay>(_networkCoordinator, _configurationManager);
  _configurationManager->addListener(_networkSettingsRelay, nullptr);
  _networkSettingsRelay->onConfigurationManagerChangedGlobalConfiguration();
  noteWiring("setConfigurationManager");
}

__Kavlor::~__Kavlor() {
  stop();
  stopQueues();
  noteWiring("released");
}

// Each manager's queue, in this order; the network coordinator's queues after the managers that post
// requests to it, "KavlorQueue" last.
void __Kavlor::stopQueues() {
  _siteBuildingManager->stopQueue();
  noteWiring("stopQueue _siteBuildingManager");
  _appStateManager->stopQueue();
  noteWiring("stopQueue _appStateManager");
  _beaconCodecManager->stopQueue();
  noteWiring("stopQueue _beaconCodecManager");
  _poiManager->stopQueue();
  noteWiring("stopQueue _poiManager");
  _graphManager->stopQueue();
  noteWiring("stopQueue _graphManager");
  _obstacleManager->stopQueue();
  noteWiring("stopQueue _obstacleManager");
  _analyticsManager->stopQueue();
  noteWiring("stopQueue _analyticsManager");
  _maintenanceManager->stopQueue();
  noteWiring("stopQueue _maintenanceManager");
  _locationSharingManager->stopQueue();
  noteWiring("stopQueue _locationSharingManager");
  _userManager->stopQueue();
  noteWiring("stopQueue _userManager");
  _geofenceManager->stopQueue();
  noteWiring("stopQueue _geofenceManager");
  _configurationManager->stopQueue();
  noteWiring("stopQueue _configurationManager");
  if (_networkCoordinator) _networkCoordinator->stopQueues();
  noteWiring("stopQueues _networkCoordinator");
  _queue->stop();
  noteWiring("stop _queue");
}
