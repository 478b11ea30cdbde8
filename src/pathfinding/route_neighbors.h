// The moves of the route search from a node of a route graph. A walker who steps onto a portal from
// an ordinary node (or starts on one) must ride it: from there only portals of the same group are
// reachable, each as an arrival by riding, which may step off to ordinary nodes or go on to further
// portals. Portals that the mode excludes are never entered. A move between two portals of one group
// is a hop: it costs the portal's travel time, not the walk.
#pragma once
#include <cstdint>
#include <utility>
#include "pathfinding/route_graph.h"

namespace KVR {

// Whether the mode lets the search onto the portal of that key.
bool routeModeAllows(int mode, uint32_t portalKey);

// Calls visit(edge, hop, ride) for each of the edges from a node, in their order: ride when the move
// arrives by riding (the node is being entered), hop when it goes to a portal of the node's group (the
// group is read for a portal only).
template <class Visit>
void forEachRouteMove(const __KVRRouteGraph::Edge* begin, const __KVRRouteGraph::Edge* end, int mode, bool isPortal,
                      uint32_t group, bool entering, Visit&& visit) {
  for (const __KVRRouteGraph::Edge* edge = begin; edge != end; ++edge) {
    const uint32_t key = edge->toPortal;
    if ((key & __KVRRouteGraph::kPortalBit) == 0) {
      if (!entering) visit(*edge, false, false);
      continue;
    }
    if (!routeModeAllows(mode, key)) continue;
    const bool hop = isPortal && (key >> __KVRRouteGraph::kGroupShift) == group;
    if (!entering || hop) visit(*edge, hop, entering);
  }
}

// The same for a node of the graph, read from the graph.
template <class Visit>
void forEachRouteMove(const __KVRRouteGraph& graph, int mode, uint32_t index, bool entering, Visit&& visit) {
  const __KVRRouteGraph::Node& node = graph.node(index);
  forEachRouteMove(graph.edgesBegin(index), graph.edgesEnd(index), mode, node.isPortal, node.group, entering,
                   std::forward<Visit>(visit));
}

}  // namespace KVR
