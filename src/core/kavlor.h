// __Kavlor: the core object of the library. It owns every manager, the network coordinator, the data
// storage and the serial queue "KavlorQueue" on which its own work runs; it creates and wires them in
// one fixed order (the one place where components are made and connected), applies the start
// parameters and runs the life cycle: start with device registration, stop back to Off.
//
// Made once by the create native with std::make_shared and lent to Java as a handle; it lives until
// Java releases that handle. The constructor and destructor run on the caller's thread; setParams,
// start and the stop task run as synchronous tasks on "KavlorQueue", the registration as a posted task
// there, so every state change happens on that queue. _state and _isStopping are atomics because the
// Java frame and stop() read them from other threads.
//
// The component members are public for the root-class natives, which lend them to Java; nothing else
// outside the object reads them. A member whose component is not part of this build stays null.
//
// One source file per concept, each section below with its thread rule: kavlor.cpp (creation and
// wiring), kavlor_teardown.cpp (release), kavlor_params_application.cpp (parameters),
// kavlor_life_cycle.cpp (start, the registration task, stop, state), kavlor_registration.cpp (the
// device registration), kavlor_managers.cpp (the managers' start and stop), kavlor_banner.cpp (the
// start banner) and kavlor_content_wait.cpp (waiting for content).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "content/data_type.h"

#include "core/kavlor_params.h"
#include "core/kavlor_state.h"

class __KVRNetworkCoordinator;
class __KVRDataStorage;
class __KVRLocationDataSupplier;
class __KVRSensorDataSupplier;
class __KVRDataManager;
class __KVRUserManager;
class __KVRGraphManager;
class __KVRObstacleManager;
class __KVRPositionManager;
class __KVRPathManager;
class __KVRGeofenceManager;
class __KVRMaintenanceManager;
class __KVRAnalyticsManager;
class __KVRConfigurationManager;
class __KVRSiteBuildingManager;
class __KVRPoiManager;
class __KVRLocationSharingManager;
class __KVRAppStateManager;
class __KVRBeaconCodecManager;
class __KVRARController;
class __KVRFeatureAvailabilityCoordinator;
class __KVRClientCoordinator;
class __KVRFeatureTypeCoordinator;
class __KVRSerialDispatchQueue;
class __KVRNetworkSettingsRelay;
class __KVRGeofenceContentLink;
class __KVRGeofenceInputLink;
class __KVRPositionRelay;

class __Kavlor {
 public:
  using NetworkCoordinatorFactory = __KavlorParams::NetworkCoordinatorFactory;
  // Receives the name of each wiring step as it happens (construction, manager start and stop,
  // destruction); for tests. Process-wide; set it before the core object is made.
  using WiringObserver = std::function<void(const std::string& step)>;

  // Records the library version, takes the network coordinator from the factory and creates and wires
  // every component; returns with the state Off and the parameters at their defaults.
  __Kavlor(const std::string& libraryVersion, const NetworkCoordinatorFactory& networkCoordinatorFactory);
  // Stops, then stops every queue (joining its threads) before the components are released.
  virtual ~__Kavlor();
  __Kavlor(const __Kavlor&) = delete;
  __Kavlor& operator=(const __Kavlor&) = delete;

  // Applies the start parameters; refused while started. Returns when applied.
  void setParams(const __KavlorParams& params);

  // Checks the parameters, prints the banner, starts the network coordinator and posts the device
  // registration; returns before the registration has run.
  void start();
  // Back to Off, on the caller's thread: waits for the tasks in front of its own on "KavlorQueue".
  void stop();
  // Stops the managers when started, then sets finalState; a synchronous task on "KavlorQueue".
  void stopInternal(__KavlorState finalState);
  // Logs and reports a change; on "KavlorQueue".
  void setState(__KavlorState state);
  // The start banner (kavlor_banner.cpp); on "KavlorQueue".
  void logLibraryInformation() const;
  // Content wait (kavlor_content_wait.cpp), on the caller's thread: waits (up to the timeout, in steps
  // of 50 ms) for the Running state, posts a load of each site and then waits until the stored
  // versions hold every requested type for each site; false on timeout.
  bool waitUntil(const std::set<int>& siteIds, const std::set<__KVRDataType>& dataTypes, double timeoutInSeconds);

  static void setWiringObserver(WiringObserver observer);

  std::atomic<__KavlorState> _state{__KavlorState::Off};
  __KavlorParams _params;
  std::string _clientInternalIdentifier;
  std::string _baseUrl;
  std::atomic<bool> _isStopping{false};
  std::shared_ptr<__KVRNetworkCoordinator> _networkCoordinator;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::shared_ptr<__KVRLocationDataSupplier> _locationDataSupplier;
  std::shared_ptr<__KVRSensorDataSupplier> _sensorDataSupplier;
  std::shared_ptr<__KVRDataManager> _dataManager;
  std::shared_ptr<__KVRUserManager> _userManager;
  std::shared_ptr<__KVRGraphManager> _graphManager;
  std::shared_ptr<__KVRObstacleManager> _obstacleManager;
  std::shared_ptr<__KVRPositionManager> _positionManager;
  std::shared_ptr<__KVRPathManager> _pathManager;
  std::shared_ptr<__KVRGeofenceManager> _geofenceManager;
  std::shared_ptr<__KVRMaintenanceManager> _maintenanceManager;
  std::shared_ptr<__KVRAnalyticsManager> _analyticsManager;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::shared_ptr<__KVRPoiManager> _poiManager;
  std::shared_ptr<__KVRLocationSharingManager> _locationSharingManager;
  std::shared_ptr<__KVRAppStateManager> _appStateManager;
  std::shared_ptr<__KVRBeaconCodecManager> _beaconCodecManager;
  std::shared_ptr<__KVRARController> _arController;
  std::shared_ptr<__KVRFeatureAvailabilityCoordinator> _featureAvailabilityCoordinator;
  std::shared_ptr<__KVRClientCoordinator> _clientCoordinator;
  std::shared_ptr<__KVRFeatureTypeCoordinator> _featureTypeCoordinator;
  std::shared_ptr<__KVRSerialDispatchQueue> _queue;
  // The configuration manager's link to the coordinator's tunables; the manager holds it weakly.
  std::shared_ptr<__KVRNetworkSettingsRelay> _networkSettingsRelay;
  // The data manager as geofencing's content source; the geofence manager holds it weakly.
  std::shared_ptr<__KVRGeofenceContentLink> _geofenceContentLink;
  // The location data supplier as geofencing's platform input; the geofence manager holds it weakly.
  std::shared_ptr<__KVRGeofenceInputLink> _geofenceInputLink;
  // The position manager as the position source of points of interest, geofencing and the services;
  // those managers hold it weakly.
  std::shared_ptr<__KVRPositionRelay> _positionRelay;

 private:
  // Creation and wiring, in wiring order (kavlor.cpp); on the constructing thread.
  void createComponents(const std::string& libraryVersion, const NetworkCoordinatorFactory& factory);
  void connectNetworkCoordinator();
  void createDataManager();
  void createContentCoordinators();
  void createInputComponents();
  void createUserManager();
  void createPositionManager();
  void createGeofenceManager();
  void createPoiManager();
  void createServiceManagers();
  void createARController();

  // Release (kavlor_teardown.cpp); on the destructor's thread.
  void stopQueues();
  // Waits, for a while at most, for the tasks already posted to the global queue.
  void awaitGlobalQueue();

  // Life cycle (kavlor_life_cycle.cpp); the tasks on "KavlorQueue". The start posts the registration.
  // lifeCycleCall holds _lifeCycleCallMutex for a start or stop called from another thread.
  std::unique_lock<std::mutex> lifeCycleCall();
  void startTask();
  void registrationTask(unsigned generation);
  // The stop task; endsStop when it is the task of stop(), whose flag it clears.
  void stopTask(__KavlorState finalState, bool endsStop);

  // Device registration (kavlor_registration.cpp), from the registration task: success, or the reason
  // it failed.
  struct Registration {
    bool succeeded = false;
    std::string reason;
    std::string deviceIdentifier;
    std::string token;
  };
  Registration registerDevice();

  // The managers (kavlor_managers.cpp): called from the tasks on "KavlorQueue", except
  // stopFlushingManagers, which stop() calls on its own thread.
  void startManagers();
  void stopManagers();
  void waitForContentUpdates() const;
  // The managers whose stop uploads what they hold (analytics, maintenance).
  void stopFlushingManagers();

  // The start banner's user line (kavlor_banner.cpp); on "KavlorQueue".
  std::string bannerUserIdentifier() const;

  // Applying parameters (kavlor_params_application.cpp); the tasks on "KavlorQueue".
  void setParamsTask(__KavlorParams params);
  void prepareStorage(__KavlorParams& params);
  void applyOfflineContent(const __KavlorParams& params, const std::string& offlineDirectory);
  void applyClientIdentifier(const __KavlorParams& params);
  void applyBaseUrl(const __KavlorParams& params);
  void handOverToManagers(const __KavlorParams& params);
  void handOverToUserManager();

  static void noteWiring(const std::string& step);

  // Counts the start and stop tasks that have run, so that a registration task can tell that the start
  // which posted it has since been stopped (or stopped from its own state callback). On "KavlorQueue".
  unsigned _lifeCycleGeneration = 0;
  // Held by start() and stop() throughout when called from outside "KavlorQueue", so that of a start
  // and a stop on two threads the one called last takes effect last.
  std::mutex _lifeCycleCallMutex;
};
