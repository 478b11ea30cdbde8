// __KVRGraphProcessor: the path finder's prepared copy of a site's internal graph with what joining
// nodes to it needs: the obstacle trees per building level, the building configurations, the table of
// edges split so far and the virtual grid. Used on its owner's queue only.
#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "configuration/configuration.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_polygons.h"
#include "graph/virtual_grid.h"
#include "pathfinding/connection_path_container.h"
#include "pathfinding/graph_edge.h"

class __KVRGraphProcessor {
 public:
  using SplitTable = std::map<GraphEdge, std::vector<__KVRUuid>>;

  // Joins the node to the ordinary edges of its level (adding it first when addToGraph is set); false
  // when no connection was made, and then the node is not added.
  bool connectNodeToGraph(const std::shared_ptr<__KVRInternalGraphNode>& node, bool addToGraph);
  // Adds the container's interior points as grid nodes and links the node along them to its end.
  void addConnectionPath(const std::shared_ptr<__KVRInternalGraphNode>& node, const ConnectionPathContainer& container);

  KVR::TypedBspTable _typedBspTrees;
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations;
  std::shared_ptr<__KVRInternalSiteGraph> _graph;
  SplitTable _edges;
  std::shared_ptr<__KVRVirtualGrid> _virtualGrid;

 private:
  // A connection node at the point of the edge, linked to the edge's ends and its earlier split nodes.
  std::shared_ptr<__KVRInternalGraphNode> splitEdge(const GraphEdge& edge, const __KVRPoint& point,
                                                    const __KVRInternalPosition& like);
  std::shared_ptr<__KVRInternalGraphNode> straightTarget(const std::shared_ptr<__KVRInternalGraphNode>& node,
                                                         const GraphEdge& edge);
};
