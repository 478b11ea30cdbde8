#include "pathfinding/route_neighbors.h"

#include "pathfinding/pathfinding_mode.h"

namespace KVR {
namespace {

bool allowedByMode(const __KVRInternalPortalNode& portal, int mode) {
  if (mode == kPathfindingModeComfortablePortalsOnly) return portal._portalInfo._isComfortable;
  if (mode == kPathfindingModeAccessiblePortalsOnly) return portal._portalInfo._isAccessible;
  return true;
}

const __KVRUuid& groupOf(const __KVRInternalGraphNode& portal) {
  return static_cast<const __KVRInternalPortalNode&>(portal)._portalInfo._groupId;
}

}  // namespace

std::vector<std::shared_ptr<__KVRInternalGraphNode>> routeNeighbors(
    const __KVRInternalSiteGraph& graph, int mode, const std::shared_ptr<__KVRInternalGraphNode>& node,
    const std::shared_ptr<__KVRInternalGraphNode>& reachedFrom) {
  const bool entering = node->isPortal() && (!reachedFrom || !reachedFrom->isPortal());
  std::vector<std::shared_ptr<__KVRInternalGraphNode>> moves;
  moves.reserve(node->_neighbors.size());
  for (const auto& [id, neighbor] : node->_neighbors) {
    const auto found = graph._nodes.find(id);
    if (found == graph._nodes.end()) continue;
    const std::shared_ptr<__KVRInternalGraphNode>& next = found->second;
    if (!next->isPortal()) {
      if (!entering) moves.push_back(next);
      continue;
    }
    if (!allowedByMode(static_cast<const __KVRInternalPortalNode&>(*next), mode)) continue;
    if (!entering) {
      moves.push_back(next);
    } else if (groupOf(*next) == groupOf(*node)) {
      moves.push_back(next->clone());
    }
  }
  return moves;
}

}  // namespace KVR
