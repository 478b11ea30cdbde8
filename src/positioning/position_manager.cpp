#include "positioning/position_manager.h"

#include <atomic>
#include <utility>

#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "content/site.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "geometry/polygon_helper.h"
#include "graph/graph_manager.h"
#include "graph/internal_graph_helper.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_manager.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "positioning/position_manager_settings.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

std::mutex& randomFactoryMutex() {
  static std::mutex mutex;
  return mutex;
}

__KVRPositionManager::RandomFactory& randomFactory() {
  static __KVRPositionManager::RandomFactory factory;
  return factory;
}

std::atomic<bool> manualTicks{false};

}  // namespace

void __KVRPositionManager::setRandomFactory(RandomFactory factory) {
  std::lock_guard<std::mutex> lock(randomFactoryMutex());
  randomFactory() = std::move(factory);
}

__KVRRandom __KVRPositionManager::makeRandom() {
  std::lock_guard<std::mutex> lock(randomFactoryMutex());
  return randomFactory() ? randomFactory()() : __KVRRandom();
}

void __KVRPositionManager::setManualTicks(bool manual) { manualTicks.store(manual); }

bool __KVRPositionManager::hasManualTicks() { return manualTicks.load(); }

__KVRPositionManager::__KVRPositionManager(std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier,
                                           std::weak_ptr<__KVRSensorDataSupplier> sensorDataSupplier,
                                           std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                                           std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                           std::shared_ptr<__KVRAppStateSource> appStateManager,
                                           std::shared_ptr<__KVRObstacleManager> obstacleManager,
                                           std::shared_ptr<__KVRGraphManager> graphManager)
    : __KVRPeriodicManagerBase("PositionManager", std::chrono::microseconds(1000000)),
      _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _configurationManager(std::move(configurationManager)),
      _appStateManager(std::move(appStateManager)),
      _obstacleManager(std::move(obstacleManager)),
      _graphManager(std::move(graphManager)),
      _siteCenter(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate),
      _siteBuildingLevelCache(_siteBuildingManager) {
  const __KVRTime::TimePoint now = __KVRTime::now();
  _currentLocation = makeUnsetLocation();
  _lastProcessedLocation = _currentLocation;
  _lastValidLocation = _currentLocation;
  _gpsCalculatedLocation = _currentLocation;
  _lastRawPosition._timestamp = now;
  _lastGpsLocation = __KVRGpsLocation(now, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
  _configuration = _configurationManager->getGlobalConfiguration();
  _rawPositionEngine = std::make_shared<__KVRRawPositionEngine>(_configuration->_positionManager, this);
  _fusionEngine = std::make_shared<__KVRFusionEngine>(_configuration, this, makeRandom());
  _buildingEstimator = std::make_shared<__KVRBuildingEstimator>(_configuration->_geofenceManager);
  _coverageEstimator = std::make_shared<__KVRBeaconCoverageEstimator>(_configuration->_positionManager);
  _attitudeEstimator = std::make_shared<__KVRMahonyAttitudeEstimator>();
}

__KVRPositionManager::~__KVRPositionManager() { stopQueue(); }

void __KVRPositionManager::stopQueue() {
  _queue->stop();
  _rawPositionEngine->_queue->stop();
  _fusionEngine->getQueue()->stop();
  std::shared_ptr<__KVRARCoordinator> coordinator;
  {
    std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
    coordinator = std::move(_arCoordinator);
  }
  // Released outside the lock: the coordinator joins its own timer thread.
  coordinator.reset();
}

__KVRCalculatedLocation __KVRPositionManager::getCurrentLocation() const {
  std::lock_guard<std::mutex> lock(_currentLocationMutex);
  return _currentLocation;
}

__KVRCalculatedLocation __KVRPositionManager::getLastValidLocation() const {
  std::lock_guard<std::mutex> lock(_lastValidLocationMutex);
  return _lastValidLocation;
}

void __KVRPositionManager::onRawPositionEngineCalculatedPosition(const __KVRRawPosition& position) {
  _queue->dispatchAsync([this, position] { handleRawPosition(position); });
}

void __KVRPositionManager::onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>& beacons) {
  _queue->dispatchAsync([this, beacons] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("Call ignored, since PositionManager is not started");
      return;
    }
    advertiseChosenBeacons(beacons);
  });
}

void __KVRPositionManager::onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) {
  _queue->dispatchAsync([this, position] { handleFusionPosition(position); });
}

void __KVRPositionManager::onFusionEngineUpdatedState(const __KVRTransform2D& transform) {
  _queue->dispatchAsync([this, transform] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("Call ignored, since PositionManager is not started");
      return;
    }
    advertiseFusionState(transform);
  });
}

void __KVRPositionManager::onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) {
  if (state == _serviceState) return;
  _serviceState = state;
  advertisePositioningServiceStateChanged(state);
}

void __KVRPositionManager::onConfigurationManagerChangedConfiguration() { updateConfiguration(); }

void __KVRPositionManager::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) {
  if (site && site->getInternalIdentifier() == _currentSiteId) updateObstacles();
}

void __KVRPositionManager::onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) {
  if (site && site->getInternalIdentifier() == _currentSiteId) updateGraph();
}

// The suppliers are followed only while started: a stopped manager neither scans nor samples.
void __KVRPositionManager::onAppStateManagerChangeState(int appState, int /*performanceMode*/) {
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
      if (!KVR::positionFlag(*_configuration, Item::kIsBackgroundPositioningEnabled, false)) {
        unregisterFromLocationDataSupplier();
      }
      unregisterFromSensorDataSupplier();
    }
  }
  updateEnginesState();
}

void __KVRPositionManager::onSiteManagerDataChanged() { _siteBuildingLevelCache.clear(); }

void __KVRPositionManager::updateConfiguration() {
  std::shared_ptr<__KVRConfiguration> configuration = _currentBuildingId == KVR::kUnsetInteger
                                                          ? _configurationManager->getGlobalConfiguration()
                                                          : _configurationManager->getConfiguration(_currentBuildingId);
  if (!configuration || *configuration == *_configuration) return;
  _configuration = configuration;
  _fusionEngine->updateConfiguration(_configuration);
  _rawPositionEngine->updateConfiguration(_configuration->_positionManager);
  _buildingEstimator->updateConfiguration(_configuration->_geofenceManager);
  _coverageEstimator->updateConfiguration(_configuration->_positionManager);
  const double period = KVR::positionReal(*_configuration, Item::kBeaconSilenceTimerPeriodInSeconds, 1.0);
  _queue->setTimerPeriod(KVR::secondsToMicroseconds(period));
  updateEnginesState();
}

void __KVRPositionManager::updateObstacles() {
  if (_currentBuildingId == KVR::kUnsetInteger || _currentSiteId == KVR::kUnsetInteger) return;
  const __KVRObstacleManager::LevelObstacles obstacles =
      _obstacleManager->getObstaclesForBuilding(_currentSiteId, _currentBuildingId);
  const auto bspTrees = __KVRPolygonHelper::createBspTreesPerLevel(obstacles, _siteCenter);
  std::unordered_map<int, __KVRMultiPolygon> polygons;
  for (const auto& level : obstacles) {
    polygons[level.first] = __KVRPolygonHelper::getUnion(__KVRPolygonHelper::toMultiPolygon(level.second, _siteCenter));
  }
  _fusionEngine->updateBspTrees(bspTrees);
  _rawPositionEngine->updatePolygons(polygons);
  _rawPositionEngine->updateBspTrees(bspTrees);
}

std::shared_ptr<__KVRInternalSiteGraph> __KVRPositionManager::currentInternalGraph(bool& found) const {
  const std::shared_ptr<__KVRSiteGraph> graph = _graphManager->getGraphForSite(_currentSiteId);
  found = graph != nullptr;
  if (!graph) {
    KVR_LOG_WARNING("Couldn't find graph for site (id: %d)", _currentSiteId);
    return nullptr;
  }
  return __KVRInternalGraphHelper::toInternalSiteGraph(graph, _siteCenter);
}

void __KVRPositionManager::updateGraph() {
  if (_currentBuildingId == KVR::kUnsetInteger || _currentSiteId == KVR::kUnsetInteger) return;
  bool found = false;
  const std::shared_ptr<__KVRInternalSiteGraph> internalGraph = currentInternalGraph(found);
  if (!found) return;
  __KVRFusionEngine::PortalNodes portalNodes;
  if (internalGraph) {
    const auto building = internalGraph->_portalNodesByBuilding.find(_currentBuildingId);
    if (building != internalGraph->_portalNodesByBuilding.end()) portalNodes = building->second;
  }
  _fusionEngine->updatePortalNodes(portalNodes);
}

void __KVRPositionManager::updateEnginesState() {
  if (!_isStarted || _isInBeaconSilence || _currentBuildingId == KVR::kUnsetInteger) {
    _rawPositionEngine->stop();
    _fusionEngine->stop();
    return;
  }
  if (_isAppActive) {
    startRawPositionEngine();
    if (KVR::positionFlag(*_configuration, Item::kIsFusionEnabled, true)) {
      startFusionEngine();
    } else {
      _fusionEngine->stop();
    }
    return;
  }
  _rawPositionEngine->stop();
  _fusionEngine->stop();
  if (KVR::positionFlag(*_configuration, Item::kIsBackgroundPositioningEnabled, false)) {
    startRawPositionEngine();
  }
}

bool __KVRPositionManager::isBeaconCoverageHigh(__KVRTime::TimePoint now) {
  const double threshold = KVR::positionReal(*_configuration, Item::kHighBeaconCoverageThreshold, 0.9);
  return _coverageEstimator->isAtLeast(threshold, now);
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

// Under manual ticks the engines run their tasks but never tick by themselves: the resumed timer's
// first tick lies a full period ahead, and it is paused again at once.
void __KVRPositionManager::startRawPositionEngine() {
  _rawPositionEngine->start();
  if (hasManualTicks()) _rawPositionEngine->_queue->pauseTimer();
}

void __KVRPositionManager::startFusionEngine() {
  _fusionEngine->start();
  if (hasManualTicks()) _fusionEngine->getQueue()->pauseTimer();
}

void __KVRPositionManager::restartFusionEngine() {
  _fusionEngine->restart();
  if (hasManualTicks()) _fusionEngine->getQueue()->pauseTimer();
}

void __KVRPositionManager::resumeTimer() {
  if (!hasManualTicks() && _queue->isTimerPaused()) _queue->resumeTimer();
}
