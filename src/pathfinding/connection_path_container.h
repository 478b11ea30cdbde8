// ConnectionPathContainer: one way found from a node to a nearby edge: its points (metres, from the
// node to the edge; empty for the straight fallback), its lengths outside and inside obstacles, the
// edge, and the end node of the edge where the way ends on one (null between the ends).
#pragma once
#include <memory>
#include <vector>
#include "foundation/point.h"
#include "graph/internal_graph_node.h"
#include "pathfinding/graph_edge.h"

struct ConnectionPathContainer {
  std::vector<__KVRPoint> path;
  double outsideLength = 0.0;
  double insideLength = 0.0;
  GraphEdge edge;
  std::shared_ptr<__KVRInternalGraphNode> endNode;
};
