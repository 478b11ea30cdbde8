#include "pathfinding/graph_edge.h"

#include "graph/line.h"

GraphEdge::GraphEdge(std::shared_ptr<__KVRInternalGraphNode> first, std::shared_ptr<__KVRInternalGraphNode> second)
    : firstNode(std::move(first)), secondNode(std::move(second)), valid(true) {
  if (secondNode->_id < firstNode->_id) {
    std::swap(firstNode, secondNode);
  }
  firstId = firstNode->_id;
  secondId = secondNode->_id;
}

std::shared_ptr<__KVRInternalGraphNode> GraphEdge::endNodeAt(const __KVRPoint& point) const {
  if (KVR::planarDistance(point, firstNode->_position._point) <= kEndNodeTolerance) return firstNode;
  if (KVR::planarDistance(point, secondNode->_position._point) <= kEndNodeTolerance) return secondNode;
  return nullptr;
}
