#include "pathfinding/graph_processor.h"

#include <algorithm>

#include "configuration/path_manager_configuration.h"
#include "graph/line.h"
#include "pathfinding/graph_processor_helper.h"
#include "pathfinding/pathfinder_helper.h"

namespace {

using Item = __KVRPathManagerConfiguration::Item;
using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;

constexpr double kEndNodeTolerance = 0.01;  // metres

void link(const NodePointer& from, const NodePointer& to) { from->addNeighbor({to->_id, 1.0}); }

void linkBoth(const NodePointer& a, const NodePointer& b) {
  link(a, b);
  link(b, a);
}

// How far along from -> to the point lies (unnormalised projection).
double along(const __KVRPoint& from, const __KVRPoint& to, const __KVRPoint& point) {
  return (point.x - from.x) * (to.x - from.x) + (point.y - from.y) * (to.y - from.y);
}

__KVRInternalPosition positionLike(const __KVRPoint& point, const __KVRInternalPosition& like) {
  return __KVRInternalPosition(point, like._levelIndex, like._siteId, like._buildingId);
}

}  // namespace

NodePointer __KVRGraphProcessor::splitEdge(const GraphEdge& edge, const __KVRPoint& point,
                                           const __KVRInternalPosition& like) {
  auto split = std::make_shared<__KVRInternalGraphNode>(positionLike(point, like),
                                                        KVR::kPathfindingClassConnectionNode);
  const NodePointer& first = edge.firstNode;
  const NodePointer& second = edge.secondNode;
  const bool forward = first->_neighbors.count(second->_id) != 0;
  const bool backward = second->_neighbors.count(first->_id) != 0;
  std::vector<__KVRUuid>& placed = _edges[edge];
  for (const __KVRUuid& id : placed) {
    const auto found = _graph->_nodes.find(id);
    if (found == _graph->_nodes.end()) continue;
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
  _graph->addNode(split);
  return split;
}

NodePointer __KVRGraphProcessor::straightTarget(const NodePointer& node, const GraphEdge& edge) {
  const __KVRPoint closest = KVR::closestPointOnLine(
      {edge.firstNode->_position._point, edge.secondNode->_position._point}, node->_position._point);
  if (KVR::planarDistance(closest, edge.firstNode->_position._point) <= kEndNodeTolerance) return edge.firstNode;
  if (KVR::planarDistance(closest, edge.secondNode->_position._point) <= kEndNodeTolerance) return edge.secondNode;
  return splitEdge(edge, closest, node->_position);
}

bool __KVRGraphProcessor::connectNodeToGraph(const NodePointer& node, bool addToGraph) {
  const int32_t building = node->_position._buildingId;
  const auto configuration = __KVRPathfinderHelper::getConfiguration(_configurations, building);
  const auto trees = __KVRPathfinderHelper::getBspTree(_typedBspTrees, building, node->_position._levelIndex);
  std::vector<ConnectionPathContainer> containers =
      __KVRGraphProcessorHelper::findConnectionPaths(node, _graph, trees, _virtualGrid, configuration);
  if (containers.empty()) return false;
  const double multiplier =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionObstaclePenaltyMultiplier, 10.0);
  const double margin =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionMaximumObstacleDifferenceForAlternatives, 2.0);
  std::stable_sort(containers.begin(), containers.end(), [multiplier](const auto& a, const auto& b) {
    return a.outsideLength + multiplier * a.insideLength < b.outsideLength + multiplier * b.insideLength;
  });
  if (addToGraph) _graph->addNode(node);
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
    _graph->addNode(interior);
    linkBoth(previous, interior);
    previous = interior;
  }
  linkBoth(previous, target);
}
