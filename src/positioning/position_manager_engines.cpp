// The position manager's engines: which of them run, what the configuration, obstacles and graph of the
// building in force give them, and their results, which arrive on the engines' threads and are posted
// to the manager's queue. Everything else runs on that queue.
#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "geometry/polygon_helper.h"
#include "geometry/site.h"
#include "graph/graph_manager.h"
#include "graph/internal_graph_helper.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_manager.h"
#include "positioning/position_manager.h"
#include "positioning/position_manager_settings.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

}  // namespace

// The engine's reference is only good during the callback, so the task captures a copy.
void __KVRPositionManager::onRawPositionEngineCalculatedPosition(const __KVRRawPosition& position) {
  _queue->dispatchAsync([this, position] { handleRawPosition(position); });
}

void __KVRPositionManager::onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>& beacons) {
  _queue->dispatchAsync([this, beacons] {
    // Asked inside the task and not before posting: the manager may stop while the task waits, and
    // the started state belongs to this queue.
    if (ignoresCallWhileStopped()) return;
    advertiseChosenBeacons(beacons);
  });
}

void __KVRPositionManager::onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) {
  _queue->dispatchAsync([this, position] { handleFusionPosition(position); });
}

void __KVRPositionManager::onFusionEngineUpdatedState(const __KVRTransform2D& transform) {
  _queue->dispatchAsync([this, transform] {
    if (ignoresCallWhileStopped()) return;
    advertiseFusionState(transform);
  });
}

void __KVRPositionManager::onConfigurationManagerChangedConfiguration() { updateConfiguration(); }

// A change for another site is ignored without loss, since checkForBuildingChange fetches
// obstacles and graph anew when a building is entered.
void __KVRPositionManager::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) {
  if (site && site->getInternalIdentifier() == _currentSiteId) updateObstacles();
}

void __KVRPositionManager::onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) {
  if (site && site->getInternalIdentifier() == _currentSiteId) updateGraph();
}

// Reads _currentBuildingId, so on a building change it must run after _buildingInForce has been
// entered; otherwise the previous building's configuration would be fetched.
void __KVRPositionManager::updateConfiguration(int carriedLevel) {
  std::shared_ptr<__KVRConfiguration> configuration = _currentBuildingId == KVR::kUnsetInteger
                                                          ? _configurationManager->getGlobalConfiguration()
                                                          : _configurationManager->getConfiguration(_currentBuildingId);
  // Without a configuration the one in use stays, and a carried level is not handed to fusion
  // either.
  if (!configuration) return;
  // Walked across within the site's one frame: the fused track is better than the first raw positions
  // of the new building, heard at its edge from beacons ahead of the user, so fusion goes on.
  if (carriedLevel != KVR::kUnsetInteger) _fusionEngine->continueInBuilding(configuration, carriedLevel);
  // Compares contents, not pointers. The hand-over to fusion stands above this line because two
  // buildings may have equal configurations, and the carried level has to reach fusion even then.
  if (*configuration == *_configuration) return;
  _configuration = configuration;
  // With a carried level, fusion already got this configuration through continueInBuilding.
  if (carriedLevel == KVR::kUnsetInteger) _fusionEngine->updateConfiguration(_configuration);
  _rawPositionEngine->updateConfiguration(_configuration->_positionManager);
  _buildingEstimator->updateConfiguration(_configuration->_geofenceManager);
  _coverageEstimator->updateConfiguration(_configuration->_positionManager);
  // The fallback of 1.0 s matches the period given to the base class in the constructor; a value
  // of 0.5 would make the timer tick every 500000 microseconds.
  const double period = KVR::positionReal(*_configuration, Item::kBeaconSilenceTimerPeriodInSeconds, 1.0);
  _queue->setTimerPeriod(KVR::secondsToMicroseconds(period));
  // The fusion and background flags may have changed, so which engines run is decided again.
  updateEnginesState();
}

void __KVRPositionManager::updateObstacles() {
  if (_currentBuildingId == KVR::kUnsetInteger || _currentSiteId == KVR::kUnsetInteger) return;
  const __KVRObstacleManager::LevelObstacles obstacles =
      _obstacleManager->getObstaclesForBuilding(_currentSiteId, _currentBuildingId);
  // Trees and polygons are both laid out around _siteCenter, so the two engines see the obstacles
  // in one frame.
  const auto bspTrees = __KVRPolygonHelper::createBspTreesPerLevel(obstacles, _siteCenter);
  std::unordered_map<int, __KVRMultiPolygon> polygons;
  for (const auto& level : obstacles) {
    // Overlapping obstacles of a level are merged into one shape. A level without an entry in the
    // obstacles gets none here either.
    polygons[level.first] = __KVRPolygonHelper::getUnion(__KVRPolygonHelper::toMultiPolygon(level.second, _siteCenter));
  }
  _fusionEngine->updateBspTrees(bspTrees);
  _rawPositionEngine->updatePolygons(polygons);
  _rawPositionEngine->updateBspTrees(bspTrees);
}

// found tells whether the site has a graph, not whether its conversion worked: it can be true
// while the returned pointer is null, so callers have to check both.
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
  // A graph that yields no nodes for this building still leads to an update, with an empty set.
  // Only a site without a graph returns before it.
  if (internalGraph) {
    const auto building = internalGraph->_portalNodesByBuilding.find(_currentBuildingId);
    if (building != internalGraph->_portalNodesByBuilding.end()) portalNodes = building->second;
  }
  _fusionEngine->updatePortalNodes(portalNodes);
}

// Decides afresh from the current flags, so it must be called after each change to one of them. It
// may start an engine that is already running, for instance after a configuration change, so start
// has to tolerate that.
void __KVRPositionManager::updateEnginesState() {
  if (!_isStarted || _isInBeaconSilence || _currentBuildingId == KVR::kUnsetInteger) {
    _rawPositionEngine->stop();
    _fusionEngine->stop();
    return;
  }
  if (_isAppActive) {
    startRawPositionEngine();
    // Fusion runs only in the foreground and unless switched off; the raw engine runs there either
    // way.
    if (KVR::positionFlag(*_configuration, Item::kIsFusionEnabled, true)) {
      startFusionEngine();
    } else {
      _fusionEngine->stop();
    }
    return;
  }
  // In the background both engines stop first, and the raw engine alone is started again if the
  // configuration asks for it; by default nothing runs.
  _rawPositionEngine->stop();
  _fusionEngine->stop();
  if (KVR::positionFlag(*_configuration, Item::kIsBackgroundPositioningEnabled, false)) {
    startRawPositionEngine();
  }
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

// Use this rather than restarting the engine directly, or its timer would tick by itself under
// manual ticks.
void __KVRPositionManager::restartFusionEngine() {
  _fusionEngine->restart();
  if (hasManualTicks()) _fusionEngine->getQueue()->pauseTimer();
}
