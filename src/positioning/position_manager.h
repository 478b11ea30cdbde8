// __KVRPositionManager: the hub of positioning. It takes beacon sightings, GPS fixes and the service
// state from the location data supplier, motion, altitude and compass samples from the sensor data
// supplier and camera poses from the AR controller; it follows the configuration, obstacles, graph,
// app state and site content; it owns the raw position engine, the fusion engine, the building and
// coverage estimators, an attitude estimator for the compass heading and, during an AR session, the AR
// coordinator; and it advertises the calculated location and its events.
//
// Made once by the core object with std::make_shared. Its work runs on its timer queue
// "PositionManagerQueue" (created paused, ticking between start and stop): every source is registered
// with that queue, and the engines' callbacks, which arrive on the engines' threads, only post copies
// to it. The members are open so that tests and the AR side reach them; outside the manager's queue
// only what the three getters read may be touched: the published locations and, under its mutex, the
// AR coordinator.
//
// The class is cut by concept, one source file each, and each section below states its thread rule:
// position_manager.cpp (making and dropping the manager, the process-wide options, the getters),
// position_manager_life_cycle.cpp (start, stop, the service state, the app state and the sources),
// position_manager_engines.cpp (the engines' state, configuration, obstacles and graph),
// position_manager_intake.cpp (beacons, GPS, sensors), position_manager_building.cpp (the building
// in force), position_manager_states.cpp (silence, fading and lost, the conditions of the location
// type, whose rules are location_type_machine.h's), position_manager_location.cpp (the
// calculated-location pipeline), position_manager_events.cpp (the advertised events) and
// position_manager_ar.cpp (the AR side).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager_listener.h"
#include "content/site_building_level_cache.h"
#include "content/site_building_manager_listener.h"
#include "foundation/app_state_source.h"
#include "foundation/manager_base.h"
#include "foundation/matrix.h"
#include "foundation/random.h"
#include "foundation/time.h"
#include "fusion/fusion_engine.h"
#include "fusion/fusion_engine_listener.h"
#include "fusion/mahony_attitude_estimator.h"
#include "geometry/calculated_location.h"
#include "geometry/geo_point.h"
#include "geometry/raw_position.h"
#include "graph/graph_manager_listener.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_manager_listener.h"
#include "input/location_data_listener.h"
#include "input/sensor_data_listener.h"
#include "input_model/gps_location.h"
#include "positioning/ar_alignment.h"
#include "positioning/ar_controller_listener.h"
#include "positioning/beacon_coverage_estimator.h"
#include "positioning/building_estimator.h"
#include "positioning/building_in_force.h"
#include "positioning/location_type_machine.h"
#include "positioning/position_manager_listener.h"
#include "positioning/published_location.h"
#include "positioning/raw_position_engine.h"
#include "positioning/raw_position_engine_listener.h"

class __KVRConfigurationManager;
class __KVRGraphManager;
class __KVRLocationDataSupplier;
class __KVRObstacleManager;
class __KVRSensorDataSupplier;
class __KVRSiteBuildingManager;

class __KVRPositionManager : public __KVRPeriodicManagerBase<__KVRPositionManager, __KVRPositionManagerListener>,
                             public __KVRLocationDataListener,
                             public __KVRSensorDataListener,
                             public __KVRRawPositionEngineListener,
                             public __KVRFusionEngineListener,
                             public __KVRConfigurationManagerListener,
                             public __KVRObstacleManagerListener,
                             public __KVRAppStateFollower,
                             public __KVRGraphManagerListener,
                             public __KVRSiteBuildingManagerListener,
                             public __KVRARControllerListener {
 public:
  // --- Making and dropping (position_manager.cpp) ---
  // The process-wide options are set from any thread before the manager is made.

  // Makes the random source of the fusion engine and of each AR coordinator; null restores a freshly
  // seeded one per call. Process-wide, for tests: set it before the manager is made.
  using RandomFactory = std::function<__KVRRandom()>;
  static void setRandomFactory(RandomFactory factory);
  static __KVRRandom makeRandom();
  // While set, neither the manager's timer nor the engines' timers ever tick by themselves: tests run
  // the ticks by hand (runTickNow, the engines' own hooks) under a fake clock. Process-wide; set it
  // before the manager is made.
  static void setManualTicks(bool manual);
  static bool hasManualTicks();

  // Registers with nothing; start does that. The app state comes through the core object's relay of
  // the app-state manager.
  __KVRPositionManager(std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier,
                       std::weak_ptr<__KVRSensorDataSupplier> sensorDataSupplier,
                       std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                       std::shared_ptr<__KVRConfigurationManager> configurationManager,
                       std::shared_ptr<__KVRAppStateSource> appStateManager,
                       std::shared_ptr<__KVRObstacleManager> obstacleManager,
                       std::shared_ptr<__KVRGraphManager> graphManager);
  // Stops the three queues first.
  ~__KVRPositionManager() override;

  // The timer queue, the raw position engine's and the fusion engine's, then drops the AR coordinator.
  void stopQueue() override;

  // Any thread: each reads only what its mutex guards.
  virtual __KVRCalculatedLocation getCurrentLocation() const;
  virtual __KVRCalculatedLocation getLastValidLocation() const;
  // The AR coordinator's map-to-session transform (3 x 3), the identity without a coordinator.
  virtual __KVRMatrix getMapToArTransform() const;

  const std::shared_ptr<__KVRTimerDispatchQueue>& getQueue() const { return _queue; }

  // --- Life cycle (position_manager_life_cycle.cpp) ---
  // start, stop and getServiceState are called from any thread but the queue's and wait for their
  // task; the tasks and the callbacks run on the queue.

  void start();
  void stop();
  // Unknown once the queue no longer runs tasks.
  __KVRPositioningServiceState getServiceState();
  void startTask();
  void stopTask();
  // On the queue: true, with a verbose line, while stopped; every input and engine callback asks it.
  bool ignoresCallWhileStopped() const;
  // Location data supplier: the service state.
  void onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) override;
  // 2 foreground, 3 background; the performance mode is not used.
  void onAppStateManagerChangeState(int appState, int performanceMode) override;

  // --- The engines (position_manager_engines.cpp) ---
  // The engines' callbacks arrive on the engines' threads and only post a copy to the queue; all else
  // runs on the queue.

  void onRawPositionEngineCalculatedPosition(const __KVRRawPosition& position) override;
  void onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>& beacons) override;
  void onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) override;
  void onFusionEngineUpdatedState(const __KVRTransform2D& transform) override;
  // Followed managers.
  void onConfigurationManagerChangedConfiguration() override;
  void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) override;
  void onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) override;
  // carriedLevel: the level entered from another building of the site, which fusion goes on with.
  void updateConfiguration(int carriedLevel = KVR::kUnsetInteger);
  void updateObstacles();
  void updateGraph();
  // The current site's graph in local metres; found false (with a warning) when the site has none.
  std::shared_ptr<__KVRInternalSiteGraph> currentInternalGraph(bool& found) const;
  void updateEnginesState();

  // --- Intake of beacons, GPS and sensors (position_manager_intake.cpp) ---
  // On the queue, with which the suppliers are registered.

  void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beacon) override;
  void onLocationDataSupplierReceivedGpsLocation(const __KVRGpsLocation& fix) override;
  void onSensorDataSupplierReceivedInertialData(const __KVRInertialData& sample) override;
  void onSensorDataSupplierReceivedBarometerData(const __KVRBarometerData& sample) override;
  void onSensorDataSupplierReceivedCompassOrientation(double orientation) override;

  // --- The building in force (position_manager_building.cpp) ---
  // On the queue.

  // Follows the building estimate: the building in force, its configuration, obstacles and graph, and
  // the engines, which go on with the level carried across from a building of the same site.
  void checkForBuildingChange();
  void onSiteManagerDataChanged() override;

  // --- Positioning states: silence, fading and lost, location type (position_manager_states.cpp) ---
  // On the queue; the timer tick runs them.

  void periodicTask() override { onTimerTick(); }
  virtual void onTimerTick();
  void checkAndUpdateBeaconSilenceState();
  void checkAndUpdateGpsSilenceState();
  // Past the warm-up after start, moves _locationType by its rules.
  void updateLocationType();
  // Whether the coverage metric now reaches highBeaconCoverageThreshold.
  bool isBeaconCoverageHigh(__KVRTime::TimePoint now);

  // --- Calculated-location pipeline (position_manager_location.cpp) ---
  // On the queue; storing publishes what the getters read. feedExternalCalculatedLocation may be called
  // from any thread and posts.

  // A location computed outside the library takes over.
  void feedExternalCalculatedLocation(const __KVRCalculatedLocation& location);
  void feedExternalCalculatedLocationTask(const __KVRCalculatedLocation& location);
  void handleRawPosition(const __KVRRawPosition& position);
  void handleFusionPosition(const __KVRFusionPosition& position);
  void processRawPosition(const __KVRRawPosition& raw);
  void processCalculatedLocation(__KVRCalculatedLocation location);
  void storeCurrentLocation(const __KVRCalculatedLocation& location);
  void storeLastValidLocation(const __KVRCalculatedLocation& location);
  void resolveLocationObjects(__KVRCalculatedLocation& location);

  // --- Advertised events (position_manager_events.cpp) ---
  // On the queue; the listeners are called on their own queues.

  void advertiseCurrentCalculatedLocation();
  void advertisePositioningServiceStateChanged(__KVRPositioningServiceState state);
  void advertiseDetectedPositionLevelChange(int buildingId, int levelIndex);
  void advertisePositionIsFading();
  void advertisePositionIsLost();
  void advertiseRawPosition(const __KVRRawPosition& raw);
  void advertiseChosenBeacons(const std::vector<__KVRInternalBeaconData>& beacons);
  void advertiseFusionState(const __KVRTransform2D& transform);
  void advertiseCalculatedARLocation(const __KVRCalculatedLocation& location);
  void advertiseCalculatedFusionLocation(const __KVRCalculatedLocation& location);

  // --- AR side (position_manager_ar.cpp) ---
  // The factory of the AR session's alignment: set by the core object before start, from any thread;
  // it takes _arCoordinatorMutex. Without one no session is aligned and no location corrected.
  void setARAlignmentFactory(__KVRARAlignmentFactory factory);
  // The rest on the queue, with _arCoordinatorMutex held, before the alignment's own mutex.

  void onARControllerUpdatedCameraTransform(const __KVRARCameraTransform& transform, double timestamp,
                                            __KVRARTrackingState trackingState,
                                            __KVRARTrackingStateReason reason) override;
  void onARControllerChangedState(__KVRARControllerState state) override;
  __KVRCalculatedLocation feedLocationToAr(const __KVRCalculatedLocation& location);
  bool initializeArCoordinator(int buildingId);

  std::weak_ptr<__KVRLocationDataSupplier> _locationDataSupplier;
  std::weak_ptr<__KVRSensorDataSupplier> _sensorDataSupplier;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRAppStateSource> _appStateManager;
  std::shared_ptr<__KVRObstacleManager> _obstacleManager;
  std::shared_ptr<__KVRGraphManager> _graphManager;
  std::shared_ptr<__KVRMahonyAttitudeEstimator> _attitudeEstimator;
  std::shared_ptr<__KVRConfiguration> _configuration;
  bool _isStarted = false;
  bool _isAppActive = true;
  // The building in force with its site and centre, changed only by checkForBuildingChange; the three
  // names after it read it.
  __KVRBuildingInForce _buildingInForce;
  const int& _currentBuildingId = _buildingInForce.buildingId();
  const int& _currentSiteId = _buildingInForce.siteId();
  const __KVRGeoPoint& _siteCenter = _buildingInForce.siteCenter();
  __KVRPositioningServiceState _serviceState = __KVRPositioningServiceState(0);
  // What getCurrentLocation and getLastValidLocation return, each behind its own lock.
  __KVRPublishedLocation _currentLocation;
  __KVRCalculatedLocation _lastProcessedLocation;
  __KVRPublishedLocation _lastValidLocation;
  __KVRRawPosition _lastRawPosition;
  __KVRGpsLocation _lastGpsLocation;
  __KVRCalculatedLocation _gpsCalculatedLocation;
  double _heading = KVR::kUnsetCoordinate;         // compass radians, (-pi, pi]
  double _compassHeading = KVR::kUnsetCoordinate;  // compass radians, (-pi, pi]
  bool _isInBeaconSilence = true;
  bool _isInGpsSilence = true;
  bool _isPositionFaded = true;
  bool _isPositionLost = true;
  // The indoor and outdoor decision, moved by updateLocationType; every later location carries its type.
  __KVRLocationTypeMachine _locationType;
  __KVRTime::TimePoint _startTime;
  __KVRTime::TimePoint _lastBeaconTime;
  __KVRTime::TimePoint _lastGpsTime;
  __KVRTime::TimePoint _lastInertialTime;
  __KVRSiteBuildingLevelCache _siteBuildingLevelCache;
  std::shared_ptr<__KVRRawPositionEngine> _rawPositionEngine;
  std::shared_ptr<__KVRFusionEngine> _fusionEngine;
  std::shared_ptr<__KVRBuildingEstimator> _buildingEstimator;
  std::shared_ptr<__KVRBeaconCoverageEstimator> _coverageEstimator;
  // The alignment of the running AR session, made by _arAlignmentFactory; both guarded by
  // _arCoordinatorMutex.
  std::shared_ptr<__KVRARAlignment> _arCoordinator;
  __KVRARAlignmentFactory _arAlignmentFactory;
  mutable std::mutex _arCoordinatorMutex;
  // An AR session runs (state 1 seen, 0 not since): a coordinator is made at the first valid location
  // when none could be made at the session's start. Guarded by _arCoordinatorMutex.
  bool _isArSessionRunning = false;

 private:
  // Life cycle: registration with the sources while started, each with the manager's queue.
  void registerWithLocationDataSupplier();
  void unregisterFromLocationDataSupplier();
  void registerWithSensorDataSupplier();
  void unregisterFromSensorDataSupplier();
  void resumeTimer();
  // Engines: their timers honour the manual-ticks option.
  void startRawPositionEngine();
  void startFusionEngine();
  void restartFusionEngine();
  // States.
  __KVRLocationState currentLocationState() const;
  void enterBeaconSilence();
  bool holdsLocationTypeCondition(__KVRLocationTypeMachine::Condition condition, __KVRTime::TimePoint now);
  void updateFadingAndLost(double elapsed);
  // Pipeline: the locations it builds.
  __KVRCalculatedLocation makeUnsetLocation() const;
  __KVRCalculatedLocation makeFusionLocation(const __KVRFusionPosition& position) const;
  __KVRCalculatedLocation makeRawLocation(const __KVRRawPosition& raw, __KVRLocationState state) const;
  // Events: sends one callback to every debug listener.
  void advertiseToDebugListeners(const std::function<void(__KVRPositionManagerDebugListener&)>& call);
};
