/*
 * Keeps a main table of nodes by identifier and a set of lookup tables over the same objects in
 * step. The constructor and addNode both file nodes through index, and clone goes through the
 * constructor, so one routine decides where a node belongs. Filing uses the building, level and
 * portal data a node has at that moment: changing them afterwards leaves the node under its old
 * keys.
 */
#include "graph/internal_site_graph.h"

#include "foundation/log.h"

__KVRInternalSiteGraph::__KVRInternalSiteGraph(int32_t siteId, Nodes nodes) : _siteId(siteId), _nodes(std::move(nodes)) {
  for (const auto& [key, node] : _nodes) {
    index(key, node);
  }
}

bool __KVRInternalSiteGraph::addNode(const Node& node) {
  if (!node) {
    KVR_LOG_WARNING("Null node cannot be added");
    return false;
  }
  // The insertion itself tells a taken identifier: one lookup in the large table, not two.
  if (!_nodes.emplace(node->_id, node).second) {
    KVR_LOG_WARNING("Node cannot be added, a node with the same id already exists");
    return false;
  }
  index(node->_id, node);
  return true;
}

// A null node, which the constructor lets into _nodes, gets no lookup entry. A plain node at
// building 7, level 2 enters two tables, under 7 and (7, 2); a portal enters four more, and one
// that joins buildings another three, nine in all.
void __KVRInternalSiteGraph::index(const __KVRUuid& key, const Node& node) {
  if (!node) {
    return;
  }
  const int32_t building = node->_position._buildingId;
  const BuildingLevel buildingLevel(building, node->_position._levelIndex);
  _nodesByBuilding[building].emplace(key, node);
  _nodesByBuildingAndLevel[buildingLevel].emplace(key, node);
  if (!node->isPortal()) {
    return;
  }
  // isPortal() is true only for the portal class.
  const PortalNode portal = std::static_pointer_cast<__KVRInternalPortalNode>(node);
  _portalNodes.emplace(key, portal);
  _portalNodesByBuilding[building].emplace(key, portal);
  _portalNodesByBuildingAndLevel[buildingLevel].emplace(key, portal);
  _portalNodesByGroup[portal->_portalInfo._groupId].emplace(key, portal);
  if (portal->_isInterBuildingPortal) {
    _interBuildingPortalNodes.emplace(key, portal);
    _interBuildingPortalNodesByBuilding[building].emplace(key, portal);
    _interBuildingPortalNodesByBuildingAndLevel[buildingLevel].emplace(key, portal);
  }
}

std::shared_ptr<__KVRInternalSiteGraph> __KVRInternalSiteGraph::clone() const {
  Nodes copies;
  copies.reserve(_nodes.size());
  for (const auto& [key, node] : _nodes) {
    // Clones keep their identifiers, and edges name their far node by identifier, so the copied
    // edges lead to the clones.
    copies.emplace(key, node ? node->clone() : nullptr);
  }
  return std::make_shared<__KVRInternalSiteGraph>(_siteId, std::move(copies));
}

bool __KVRInternalSiteGraph::isEqual(const __KVRInternalSiteGraph& a, const __KVRInternalSiteGraph& b) {
  if (a._siteId != b._siteId || a._nodes.size() != b._nodes.size()) {
    return false;
  }
  for (const auto& [key, node] : a._nodes) {
    const auto found = b._nodes.find(key);
    if (found == b._nodes.end()) {
      return false;
    }
    // With at least one side null, the pointers match only when both are null.
    if (!node || !found->second) {
      if (node != found->second) {
        return false;
      }
      continue;
    }
    if (!__KVRInternalGraphNode::isEqual(*node, *found->second)) {
      return false;
    }
  }
  return true;
}
