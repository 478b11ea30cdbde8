// The core object's creation and wiring: every component made and connected in one fixed order, on the
// constructing thread, with each step reported to the wiring observer.
#include "core/kavlor.h"

#include <memory>
#include <mutex>
#include <utility>

#include "ar/ar_controller.h"
#include "ar/ar_coordinator.h"
#include "configuration/configuration_manager.h"
#include "configuration/configuration_storage.h"
#include "content/beacon_storage.h"
#include "content/data_manager.h"
#include "content/feature_availability_coordinator.h"
#include "content/feature_type_coordinator.h"
#include "content/site_building_manager.h"
#include "core/app_state_manager.h"
#include "core/geofence_content_link.h"
#include "core/geofence_input_link.h"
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
#include "pathfinding/localization.h"
#include "pathfinding/path_manager.h"
#include "poi/last_valid_location_source.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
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
  createDataManager();
  _siteBuildingManager = std::make_shared<__KVRSiteBuildingManager>(_dataStorage, _dataManager,
                                                                    std::make_shared<__KVRBeaconStorage>(_dataStorage));
  noteWiring("_siteBuildingManager");
  _dataManager->setSiteBuildingManager(_siteBuildingManager);
  _configurationManager = std::make_shared<__KVRConfigurationManager>(
      std::make_shared<__KVRConfigurationStorage>(_dataStorage), _siteBuildingManager, "");
  noteWiring("_configurationManager");
  _dataManager->setConfigurationManager(_configurationManager);
  _configurationManager->setDataManager(_dataManager);
  createContentCoordinators();
  connectNetworkCoordinator();
  _appStateManager = std::make_shared<__KVRAppStateManager>(_configurationManager);
  noteWiring("_appStateManager");
  createInputComponents();
  createUserManager();
  _graphManager = std::make_shared<__KVRGraphManager>(_dataStorage, _dataManager);
  noteWiring("_graphManager");
  _obstacleManager = std::make_shared<__KVRObstacleManager>(_dataStorage, _dataManager);
  noteWiring("_obstacleManager");
  createPositionManager();
  _pathManager = std::make_shared<__KVRPathManager>(_configurationManager, _siteBuildingManager, _graphManager,
                                                    _obstacleManager, _positionManager);
  noteWiring("_pathManager");
  createGeofenceManager();
  createPoiManager();
  createServiceManagers();
  createARController();
}

// The app state reaches the position manager through a relay of the app-state manager, which lives
// above positioning; the suppliers are held weakly.
void __Kavlor::createPositionManager() {
  _positionManager = std::make_shared<__KVRPositionManager>(
      _locationDataSupplier, _sensorDataSupplier, _siteBuildingManager, _configurationManager,
      std::make_shared<__KVRAppStateRelay>(_appStateManager), _obstacleManager, _graphManager);
  noteWiring("_positionManager");
  _positionRelay = std::make_shared<__KVRPositionRelay>(_positionManager);
}

// The proximity order of points of interest asks the path manager for distances.
void __Kavlor::createPoiManager() {
  _poiManager = std::make_shared<__KVRPoiManager>(_dataStorage, _dataManager, _userManager, _configurationManager,
                                                  _siteBuildingManager, _positionRelay,
                                                  std::make_shared<__KVRPathDistanceRelay>(_pathManager));
  noteWiring("_poiManager");
}

// Geofencing reaches the data manager and the location data supplier through links of its own shape:
// platform geofence events in, the circles for the platform to watch out. It follows no app state, so
// it is handed none.
void __Kavlor::createGeofenceManager() {
  _geofenceContentLink = std::make_shared<__KVRGeofenceContentLink>(_dataManager);
  _geofenceInputLink = std::make_shared<__KVRGeofenceInputLink>(_locationDataSupplier);
  _geofenceManager = std::make_shared<__KVRGeofenceManager>(_dataStorage, _geofenceContentLink, _configurationManager,
                                                            _positionRelay, std::weak_ptr<__KVRAppStateSource>(),
                                                            _siteBuildingManager, _geofenceInputLink);
  noteWiring("_geofenceManager");
}

// Beacon and sensor input. The codec manager listens to the data manager and asks it for the client's
// content when its codecs are read.
void __Kavlor::createInputComponents() {
  const std::weak_ptr<__KVRDataManager> dataManager = _dataManager;
  _beaconCodecManager = std::make_shared<__KVRBeaconCodecManager>(_dataStorage, _dataManager, [dataManager] {
    if (auto manager = dataManager.lock()) manager->loadGlobalData();
  });
  noteWiring("_beaconCodecManager");
  _locationDataSupplier =
      std::make_shared<__KVRLocationDataSupplier>(_configurationManager, _siteBuildingManager, _beaconCodecManager);
  noteWiring("_locationDataSupplier");
  _sensorDataSupplier = std::make_shared<__KVRSensorDataSupplier>();
  noteWiring("_sensorDataSupplier");
}

// The uploads go through the data manager's request builder, which the user manager shares.
void __Kavlor::createServiceManagers() {
  auto appState = std::make_shared<__KVRAppStateRelay>(_appStateManager);
  _analyticsManager = std::make_shared<__KVRAnalyticsManager>(
      _userManager, _dataStorage, _configurationManager,
      std::make_shared<__KVRCoreAnalyticsSources>(appState, _positionRelay,
                                                  __KVRAnalyticsFollowedManagers{_poiManager, _pathManager, _geofenceManager}));
  noteWiring("_analyticsManager");
  _locationSharingManager =
      std::make_shared<__KVRLocationSharingManager>(_userManager->getRequests(), _configurationManager, appState);
  noteWiring("_locationSharingManager");
  auto maintenanceSources = std::make_shared<__KVRCoreMaintenanceSources>(_positionRelay, _locationDataSupplier);
  _maintenanceManager =
      std::make_shared<__KVRMaintenanceManager>(_userManager->getRequests(), _configurationManager, maintenanceSources);
  noteWiring("_maintenanceManager");
}

// Last of all managers. The position manager takes poses and AR states on its own queue and aligns
// the session through the AR coordinator; the controller follows sessions, locations and the AR
// support state on its own.
void __Kavlor::createARController() {
  _arController = std::make_shared<__KVRARController>(_configurationManager, _positionManager,
                                                      _featureAvailabilityCoordinator);
  _positionManager->setARAlignmentFactory(__KVRARCoordinator::create);
  _arController->addListener(_positionManager, _positionManager->getQueue());
  _pathManager->addListener(_arController, _arController->queue());
  _positionManager->addListener(_arController, _arController->queue());
  _featureAvailabilityCoordinator->addListener(_arController, _arController->queue());
  noteWiring("_arController");
}

// The configuration manager and the site and building manager do not exist yet; they are handed over
// once made. The offline package is unpacked when parameters are applied.
void __Kavlor::createDataManager() {
  _dataManager = std::make_shared<__KVRDataManager>(_networkCoordinator, _dataStorage,
                                                    std::weak_ptr<__KVRConfigurationManager>(), "", "");
  noteWiring("_dataManager");
}

// Lookups of feature types and the native feature states, both over the data manager; the feature-type
// index reloads on the global queue when a FeatureType update has been stored.
void __Kavlor::createContentCoordinators() {
  _featureTypeCoordinator = std::make_shared<__KVRFeatureTypeCoordinator>(_dataManager, _dataStorage);
  _dataManager->addListener(_featureTypeCoordinator, nullptr);
  noteWiring("_featureTypeCoordinator");
  _featureAvailabilityCoordinator =
      std::make_shared<__KVRFeatureAvailabilityCoordinator>(_dataManager, _dataStorage, _configurationManager);
  noteWiring("_featureAvailabilityCoordinator");
}

// The registration's requests go through the data manager's builder, which the user manager shares;
// its language choice selects the route-instruction translations.
void __Kavlor::createUserManager() {
  std::shared_ptr<__KVRNonVersionedRequests> requests(_dataManager, &_dataManager->nonVersionedRequests());
  _userManager = std::make_shared<__KVRUserManager>(
      requests, std::make_shared<__KVRUserSessionStorage>(_dataStorage),
      [](const std::string& language) { __KVRLocalization::findLocalizationMap(language); });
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
