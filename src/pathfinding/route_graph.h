// __KVRRouteGraph: the processed graph of a path finder with its nodes numbered densely, as the route
// search reads it: per node its position, its portal data (the group as a number, equal numbers for
// equal group identifiers) and its edges to nodes of the graph in the order of its neighbour table
// (identifiers of no node left out). Made once per processed graph; a search's attached nodes are
// numbered after the others and the edges of the nodes they changed are read again, and detaching puts
// it back. It also keeps each node's portal-exit estimate once a search has needed it, and the
// estimate's tables of each building (search_building_tables.h). Used on the path
// finder's queue only.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include "foundation/uuid.h"
#include "graph/internal_site_graph.h"
#include "graph_model/internal_position.h"

class __KVRSearchBuildingTables;

class __KVRRouteGraph {
 public:
  using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;
  static constexpr uint32_t kNoNode = UINT32_MAX;

  // The far node's portal data are kept in the edge too (portalKey), so that the moves of a node read
  // its edges only, and so is the time of walking it.
  struct Edge {
    uint32_t to = 0;
    uint32_t toPortal = 0;     // portalKey of the far node
    double walkingTime = 0.0;  // seconds: the planar distance over the edge's speed
  };
  static constexpr uint32_t kPortalBit = 1;
  static constexpr uint32_t kComfortableBit = 2;
  static constexpr uint32_t kAccessibleBit = 4;
  static constexpr int kGroupShift = 3;
  struct Node {
    __KVRInternalPosition position;
    uint32_t firstEdge = 0;
    uint32_t edgeCount = 0;
    bool isPortal = false;
    bool isInterBuildingPortal = false;
    bool isComfortable = false;
    bool isAccessible = false;
    uint32_t group = 0;             // portals only
    double portalTravelTime = 0.0;  // portals only, seconds as described (0 or less: none given)
  };

  explicit __KVRRouteGraph(const std::shared_ptr<__KVRInternalSiteGraph>& graph);

  // Whether it still numbers this graph as it was made (the same object with as many nodes).
  bool describes(const std::shared_ptr<__KVRInternalSiteGraph>& graph) const;
  // Numbers the nodes a search added and reads again the edges of the nodes it linked to them.
  void attach(const std::vector<NodePointer>& added, const std::vector<NodePointer>& changed);
  // Forgets the added nodes and reads again the edges of the changed ones (their tables are back to
  // what they held, perhaps in another order).
  void detach();

  uint32_t size() const { return static_cast<uint32_t>(_nodes.size()); }
  // The nodes of the graph itself, numbered below those a search attached.
  uint32_t baseSize() const { return _baseSize; }
  // Different for every route graph made, so that a search can tell that it reads another.
  uint64_t serial() const { return _serial; }
  // The nodes of the graph itself whose edges attach read again, until detach puts them back.
  uint32_t changedCount() const { return static_cast<uint32_t>(_changed.size()); }
  uint32_t changedNode(uint32_t k) const { return _changed[k].first; }
  uint32_t indexOf(const __KVRUuid& id) const {
    const auto found = _indices.find(id);
    return found == _indices.end() ? kNoNode : found->second;
  }
  const Node& node(uint32_t index) const { return _nodes[index]; }
  // 0 for an ordinary node; for a portal its bits and its group number above kGroupShift.
  static uint32_t portalKey(const Node& node) {
    if (!node.isPortal) return 0;
    return kPortalBit | (node.isComfortable ? kComfortableBit : 0) | (node.isAccessible ? kAccessibleBit : 0) |
           (node.group << kGroupShift);
  }
  const NodePointer& object(uint32_t index) const { return _objects[index]; }
  // All edges, each node's from its firstEdge on.
  const Edge* edges() const { return _edges.data(); }
  size_t edgeCount() const { return _edges.size(); }
  const Edge* edgesBegin(uint32_t index) const { return _edges.data() + _nodes[index].firstEdge; }
  const Edge* edgesEnd(uint32_t index) const { return edgesBegin(index) + _nodes[index].edgeCount; }
  // The edge from one node to another, null when there is none.
  const Edge* edge(uint32_t from, uint32_t to) const;
  // The nodes with an edge to the target, each once, in no fixed order.
  std::vector<uint32_t> nodesWithEdgeTo(uint32_t target) const;

  // The portals of the graph itself numbered 0, 1, 2 ... (a search's attached nodes are no portals).
  uint32_t portalCount() const { return static_cast<uint32_t>(_portals.size()); }
  uint32_t portalRank(uint32_t index) const { return _portalRanks[index]; }
  uint32_t portalNode(uint32_t rank) const { return _portals[rank]; }

  // The portal-exit estimate of a node as kept by an earlier search; NaN when not kept yet. Only nodes
  // of the processed graph itself keep theirs.
  double portalExit(uint32_t index) const { return index < _baseSize ? _portalExits[index] : std::nan(""); }
  void keepPortalExit(uint32_t index, double estimate) {
    if (index < _baseSize) _portalExits[index] = estimate;
  }
  // What the estimate keeps of each building for the searches over this graph.
  __KVRSearchBuildingTables& buildingTables() { return *_buildingTables; }

 private:
  // Numbers the node under its identifier (an identifier numbered already keeps its number).
  void add(const NodePointer& object);
  // Gives the node the next number; its identifier's entry is the caller's.
  void append(const NodePointer& object);
  uint32_t groupNumber(const __KVRUuid& group);
  // Reads the node's edges into the edge list: at its current place when the count is unchanged,
  // else at the end.
  void readEdges(uint32_t index);
  // The nodes with an edge to each node of the graph itself, from its own edges.
  void readIncoming();

  std::weak_ptr<__KVRInternalSiteGraph> _graph;
  uint64_t _serial = 0;
  bool _stale = false;
  size_t _graphSize = 0;
  uint32_t _baseSize = 0;
  size_t _baseEdges = 0;
  std::vector<Node> _nodes;
  std::vector<NodePointer> _objects;
  std::vector<Edge> _edges;
  std::unordered_map<__KVRUuid, uint32_t> _indices;
  std::unordered_map<__KVRUuid, uint32_t> _groups;
  std::vector<double> _portalExits;
  std::shared_ptr<__KVRSearchBuildingTables> _buildingTables;
  std::vector<uint32_t> _portalRanks;  // per node of the graph itself, kNoNode for no portal
  std::vector<uint32_t> _portals;
  std::vector<uint32_t> _incomingFirst;  // per node of the graph itself, into _incoming; one more at the end
  std::vector<uint32_t> _incoming;
  // What attach changed: the nodes whose edges it read again, with their former place.
  std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> _changed;
  std::vector<std::pair<uint32_t, double>> _reading;  // readEdges' far nodes and speeds, kept for its next call
};
