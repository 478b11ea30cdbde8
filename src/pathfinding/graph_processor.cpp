#include "pathfinding/graph_processor.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_set>

#include "configuration/path_manager_configuration.h"
#include "foundation/log.h"
#include "graph/line.h"
#include "pathfinding/graph_processor_helper.h"
#include "pathfinding/pathfinder_helper.h"

namespace {

using Item = __KVRPathManagerConfiguration::Item;
using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;


// A portal that some ordinary node of the graph neighbours; identifiers of no node are ignored.
bool isAttached(const __KVRInternalPortalNode& portal, const __KVRInternalSiteGraph& graph) {
  for (const auto& [id, neighbor] : portal._neighbors) {
    const auto found = graph._nodes.find(id);
    if (found != graph._nodes.end() && found->second && !found->second->isPortal()) return true;
  }
  return false;
}

// Takes the node out of the table and drops a table it leaves empty.
template <class Key>
void eraseFrom(std::map<Key, __KVRInternalSiteGraph::Nodes>& tables, const Key& key, const __KVRUuid& id) {
  const auto table = tables.find(key);
  if (table == tables.end()) return;
  table->second.erase(id);
  if (table->second.empty()) tables.erase(table);
}

// How far along from -> to the point lies (unnormalised projection).
double along(const __KVRPoint& from, const __KVRPoint& to, const __KVRPoint& point) {
  return (point.x - from.x) * (to.x - from.x) + (point.y - from.y) * (to.y - from.y);
}

__KVRInternalPosition positionLike(const __KVRPoint& point, const __KVRInternalPosition& like) {
  return __KVRInternalPosition(point, like._levelIndex, like._siteId, like._buildingId);
}

// The obstacle trees of a level that has none.
const std::shared_ptr<__KVRTypedBspTree>& openSpace() {
  static const auto trees = std::make_shared<__KVRTypedBspTree>();
  return trees;
}

}  // namespace

__KVRGraphProcessor::__KVRGraphProcessor(
    const KVR::TypedBspTable& bspTrees,
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations,
    const std::shared_ptr<__KVRInternalSiteGraph>& internalGraph)
    : _bspTrees(bspTrees),
      _configurations(configurations),
      _processedGraph(internalGraph ? internalGraph->clone() : nullptr) {}

void __KVRGraphProcessor::connectDisconnectedPortalsToGraph() {
  if (!_processedGraph) {
    KVR_LOG_WARNING("Cannot connect portal nodes, processed graph does not exist");
    return;
  }
  KVR_LOG_VERBOSE("Started connecting portal nodes");
  __KVRGraphProcessorHelper::connectElevatorNodes(_processedGraph);
  const __KVRInternalSiteGraph::PortalNodes portals = _processedGraph->_portalNodes;
  for (const auto& [id, portal] : portals) {
    if (isAttached(*portal, *_processedGraph)) continue;
    if (!connectNodeToGraph(portal, false)) {
      KVR_LOG_WARNING("Portal node %s could not be connected to the graph", portal->_id.toString().c_str());
    }
  }
  routeGraph();
  KVR_LOG_VERBOSE("Finished connecting portal nodes, pathfinding is ready for siteId = %d", _processedGraph->_siteId);
}

__KVRGraphProcessor::SourceDestinationPair __KVRGraphProcessor::addSourceDestination(
    const __KVRInternalPosition& source, const __KVRInternalPosition& destination) {
  if (!_processedGraph) {
    KVR_LOG_WARNING("Cannot add source/destination to graph, processed graph does not exist");
    return {};
  }
  removeSourceDestination();
  routeGraph();
  _attachment.active = true;
  SourceDestinationPair pair{std::make_shared<__KVRInternalGraphNode>(source, KVR::kPathfindingClassSource),
                             std::make_shared<__KVRInternalGraphNode>(destination, KVR::kPathfindingClassDestination)};
  if (!connectNodeToGraph(pair.source, true)) KVR_LOG_WARNING("Source node could not be connected to the graph");
  if (!connectNodeToGraph(pair.destination, true)) {
    KVR_LOG_WARNING("Destination node could not be connected to the graph");
  }
  // Both ends are numbered also when they could not be joined: the search starts and ends at them.
  std::vector<NodePointer> added = _attachment.nodes;
  added.push_back(pair.source);
  added.push_back(pair.destination);
  const std::unordered_set<NodePointer> attached(added.begin(), added.end());
  std::vector<NodePointer> changed;
  std::unordered_set<NodePointer> seen;
  for (const auto& [from, id] : _attachment.links) {
    if (attached.count(from) == 0 && seen.insert(from).second) changed.push_back(from);
  }
  _routeGraph->attach(added, changed);
  return pair;
}

void __KVRGraphProcessor::removeSourceDestination() {
  if (!_attachment.active) return;
  const std::unordered_set<NodePointer> attached(_attachment.nodes.begin(), _attachment.nodes.end());
  for (const auto& [from, id] : _attachment.links) {
    if (attached.count(from) == 0) from->_neighbors.erase(id);
  }
  for (auto split = _attachment.splits.rbegin(); split != _attachment.splits.rend(); ++split) {
    const auto entry = _edges.find(split->first);
    if (entry == _edges.end()) continue;
    if (split->second) {
      _edges.erase(entry);
    } else if (!entry->second.empty()) {
      entry->second.pop_back();
    }
  }
  for (const NodePointer& node : _attachment.nodes) removeNode(node);
  _attachment = Attachment();
  if (_routeGraph) _routeGraph->detach();
}

std::shared_ptr<__KVRRouteGraph> __KVRGraphProcessor::routeGraph() {
  if (!_processedGraph) {
    _routeGraph.reset();
  } else if (!_attachment.active && (!_routeGraph || !_routeGraph->describes(_processedGraph))) {
    _routeGraph = std::make_shared<__KVRRouteGraph>(_processedGraph);
  }
  return _routeGraph;
}

void __KVRGraphProcessor::link(const NodePointer& from, const NodePointer& to) {
  if (!from->_neighbors.emplace(to->_id, __KVRInternalGraphNeighbor(to->_id, 1.0)).second) return;
  if (_attachment.active) {
    _attachment.links.emplace_back(from, to->_id);
  } else {
    _routeGraph.reset();  // a lasting change: number the graph again
  }
}

void __KVRGraphProcessor::linkBoth(const NodePointer& a, const NodePointer& b) {
  link(a, b);
  link(b, a);
}

void __KVRGraphProcessor::addNode(const NodePointer& node) {
  if (_processedGraph->addNode(node) && _attachment.active) _attachment.nodes.push_back(node);
}

// Only what a search attaches leaves again: ordinary nodes, so the portal tables are not touched.
void __KVRGraphProcessor::removeNode(const NodePointer& node) {
  __KVRInternalSiteGraph& graph = *_processedGraph;
  const __KVRUuid& id = node->_id;
  graph._nodes.erase(id);
  eraseFrom(graph._nodesByBuilding, node->_position._buildingId, id);
  eraseFrom(graph._nodesByBuildingAndLevel,
            __KVRInternalSiteGraph::BuildingLevel(node->_position._buildingId, node->_position._levelIndex), id);
}

NodePointer __KVRGraphProcessor::splitEdge(const GraphEdge& edge, const __KVRPoint& point,
                                           const __KVRInternalPosition& like) {
  auto split =
      std::make_shared<__KVRInternalGraphNode>(positionLike(point, like), KVR::kPathfindingClassConnectionNode);
  const NodePointer& first = edge.firstNode;
  const NodePointer& second = edge.secondNode;
  const bool forward = first->_neighbors.count(second->_id) != 0;
  const bool backward = second->_neighbors.count(first->_id) != 0;
  const auto [entry, created] = _edges.try_emplace(edge);
  if (_attachment.active) _attachment.splits.emplace_back(entry->first, created);
  std::vector<__KVRUuid>& placed = entry->second;
  for (const __KVRUuid& id : placed) {
    const auto found = _processedGraph->_nodes.find(id);
    if (found == _processedGraph->_nodes.end()) continue;
    const NodePointer& earlier = found->second;
    if (forward == backward) {
      linkBoth(split, earlier);
      continue;
    }
    // A one-way edge: split nodes follow its direction only.
    const __KVRPoint& from = (forward ? first : second)->_position._point;
    const __KVRPoint& to = (forward ? second : first)->_position._point;
    if (along(from, to, earlier->_position._point) > along(from, to, point)) {
      link(split, earlier);
    } else {
      link(earlier, split);
    }
  }
  placed.push_back(split->_id);
  if (forward) {
    link(first, split);
    link(split, second);
  }
  if (backward) {
    link(second, split);
    link(split, first);
  }
  addNode(split);
  return split;
}

NodePointer __KVRGraphProcessor::straightTarget(const NodePointer& node, const GraphEdge& edge) {
  const __KVRPoint closest = KVR::closestPointOnLine(
      {edge.firstNode->_position._point, edge.secondNode->_position._point}, node->_position._point);
  if (NodePointer end = edge.endNodeAt(closest)) return end;
  return splitEdge(edge, closest, node->_position);
}

const __KVRLevelEdges* __KVRGraphProcessor::levelEdges(int32_t buildingId, int32_t levelIndex) {
  if (_levelEdgesGraph.lock() != _processedGraph) {
    _levelEdges.clear();
    _levelEdgesGraph = _processedGraph;
  }
  const __KVRInternalSiteGraph::BuildingLevel level(buildingId, levelIndex);
  const auto known = _levelEdges.find(level);
  if (known == _levelEdges.end()) {
    if (_processedGraph->_nodesByBuildingAndLevel.count(level) == 0) {
      __KVRGraphProcessorHelper::getEdges(_processedGraph, buildingId, levelIndex);  // logs the missing level
      return nullptr;
    }
    std::vector<GraphEdge> edges = __KVRGraphProcessorHelper::getEdges(_processedGraph, buildingId, levelIndex);
    // What the current search attached does not stay.
    const std::unordered_set<NodePointer> attached(_attachment.nodes.begin(), _attachment.nodes.end());
    const auto isAttached = [&attached](const GraphEdge& edge) {
      return attached.count(edge.firstNode) != 0 || attached.count(edge.secondNode) != 0;
    };
    if (attached.empty() || std::none_of(edges.begin(), edges.end(), isAttached)) {
      return &_levelEdges.emplace(level, __KVRLevelEdges(std::move(edges))).first->second;
    }
    std::vector<GraphEdge> kept;
    std::remove_copy_if(edges.begin(), edges.end(), std::back_inserter(kept), isAttached);
    _levelEdges.emplace(level, __KVRLevelEdges(std::move(kept)));
    _attachedLevelEdges = __KVRLevelEdges(std::move(edges));
    return &_attachedLevelEdges;
  }
  // Every edge the current search made leaves a node it recorded.
  std::set<GraphEdge> added;
  for (const auto& [from, id] : _attachment.links) {
    if (from->_position._buildingId != buildingId || from->_position._levelIndex != levelIndex ||
        !__KVRGraphProcessorHelper::isOrdinary(*from)) {
      continue;
    }
    const auto to = _processedGraph->_nodes.find(id);
    if (to != _processedGraph->_nodes.end() && __KVRGraphProcessorHelper::isOrdinary(*to->second)) {
      added.emplace(from, to->second);
    }
  }
  if (added.empty()) return &known->second;
  _attachedLevelEdges = __KVRLevelEdges(known->second, std::vector<GraphEdge>(added.begin(), added.end()));
  return &_attachedLevelEdges;
}

bool __KVRGraphProcessor::connectNodeToGraph(const NodePointer& node, bool addToGraph) {
  const int32_t building = node->_position._buildingId;
  const auto configuration = __KVRPathfinderHelper::getConfiguration(_configurations, building)->_pathManager;
  auto trees = __KVRPathfinderHelper::getBspTree(_bspTrees, building, node->_position._levelIndex);
  // A level without obstacle trees is open space: every way on it is straight.
  if (!trees) trees = openSpace();
  std::vector<ConnectionPathContainer> containers;
  if (!_processedGraph) {
    // Logs why nothing can be joined.
    containers =
        __KVRGraphProcessorHelper::findConnectionPaths(node, _processedGraph, trees, _connectionGrid, configuration);
  } else if (const __KVRLevelEdges* edges = levelEdges(building, node->_position._levelIndex)) {
    containers = __KVRGraphProcessorHelper::findConnectionPaths(node, *edges, trees, _connectionGrid, configuration);
  }
  if (containers.empty()) return false;
  const double multiplier =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionObstaclePenaltyMultiplier, 10.0);
  const double margin =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionMaximumObstacleDifferenceForAlternatives, 2.0);
  std::stable_sort(containers.begin(), containers.end(), [multiplier](const auto& a, const auto& b) {
    return a.outsideLength + multiplier * a.insideLength < b.outsideLength + multiplier * b.insideLength;
  });
  if (addToGraph) addNode(node);
  if (containers.size() == 1 && containers[0].path.empty()) {
    linkBoth(node, straightTarget(node, containers[0].edge));
    return true;
  }
  addConnectionPath(node, containers[0]);
  for (size_t index = 1; index < containers.size(); ++index) {
    if (containers[index].insideLength - containers[0].insideLength > margin) break;
    addConnectionPath(node, containers[index]);
  }
  return true;
}

void __KVRGraphProcessor::addConnectionPath(const NodePointer& node, const ConnectionPathContainer& container) {
  const NodePointer target =
      container.endNode ? container.endNode : splitEdge(container.edge, container.path.back(), node->_position);
  NodePointer previous = node;
  for (size_t index = 1; index + 1 < container.path.size(); ++index) {
    auto interior = std::make_shared<__KVRInternalGraphNode>(positionLike(container.path[index], node->_position),
                                                             KVR::kPathfindingClassVirtualGridNode);
    addNode(interior);
    linkBoth(previous, interior);
    previous = interior;
  }
  linkBoth(previous, target);
}
