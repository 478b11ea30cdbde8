#include "pathfinding/graph_edge.h"

GraphEdge::GraphEdge(std::shared_ptr<__KVRInternalGraphNode> first, std::shared_ptr<__KVRInternalGraphNode> second)
    : firstNode(std::move(first)), secondNode(std::move(second)), valid(true) {
  if (secondNode->_id < firstNode->_id) {
    std::swap(firstNode, secondNode);
  }
  firstId = firstNode->_id;
  secondId = secondNode->_id;
}
