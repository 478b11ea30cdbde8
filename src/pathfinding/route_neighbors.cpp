#include "pathfinding/route_neighbors.h"

#include "pathfinding/pathfinding_mode.h"

bool __KVRRouteStates::allowedByMode(const __KVRRouteGraph::Node& portal) const {
  if (_mode == kPathfindingModeComfortablePortalsOnly) return portal.isComfortable;
  if (_mode == kPathfindingModeAccessiblePortalsOnly) return portal.isAccessible;
  return true;
}

void __KVRRouteStates::moves(uint32_t state, uint32_t reachedFrom, std::vector<uint32_t>& moves) {
  const uint32_t index = nodeOf(state);
  const __KVRRouteGraph::Node& node = _graph.node(index);
  const bool entering = node.isPortal && (reachedFrom == kNoState || !_graph.node(nodeOf(reachedFrom)).isPortal);
  for (const __KVRRouteGraph::Edge* edge = _graph.edgesBegin(index); edge != _graph.edgesEnd(index); ++edge) {
    const __KVRRouteGraph::Node& next = _graph.node(edge->to);
    if (!next.isPortal) {
      if (!entering) moves.push_back(stateOf(edge->to));
      continue;
    }
    if (!allowedByMode(next)) continue;
    if (!entering) {
      moves.push_back(stateOf(edge->to));
    } else if (next.group == node.group) {
      _rides.push_back(edge->to);
      moves.push_back(_first + static_cast<uint32_t>(_rides.size()) - 1);
    }
  }
}
