#include "pathfinding/graph_processor_helper.h"

#include <algorithm>
#include <unordered_set>

#include "configuration/bounded_item.h"
#include "configuration/path_manager_configuration.h"
#include "foundation/log.h"
#include "geometry/typed_bsp_splitter.h"
#include "graph/line.h"

namespace {

using Item = __KVRPathManagerConfiguration::Item;
using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;


GraphEdge withDistance(GraphEdge edge, double distance) {
  edge.distance = distance;
  return edge;
}

bool isInsideSomeTree(const __KVRTypedBspTree& trees, const __KVRPoint& point) {
  for (const auto& entry : trees.getTrees()) {
    if (entry.second && !entry.second->empty() && entry.second->isPointInside(point)) return true;
  }
  return false;
}

using EdgeOrder = __KVRLevelEdges::Order;

// The nearest edge whose closest point the node sees in a straight line; invalid when there is none
// or the node lies inside an obstacle.
GraphEdge straightFallback(const __KVRLevelEdges& edges, const EdgeOrder& order, const __KVRPoint& position,
                           const __KVRTypedBspTree& trees) {
  if (isInsideSomeTree(trees, position)) return GraphEdge();
  for (const auto& [distance, index] : order) {
    const __KVRPoint closest = KVR::closestPointOnLine(edges.line(index), position);
    if (!KVR::anyBspTreeIntersectsSegment(trees, {position, closest})) {
      return withDistance(edges.edge(index), distance);
    }
  }
  return GraphEdge();
}

// Fills the lengths; false when the way passes into an obstacle type it was not already in.
bool measure(const std::vector<__KVRPoint>& path, const __KVRTypedBspTree& trees, __KVRTypedBspSplitter& pieces,
             ConnectionPathContainer& container) {
  pieces.clear();
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    if (pieces.append(trees, {path[k], path[k + 1]}) == 0) pieces.appendFree({path[k], path[k + 1]});
  }
  for (size_t index = 0; index < pieces.size(); ++index) {
    const __KVRBspSegment& piece = pieces.segment(index);
    const double length = KVR::planarDistance(piece.start, piece.end);
    (pieces.isFree(index) ? container.outsideLength : container.insideLength) += length;
    if (index > 0 && pieces.entersTypeOutside(index, index - 1)) return false;
  }
  return true;
}


}  // namespace

std::vector<GraphEdge> __KVRGraphProcessorHelper::getEdges(const std::shared_ptr<__KVRInternalSiteGraph>& graph,
                                                           int32_t buildingId, int32_t levelIndex) {
  std::vector<GraphEdge> edges;
  const auto level = graph->_nodesByBuildingAndLevel.find({buildingId, levelIndex});
  if (level == graph->_nodesByBuildingAndLevel.end()) {
    KVR_LOG_WARNING("Failed to get nodes on building %d, level %d", buildingId, levelIndex);
    return edges;
  }
  const __KVRInternalSiteGraph::Nodes& nodes = level->second;
  for (const auto& [id, node] : nodes) {
    if (!isOrdinary(*node)) continue;
    for (const auto& [farId, neighbor] : node->_neighbors) {
      // The level's table files the same node under the same key and is far smaller than the graph's.
      auto far = nodes.find(farId);
      if (far == nodes.end()) {
        far = graph->_nodes.find(farId);
        if (far == graph->_nodes.end()) continue;
      }
      if (isOrdinary(*far->second)) edges.emplace_back(node, far->second);
    }
  }
  // Each edge once, the first met of equal ones kept, as a set would hold them.
  std::stable_sort(edges.begin(), edges.end());
  const auto same = [](const GraphEdge& a, const GraphEdge& b) { return !(a < b) && !(b < a); };
  edges.erase(std::unique(edges.begin(), edges.end(), same), edges.end());
  return edges;
}

std::vector<ConnectionPathContainer> __KVRGraphProcessorHelper::findConnectionPaths(
    const std::shared_ptr<__KVRInternalGraphNode>& node, const std::shared_ptr<__KVRInternalSiteGraph>& graph,
    const std::shared_ptr<__KVRTypedBspTree>& trees, std::shared_ptr<__KVRVirtualGrid>& grid,
    const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  if (!graph) {
    KVR_LOG_WARNING("Cannot add connection to graph, processed graph does not exist");
    return {};
  }
  if (!trees) {
    KVR_LOG_WARNING("BSP tree does not exist");
    return {};
  }
  return findConnectionPaths(node,
                             __KVRLevelEdges(getEdges(graph, node->_position._buildingId, node->_position._levelIndex)),
                             trees, grid, configuration);
}

std::vector<ConnectionPathContainer> __KVRGraphProcessorHelper::findConnectionPaths(
    const std::shared_ptr<__KVRInternalGraphNode>& node, const __KVRLevelEdges& edges,
    const std::shared_ptr<__KVRTypedBspTree>& trees, std::shared_ptr<__KVRVirtualGrid>& grid,
    const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  const double radius = configuration->get<double, __KVRFloat>(Item::kNodeConnectionGridRadius, 10.0);
  // 100 steps in the radius (a lattice of 201 x 201 points) keeps a grid within a few megabytes.
  const auto cellCount = static_cast<int32_t>(
      KVR::boundedIntegerItem(*configuration, Item::kNodeConnectionGridCellCountInRadius, 20, 0, 100));
  const long long maximumEdges = configuration->get<long long, __KVRInteger>(Item::kNodeConnectionMaximumEdgeCount, 10);
  const double multiplier =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionObstaclePenaltyMultiplier, 10.0);
  const double penetration =
      configuration->get<double, __KVRFloat>(Item::kNodeConnectionObstaclePenetrationPenalty, 100.0);
  const __KVRPoint position = node->_position._point;

  if (edges.empty()) return {};
  // Only the candidates are needed unless the straight fallback has to look further.
  const size_t limit = std::min(edges.size(), static_cast<size_t>(std::max(maximumEdges, 0LL)));
  EdgeOrder order = edges.nearest(position, std::max<size_t>(limit, 1));
  size_t candidates = 0;
  while (candidates < limit && order[candidates].first <= radius) ++candidates;
  candidates = std::max<size_t>(candidates, 1);

  if (!grid || grid->getCellCount() != cellCount) grid = std::make_shared<__KVRVirtualGrid>(cellCount);
  grid->place(position, radius, trees);

  std::vector<ConnectionPathContainer> containers;
  __KVRTypedBspSplitter pieces;
  for (size_t rank = 0; rank < candidates; ++rank) {
    const GraphEdge& edge = edges.edge(order[rank].second);
    const __KVRLine& line = edges.line(order[rank].second);
    const __KVRPoint closest = KVR::closestPointOnLine(line, position);
    const std::vector<__KVRPoint> path = KVR::anyBspTreeIntersectsSegment(*trees, {position, closest})
                                             ? grid->findPath(line, multiplier, penetration)
                                             : std::vector<__KVRPoint>{position, closest};
    if (path.size() < 2) continue;
    ConnectionPathContainer container;
    if (!measure(path, *trees, pieces, container)) continue;
    container.endNode = edge.endNodeAt(path.back());
    const bool endTaken = container.endNode && std::any_of(containers.begin(), containers.end(), [&](const auto& c) {
                            return c.endNode == container.endNode;
                          });
    if (endTaken) continue;
    container.path = path;
    container.edge = withDistance(edge, order[rank].first);
    containers.push_back(std::move(container));
  }
  if (containers.empty()) {
    // Only looked for when no way over the candidates was found.
    const GraphEdge fallback = straightFallback(edges, edges.order(position), position, *trees);
    if (fallback.valid) {
      ConnectionPathContainer container;
      container.edge = fallback;
      containers.push_back(std::move(container));
    }
  }
  return containers;
}

bool __KVRGraphProcessorHelper::isOrdinary(const __KVRInternalGraphNode& node) {
  return !node.isPortal() && node._pathfindingClass != KVR::kPathfindingClassConnectionNode &&
         node._pathfindingClass != KVR::kPathfindingClassVirtualGridNode;
}

bool __KVRGraphProcessorHelper::isElevatorName(const std::string& name) {
  const auto equalsFolded = [&name](const char* word) {
    size_t index = 0;
    for (; word[index] != '\0'; ++index) {
      if (index >= name.size()) return false;
      char letter = name[index];
      if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
      if (letter != word[index]) return false;
    }
    return index == name.size();
  };
  return equalsFolded("elevator") || equalsFolded("lift");
}

void __KVRGraphProcessorHelper::connectElevatorNodes(const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  const __KVRInternalSiteGraph::PortalNodes portals = graph->_portalNodes;
  for (const auto& [elevatorId, elevator] : portals) {
    if (!isElevatorName(elevator->_portalInfo._name)) continue;
    const __KVRUuid& group = elevator->_portalInfo._groupId;
    std::vector<NodePointer> work{elevator};
    std::unordered_set<__KVRUuid> visited;
    while (!work.empty()) {
      const NodePointer node = work.back();
      work.pop_back();
      if (!visited.insert(node->_id).second) continue;
      if (node != elevator && elevator->_neighbors.count(node->_id) == 0) {
        KVR_LOG_VERBOSE("Connecting elevator node %s to elevator node %s", elevator->_id.toString().c_str(),
                        node->_id.toString().c_str());
        elevator->addNeighbor({node->_id, 1.0});
      }
      for (const auto& [id, neighbor] : node->_neighbors) {
        if (visited.count(id) != 0) continue;
        const auto found = graph->_portalNodes.find(id);
        if (found != graph->_portalNodes.end() && found->second->_portalInfo._groupId == group) {
          work.push_back(found->second);
        }
      }
    }
  }
}
