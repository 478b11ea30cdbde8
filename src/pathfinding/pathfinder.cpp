/*
 * Answers a route request by joining its two ends to the processed graph, searching that graph,
 * and deriving the smoothed line, the simplified line and the directions from the node chain
 * found. findPath gives no route until processGraph has built the graph processor and the
 * direction calculator; updateConfigurations runs processGraph again when the table's contents
 * differ. The processed graph is shared from one request to the next, so findPath takes the ends
 * out again once search has copied what it needs into path nodes.
 */
#include "pathfinding/pathfinder.h"

#include <utility>

#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "pathfinding/direction_calculator.h"
#include "pathfinding/path_smoothing.h"
#include "pathfinding/route_graph.h"
#include "pathfinding/route_search.h"
#include "pathfinding/search_heuristic.h"
#include "pathfinding/travel_time.h"

namespace {

using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;

// Equal sizes, with every building of current found in next, mean that both tables hold the same
// buildings, so next needs no pass of its own. Configurations are compared by content: a table of
// other but equal objects counts as the same.
bool sameConfigurations(const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& current,
                        const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& next) {
  if (current.size() != next.size()) return false;
  for (const auto& [building, configuration] : current) {
    const auto found = next.find(building);
    if (found == next.end()) return false;
    // A null configuration matches only another null one; contents are compared only when both are
    // set.
    if (!configuration || !found->second) {
      if (configuration != found->second) return false;
    } else if (!(*configuration == *found->second)) {
      return false;
    }
  }
  return true;
}

// The position comes from the route graph's copy, which lies in one array, so that only a portal's
// node object, for its description, is fetched.
__KVRInternalPathNode pathNodeOf(const __KVRRouteGraph& routes, uint32_t index) {
  const __KVRRouteGraph::Node& node = routes.node(index);
  __KVRInternalPathNode pathNode;
  pathNode._position = node.position;
  // The flag was taken from this same object's isPortal() when the route graph copied it, which is
  // what makes the downcast valid.
  if (node.isPortal) {
    pathNode._portalInfo = static_cast<const __KVRInternalPortalNode&>(*routes.object(index))._portalInfo;
  }
  return pathNode;
}

}  // namespace

std::vector<__KVRInternalPathNode> __KVRPathfinder::search(const __KVRGraphProcessor::SourceDestinationPair& ends,
                                                           const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  const std::shared_ptr<__KVRRouteGraph> routes = _graphProcessor->routeGraph();
  __KVRSearchHeuristic heuristic(_configurations, routes, ends.destination, graph);
  // The result holds indices in this route graph's numbering, so they are turned into positions
  // and portal descriptions here, before findPath has the ends removed.
  const std::vector<uint32_t>& found = _routeSearch.findPath(*routes, _mode, routes->indexOf(ends.source->_id),
                                                            routes->indexOf(ends.destination->_id), heuristic);
  std::vector<__KVRInternalPathNode> nodes;
  nodes.reserve(found.size());
  for (const uint32_t node : found) nodes.push_back(pathNodeOf(*routes, node));
  return nodes;
}

__KVRPathfinder::__KVRPathfinder(std::shared_ptr<__KVRInternalSiteGraph> internalGraph,
                                 std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations, int mode,
                                 std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager)
    : _internalGraph(std::move(internalGraph)),
      _configurations(std::move(configurations)),
      _mode(mode),
      _siteBuildingManager(std::move(siteBuildingManager)) {}

bool __KVRPathfinder::isReady(bool shouldLog) const {
  if (_configurations.empty()) {
    if (shouldLog) KVR_LOG_WARNING("Configurations are not set, pathfinding won't work");
    return false;
  }
  if (_bspTrees.empty()) {
    if (shouldLog) KVR_LOG_WARNING("Obstacles do not exist, pathfinding won't work");
    return false;
  }
  if (!_internalGraph || _internalGraph->_nodes.empty()) {
    if (shouldLog) KVR_LOG_WARNING("Pathfinding graph does not exist, pathfinding won't work");
    return false;
  }
  return true;
}

void __KVRPathfinder::processGraph() {
  if (!isReady(false)) return;
  _directionCalculator = std::make_shared<__KVRDirectionCalculator>(_configurations, _siteBuildingManager);
  // Kept in a local until its portals are connected, so that the member never holds a
  // half-prepared processor.
  auto processor = std::make_shared<__KVRGraphProcessor>(_bspTrees, _configurations, _internalGraph);
  processor->connectDisconnectedPortalsToGraph();
  _graphProcessor = std::move(processor);
}

void __KVRPathfinder::updateConfigurations(
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations) {
  if (configurations.empty() || sameConfigurations(_configurations, configurations)) {
    KVR_LOG_VERBOSE("Configurations did not change, won't update");
    return;
  }
  _configurations = configurations;
  processGraph();
}

std::shared_ptr<__KVRInternalPath> __KVRPathfinder::findPath(const __KVRInternalPosition& source,
                                                             const __KVRInternalPosition& destination, double heading,
                                                             __KVRTime::TimePoint time) {
  if (!isReady(true)) return nullptr;
  if (!_graphProcessor) {
    KVR_LOG_WARNING("Cannot add source/destination to graph, processed graph does not exist");
    return nullptr;
  }
  const __KVRGraphProcessor::SourceDestinationPair ends = _graphProcessor->addSourceDestination(source, destination);
  if (!ends.source || !ends.destination) return nullptr;
  const std::shared_ptr<__KVRInternalSiteGraph> graph = _graphProcessor->_processedGraph;
  if (!graph) {
    KVR_LOG_WARNING("Cannot find path, pathfinding graph could not be processed");
    return nullptr;
  }
  std::vector<__KVRInternalPathNode> found = search(ends, graph);
  // Comes before the check for an empty result, so that a failed search also leaves the processed
  // graph without the two ends.
  _graphProcessor->removeSourceDestination();
  if (found.empty()) {
    KVR_LOG_WARNING("Could not find path between two valid nodes");
    return nullptr;
  }
  auto path = std::make_shared<__KVRInternalPath>();
  path->_metroNodes = std::move(found);
  // Each step works on the result of the one before: nodes as found, then smoothed, then
  // simplified. Directions, distance and travel time all come from the simplified nodes and so
  // describe the same line.
  path->_nodes = KVR::performOperation(KVR::smoothPath, path->_metroNodes, _bspTrees, _configurations);
  path->_directionalNodes = KVR::performOperation(KVR::simplifyPath, path->_nodes, _bspTrees, _configurations);
  // processGraph sets the calculator before the processor, so the check for a processor above
  // covers the calculator too.
  path->_directions = _directionCalculator->calculateDirections(path->_directionalNodes, heading,
                                                                static_cast<__KVRPathfindingMode>(_mode));
  path->_timestamp = time;
  path->_directionsTimestamp = time;
  path->_walkingDistance = KVR::pathWalkingDistance(path->_directionalNodes);
  path->_travelTime = KVR::pathTravelTime(path->_directionalNodes, _configurations);
  return path;
}
