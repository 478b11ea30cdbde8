// __KVRGraphProcessorHelper: the steps of preparing the graph that need no processor state: the
// ordinary edges of a level, the ways from a node to its nearest edges around obstacles, and the
// direct edges between the elevators of one shaft.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "configuration/configuration_section.h"
#include "geometry/typed_bsp_tree.h"
#include "graph/internal_site_graph.h"
#include "graph/virtual_grid.h"
#include "pathfinding/connection_path_container.h"
#include "pathfinding/graph_edge.h"
#include "pathfinding/level_edges.h"

class __KVRGraphProcessorHelper {
 public:
  __KVRGraphProcessorHelper() = delete;
  // Every edge between two ordinary nodes (no portal, no connection or grid node) of the level, once, in
  // the edges' order.
  static std::vector<GraphEdge> getEdges(const std::shared_ptr<__KVRInternalSiteGraph>& graph, int32_t buildingId,
                                         int32_t levelIndex);
  // The ways from the node to its candidate edges that enter no obstacle, in candidate order, or the
  // straight fallback to the nearest edge reachable in a straight line; the grid is made or replaced
  // when its cell count differs from the configured one, and placed on the node.
  static std::vector<ConnectionPathContainer> findConnectionPaths(
      const std::shared_ptr<__KVRInternalGraphNode>& node, const std::shared_ptr<__KVRInternalSiteGraph>& graph,
      const std::shared_ptr<__KVRTypedBspTree>& trees, std::shared_ptr<__KVRVirtualGrid>& grid,
      const std::shared_ptr<__KVRConfigurationSection>& configuration);
  // The same over the level's edges as getEdges gives them, in its order; trees not null.
  static std::vector<ConnectionPathContainer> findConnectionPaths(
      const std::shared_ptr<__KVRInternalGraphNode>& node, const __KVRLevelEdges& edges,
      const std::shared_ptr<__KVRTypedBspTree>& trees, std::shared_ptr<__KVRVirtualGrid>& grid,
      const std::shared_ptr<__KVRConfigurationSection>& configuration);
  // No portal, no connection or grid node: a node whose edges count as edges of its level.
  static bool isOrdinary(const __KVRInternalGraphNode& node);
  // Gives every elevator node an edge (speed 1.0) to each portal of its group that it reaches through
  // portals of that group and has no edge to yet; each elevator gains edges of its own only.
  static void connectElevatorNodes(const std::shared_ptr<__KVRInternalSiteGraph>& graph);
  // "elevator" or "lift", the letters A to Z compared without regard to case, every other byte exactly.
  static bool isElevatorName(const std::string& name);
};
