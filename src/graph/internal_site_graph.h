// __KVRInternalSiteGraph: the routing graph of one site in its local plane, with lookup tables of its
// nodes by building, by building and level, and of its portals by building, level and group. The
// tables hold the same node objects as `_nodes`; nodes are never removed. Held through std::shared_ptr;
// changed only by its builder and by the path finder on its own processed copy.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include "foundation/number_conversion.h"
#include "foundation/uuid.h"
#include "graph/internal_graph_node.h"
#include "graph/internal_portal_node.h"

class __KVRInternalSiteGraph {
 public:
  using Node = std::shared_ptr<__KVRInternalGraphNode>;
  using PortalNode = std::shared_ptr<__KVRInternalPortalNode>;
  using Nodes = std::unordered_map<__KVRUuid, Node>;
  using PortalNodes = std::unordered_map<__KVRUuid, PortalNode>;
  // (building identifier, level index), ordered by building first.
  using BuildingLevel = std::pair<int32_t, int32_t>;

  // Copies the table and enters every entry into the lookup tables in the table's order.
  __KVRInternalSiteGraph(int32_t siteId, Nodes nodes);

  // False (with a warning, nothing changed) when a node of that identifier exists already.
  bool addNode(const Node& node);
  // A deep copy: every node cloned, the lookup tables rebuilt over the clones.
  std::shared_ptr<__KVRInternalSiteGraph> clone() const;
  // Same site and, per identifier, equal nodes (__KVRInternalGraphNode::isEqual).
  static bool isEqual(const __KVRInternalSiteGraph& a, const __KVRInternalSiteGraph& b);

  int32_t _siteId = KVR::kUnsetInteger;
  Nodes _nodes;
  std::map<int32_t, Nodes> _nodesByBuilding;
  std::map<BuildingLevel, Nodes> _nodesByBuildingAndLevel;
  PortalNodes _portalNodes;
  std::map<int32_t, PortalNodes> _portalNodesByBuilding;
  std::map<BuildingLevel, PortalNodes> _portalNodesByBuildingAndLevel;
  std::unordered_map<__KVRUuid, PortalNodes> _portalNodesByGroup;
  PortalNodes _interBuildingPortalNodes;
  std::map<int32_t, PortalNodes> _interBuildingPortalNodesByBuilding;
  std::map<BuildingLevel, PortalNodes> _interBuildingPortalNodesByBuildingAndLevel;

 private:
  void index(const __KVRUuid& key, const Node& node);
};
