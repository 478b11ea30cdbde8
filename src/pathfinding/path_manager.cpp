/*
 * Turns manager callbacks into up-to-date path finders and a moving navigation session. A location
 * in a new building prepares its site's finder and the timer period, and every location becomes
 * the source of the current session, which each timer tick asks to recalculate. Changes of graph,
 * obstacles or configuration touch only finders already cached; a finder made later reads the
 * current data itself. The listeners are registered with the manager's own queue, so callbacks,
 * ticks and start or stop share the members in turn. A session that reports its end is let go and
 * the timer paused.
 */
#include "pathfinding/path_manager.h"

#include <chrono>
#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/path_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "geometry/calculated_location.h"
#include "geometry/site.h"
#include "graph/graph_manager.h"
#include "graph/internal_graph_helper.h"
#include "graph/internal_portal_node.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_manager.h"
#include "graph/obstacle_polygons.h"
#include "pathfinding/path_session.h"
#include "pathfinding/pathfinder.h"
#include "positioning/position_manager.h"

namespace {

// 0.25 s, in force until the configuration of a located building sets the period.
constexpr std::chrono::microseconds kDefaultPeriod{250000};

// Equal routing graphs need no new processing: the nodes and their neighbours as the graph's own
// equality sees them, and for portals also their description, which decides the accessible and
// comfortable routes.
bool sameRoutingGraph(const std::shared_ptr<__KVRInternalSiteGraph>& current,
                      const std::shared_ptr<__KVRInternalSiteGraph>& next) {
  // A missing graph on either side counts as a change, even when both are missing. Equality has to
  // be tested first: the lookup by id below expects each node to exist in both graphs.
  if (!current || !next || !__KVRInternalSiteGraph::isEqual(*current, *next)) return false;
  for (const auto& [id, node] : current->_nodes) {
    const auto& other = next->_nodes.at(id);
    if (node->isPortal() != other->isPortal()) return false;
    if (!node->isPortal()) continue;
    // The casts are valid because both nodes are known to be portals here: a mismatch has returned
    // and a plain node has been skipped.
    const auto& portal = static_cast<const __KVRInternalPortalNode&>(*node);
    const auto& otherPortal = static_cast<const __KVRInternalPortalNode&>(*other);
    if (portal._portalInfo != otherPortal._portalInfo ||
        portal._isInterBuildingPortal != otherPortal._isInterBuildingPortal) {
      return false;
    }
  }
  return true;
}

}  // namespace

__KVRPathManager::__KVRPathManager(std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                   std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                                   std::shared_ptr<__KVRGraphManager> graphManager,
                                   std::shared_ptr<__KVRObstacleManager> obstacleManager,
                                   std::weak_ptr<__KVRPositionManager> positionManager)
    : __KVRPeriodicManagerBase("PathManager", kDefaultPeriod),
      _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _graphManager(std::move(graphManager)),
      _obstacleManager(std::move(obstacleManager)),
      _positionManager(std::move(positionManager)) {}

// Work on the queue uses the members, which are destroyed right after this body. stopTask cannot
// be run from here, because it needs self() and the last shared owner is already gone.
__KVRPathManager::~__KVRPathManager() { _queue->stop(); }

void __KVRPathManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRPathManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

void __KVRPathManager::startTask() {
  // Keeps a second start from registering the listeners again.
  if (_isStarted) {
    KVR_LOG_WARNING("PathManager already started, won't start again");
    return;
  }
  _configurationManager->addListener(self(), _queue);
  _graphManager->addListener(self(), _queue);
  _obstacleManager->addListener(self(), _queue);
  // The position manager is held weakly; if it is gone, the manager still starts, but gets no
  // locations from it.
  if (auto positionManager = _positionManager.lock()) positionManager->addListener(self(), _queue);
  _isStarted = true;
  KVR_LOG_VERBOSE("PathManager initialized");
}

void __KVRPathManager::stopTask() {
  if (!_isStarted) return;
  _configurationManager->removeListener(self());
  _graphManager->removeListener(self());
  _obstacleManager->removeListener(self());
  if (auto positionManager = _positionManager.lock()) positionManager->removeListener(self());
  if (_currentSession) {
    // Detached before the abort, so that this manager does not have to handle the end of a session
    // it is dropping itself.
    _currentSession->removeListener(self());
    _currentSession->abort();
    _currentSession.reset();
  }
  pauseTimer();
  _isStarted = false;
  KVR_LOG_VERBOSE("PathManager stopped");
}

void __KVRPathManager::periodicTask() {
  if (_currentSession) _currentSession->recalculatePath(__KVRTime::now());
}

std::shared_ptr<__KVRPathfinder> __KVRPathManager::createPathfinder(int siteId) {
  // Only finished finders are cached. After a failure below, the next call for the site tries
  // again.
  auto found = _pathfinders.find(siteId);
  if (found != _pathfinders.end()) return found->second;
  KVR_LOG_VERBOSE("Creating Pathfinder for siteId = %d", siteId);
  std::shared_ptr<__KVRSite> site = _siteBuildingManager->getSite(siteId);
  if (!site) {
    KVR_LOG_WARNING("Site does not exist, cannot create Pathfinder");
    return nullptr;
  }
  const __KVRGeoPoint& centre = site->getCenter();
  if (!centre.isValid()) {
    KVR_LOG_WARNING("Site center point is not valid, cannot create Pathfinder");
    return nullptr;
  }
  // The graph and the obstacles are converted with the same site centre, so that walls and nodes
  // share one coordinate frame.
  auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(_graphManager->getGraphForSite(siteId), centre);
  auto configurations = configurationsOf(siteId);
  auto polygons = KVR::buildObstaclePolygons(_obstacleManager->getObstaclesForSite(siteId), centre, configurations);
  auto pathfinder = std::make_shared<__KVRPathfinder>(graph, configurations, _currentMode, _siteBuildingManager);
  // The trees are in place before the graph is processed, the order a change of obstacles also
  // follows. The finder enters the cache only after both steps.
  pathfinder->_bspTrees = KVR::buildBspTrees(polygons);
  pathfinder->processGraph();
  _pathfinders.emplace(siteId, pathfinder);
  return pathfinder;
}

void __KVRPathManager::configureForLocation(const __KVRLocation& location) {
  if (location._siteId == KVR::kUnsetInteger || location._buildingId == KVR::kUnsetInteger) {
    KVR_LOG_VERBOSE("Won't configure PathManager for location with invalid site/building");
    return;
  }
  // Called for its effect on the cache: the finder is then ready before a path is asked for. The
  // timer period below is set even if none could be made.
  createPathfinder(location._siteId);
  auto configuration = _configurationManager->getConfiguration(location._buildingId);
  // Without a configuration for the building the timer keeps the period it has.
  if (!configuration) return;
  _queue->setTimerPeriod(KVR::boundedSecondsItem(*configuration->_pathManager,
                                                 __KVRPathManagerConfiguration::kPathfindingPeriodInSeconds, 0.25,
                                                 KVR::kShortestTickSeconds, KVR::kLongestSettingSeconds));
}

void __KVRPathManager::onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {
  // Compared before _latestLocation is replaced. Locations in buildings 7, 7 and 9 configure on
  // the first and the third; a first location without a building equals the unset value and
  // configures nothing.
  const int previousBuilding = _latestLocation ? _latestLocation->_buildingId : KVR::kUnsetInteger;
  if (location._buildingId != previousBuilding) configureForLocation(location);
  // A new object each time instead of overwriting the old one, whose pointer has been handed to
  // the session.
  _latestLocation = std::make_shared<__KVRCalculatedLocation>(location);
  if (_currentSession) _currentSession->setSource(_latestLocation);
}

void __KVRPathManager::onConfigurationManagerChangedConfiguration() {
  for (auto& [siteId, pathfinder] : _pathfinders) pathfinder->updateConfigurations(configurationsOf(siteId));
  // Applies a changed navigation period at once; otherwise it would wait until the user enters
  // another building.
  if (_latestLocation) configureForLocation(*_latestLocation);
}

void __KVRPathManager::onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) {
  if (!site || !site->getCenter().isValid()) {
    KVR_LOG_WARNING("Site center point is not valid, won't update graph");
    return;
  }
  auto found = _pathfinders.find(site->_internalIdentifier);
  // A site without a finder needs no update, as createPathfinder fetches the graph when it is
  // first needed.
  if (found == _pathfinders.end()) return;
  auto graph = __KVRInternalGraphHelper::toInternalSiteGraph(_graphManager->getGraphForSite(site->_internalIdentifier),
                                                             site->getCenter());
  const std::shared_ptr<__KVRPathfinder>& pathfinder = found->second;
  // Processing is skipped when nothing that matters to routing has changed, and the finder then
  // keeps its old graph object.
  if (sameRoutingGraph(pathfinder->_internalGraph, graph)) return;
  pathfinder->_internalGraph = graph;
  pathfinder->processGraph();
}

void __KVRPathManager::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) {
  if (!site || !site->getCenter().isValid()) {
    KVR_LOG_WARNING("Site center point is not valid, won't update obstacles");
    return;
  }
  const int siteId = site->_internalIdentifier;
  auto found = _pathfinders.find(siteId);
  if (found == _pathfinders.end()) return;
  auto polygons = KVR::buildObstaclePolygons(_obstacleManager->getObstaclesForSite(siteId), site->getCenter(),
                                             configurationsOf(siteId));
  // Obstacles are not compared with the old ones: each report rebuilds the trees. The graph is
  // then processed again, although it is unchanged itself, so that its result matches the new
  // walls.
  found->second->_bspTrees = KVR::buildBspTrees(polygons);
  found->second->processGraph();
}

void __KVRPathManager::onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session,
                                                 __KVRPathSessionState state) {
  // Other states leave the session current and the timer running.
  if (state != kPathSessionArrived && state != kPathSessionAborted && state != kPathSessionFailed) return;
  // A session replaced meanwhile reports late: only the current one is let go.
  if (session != _currentSession) return;
  endCurrentSession();
}

// Expects a current session. Unlike stopTask it does not abort, since the session reported here
// has already ended.
void __KVRPathManager::endCurrentSession() {
  _currentSession->removeListener(self());
  _currentSession.reset();
  pauseTimer();
}

void __KVRPathManager::pauseTimer() {
  // The timer may be paused already: it starts that way, and a stop can follow the end of a
  // session.
  if (!_queue->isTimerPaused()) _queue->pauseTimer();
}

std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> __KVRPathManager::configurationsOf(int siteId) const {
  // Asked anew on every call, so that finders are built and updated with the configurations of
  // that moment.
  return _configurationManager->getConfigurations(siteId);
}
