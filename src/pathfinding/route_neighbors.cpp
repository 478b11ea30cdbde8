#include "pathfinding/route_neighbors.h"

#include "pathfinding/pathfinding_mode.h"

bool __KVRRouteStates::allowedByMode(uint32_t portalKey) const {
  if (_mode == kPathfindingModeComfortablePortalsOnly) return (portalKey & __KVRRouteGraph::kComfortableBit) != 0;
  if (_mode == kPathfindingModeAccessiblePortalsOnly) return (portalKey & __KVRRouteGraph::kAccessibleBit) != 0;
  return true;
}

void __KVRRouteStates::moves(uint32_t state, uint32_t reachedFrom, std::vector<uint32_t>& moves) {
  const uint32_t index = nodeOf(state);
  const __KVRRouteGraph::Node& node = _graph.node(index);
  const bool entering = node.isPortal && (reachedFrom == kNoState || !_graph.node(nodeOf(reachedFrom)).isPortal);
  for (const __KVRRouteGraph::Edge* edge = _graph.edgesBegin(index); edge != _graph.edgesEnd(index); ++edge) {
    if ((edge->toPortal & __KVRRouteGraph::kPortalBit) == 0) {
      if (!entering) moves.push_back(stateOf(edge->to));
      continue;
    }
    if (!allowedByMode(edge->toPortal)) continue;
    if (!entering) {
      moves.push_back(stateOf(edge->to));
    } else if ((edge->toPortal >> __KVRRouteGraph::kGroupShift) == node.group) {
      _rides.push_back(edge->to);
      moves.push_back(_first + static_cast<uint32_t>(_rides.size()) - 1);
    }
  }
}
