#include "pathfinding/level_edges.h"

#include <utility>

__KVRLevelEdges::__KVRLevelEdges(std::vector<GraphEdge> edges) : _edges(std::move(edges)) {
  _lines.reserve(_edges.size());
  for (const GraphEdge& edge : _edges) {
    _lines.push_back({edge.firstNode->_position._point, edge.secondNode->_position._point});
  }
}
