// GraphEdge: one undirected edge of the internal graph between two ordinary nodes, its ends stored with
// the smaller identifier first, and its distance from the node being connected. Ordered by the two
// identifiers, so a set holds each edge once; the key of the graph processor's split table.
#pragma once
#include <memory>
#include "foundation/uuid.h"
#include "graph/internal_graph_node.h"

struct GraphEdge {
  GraphEdge() = default;
  // Swaps the ends when the second identifier is the smaller.
  GraphEdge(std::shared_ptr<__KVRInternalGraphNode> first, std::shared_ptr<__KVRInternalGraphNode> second);

  // The end that lies within kEndNodeTolerance of the point (the first end when both do), or null: a
  // way that reaches the edge there joins that node rather than splitting the edge.
  std::shared_ptr<__KVRInternalGraphNode> endNodeAt(const __KVRPoint& point) const;

  bool operator<(const GraphEdge& other) const {
    return firstId < other.firstId || (firstId == other.firstId && secondId < other.secondId);
  }

  __KVRUuid firstId;
  __KVRUuid secondId;
  std::shared_ptr<__KVRInternalGraphNode> firstNode;
  std::shared_ptr<__KVRInternalGraphNode> secondNode;
  double distance = 0.0;  // metres
  bool valid = false;

  static constexpr double kEndNodeTolerance = 0.01;  // metres
};
