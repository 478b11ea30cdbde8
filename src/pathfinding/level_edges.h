// __KVRLevelEdges: the ordinary edges of one level in their order, with each edge's end points in a
// flat array beside them, so that measuring a point against every edge reads contiguous memory
// instead of two nodes per edge.
#pragma once
#include <vector>
#include "graph/line.h"
#include "pathfinding/graph_edge.h"

class __KVRLevelEdges {
 public:
  __KVRLevelEdges() = default;
  explicit __KVRLevelEdges(std::vector<GraphEdge> edges);

  const std::vector<GraphEdge>& edges() const { return _edges; }
  size_t size() const { return _edges.size(); }
  bool empty() const { return _edges.empty(); }
  // The edge's segment, from its first node to its second.
  const __KVRLine& line(size_t index) const { return _lines[index]; }

 private:
  std::vector<GraphEdge> _edges;
  std::vector<__KVRLine> _lines;
};
