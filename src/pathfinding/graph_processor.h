// __KVRGraphProcessor: the path finder's prepared copy of a site's internal graph with what joining
// nodes to it needs: the obstacle trees per building level, the building configurations, the table of
// edges split so far and the connection grid. Portals are joined to it once when it is made; a search
// attaches its source and destination and takes them off again afterwards. Once it joins nodes, its
// processed graph is changed only through it (the ordinary edges of each level are kept). Used on its
// owner's queue only.
#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include "configuration/configuration.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_polygons.h"
#include "graph/virtual_grid.h"
#include "pathfinding/connection_path_container.h"
#include "pathfinding/graph_edge.h"
#include "pathfinding/level_edges.h"
#include "pathfinding/route_graph.h"

class __KVRGraphProcessor {
 public:
  using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;
  using SplitTable = std::map<GraphEdge, std::vector<__KVRUuid>>;

  // The source and destination nodes of one search; both null when there is no processed graph.
  struct SourceDestinationPair {
    NodePointer source;
    NodePointer destination;
  };

  // Copies both tables; the processed graph is a deep copy of the internal graph.
  __KVRGraphProcessor(const KVR::TypedBspTable& bspTrees,
                      const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations,
                      const std::shared_ptr<__KVRInternalSiteGraph>& internalGraph);

  // Joins the elevators of each shaft directly, then every portal that no ordinary node neighbours
  // to the ordinary edges of its level (logged when that fails).
  void connectDisconnectedPortalsToGraph();
  // Joins the node to the ordinary edges of its level (adding it first when addToGraph is set); false
  // when no connection was made, and then the node is not added.
  bool connectNodeToGraph(const NodePointer& node, bool addToGraph);
  // Adds the container's interior points as grid nodes and links the node along them to its end.
  void addConnectionPath(const NodePointer& node, const ConnectionPathContainer& container);

  // New source and destination nodes at the positions, joined to the processed graph (a failed join
  // is logged and leaves that node out). Everything attached is recorded so that
  // removeSourceDestination can take it off again.
  SourceDestinationPair addSourceDestination(const __KVRInternalPosition& source,
                                             const __KVRInternalPosition& destination);
  // Puts the processed graph and the split table back as they were before addSourceDestination: the
  // nodes it added leave the graph and its tables, the links it gave existing nodes are removed and
  // the split table loses the entries it gained. The nodes themselves stay intact for their holders.
  void removeSourceDestination();
  // The processed graph numbered for searches, with what the current search attached; null without a
  // processed graph. Made again when the graph was replaced, gained nodes or links outside a search.
  std::shared_ptr<__KVRRouteGraph> routeGraph();

  KVR::TypedBspTable _bspTrees;
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations;
  std::shared_ptr<__KVRInternalSiteGraph> _processedGraph;
  SplitTable _edges;
  std::shared_ptr<__KVRVirtualGrid> _connectionGrid;

 private:
  // What the current search attached, in the order it was attached.
  struct Attachment {
    bool active = false;
    std::vector<NodePointer> nodes;
    std::vector<std::pair<NodePointer, __KVRUuid>> links;  // edges given to nodes of the graph
    std::vector<std::pair<GraphEdge, bool>> splits;        // split table entry, whether it was created
  };

  // A connection node at the point of the edge, linked to the edge's ends and its earlier split nodes.
  NodePointer splitEdge(const GraphEdge& edge, const __KVRPoint& point, const __KVRInternalPosition& like);
  NodePointer straightTarget(const NodePointer& node, const GraphEdge& edge);
  // The level's ordinary edges as __KVRGraphProcessorHelper::getEdges gives them; null (logged) when
  // the level has no nodes. Joining nodes adds only connection and grid nodes, which have no ordinary
  // edges, so the edges are kept per level for the processed graph; what the current search attached
  // to its source is added.
  const __KVRLevelEdges* levelEdges(int32_t buildingId, int32_t levelIndex);
  void link(const NodePointer& from, const NodePointer& to);
  void linkBoth(const NodePointer& a, const NodePointer& b);
  void addNode(const NodePointer& node);
  void removeNode(const NodePointer& node);

  Attachment _attachment;
  std::shared_ptr<__KVRRouteGraph> _routeGraph;
  std::weak_ptr<__KVRInternalSiteGraph> _levelEdgesGraph;  // the graph _levelEdges describes
  std::map<__KVRInternalSiteGraph::BuildingLevel, __KVRLevelEdges> _levelEdges;
  __KVRLevelEdges _attachedLevelEdges;
};
