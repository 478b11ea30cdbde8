// The moves of the route search from a node, given the node it was reached from. A walker who steps
// onto a portal from an ordinary node (or starts on one) must ride it: from there only portals of the
// same group are reachable, each as a fresh arrival that stands for having arrived by riding, so it
// has a search record of its own and may step off. Portals that the mode excludes are never entered.
//
// __KVRRouteStates numbers what the search meets over a route graph: state n + 1 is node n, the states
// after the graph's are the riding arrivals in the order they were made, and 0 is no state (the start
// was reached from nothing). One per search.
#pragma once
#include <cstdint>
#include <vector>
#include "pathfinding/route_graph.h"

class __KVRRouteStates {
 public:
  static constexpr uint32_t kNoState = 0;

  __KVRRouteStates(const __KVRRouteGraph& graph, int mode) : _graph(graph), _mode(mode), _first(graph.size() + 1) {}

  static uint32_t stateOf(uint32_t node) { return node + 1; }
  uint32_t nodeOf(uint32_t state) const { return state < _first ? state - 1 : _rides[state - _first]; }
  // Whether the state is an arrival by riding.
  bool isRide(uint32_t state) const { return state >= _first; }
  // The states one move away from state, reached from reachedFrom (kNoState for the start), appended in
  // the order of the node's edges.
  void moves(uint32_t state, uint32_t reachedFrom, std::vector<uint32_t>& moves);

 private:
  bool allowedByMode(uint32_t portalKey) const;

  const __KVRRouteGraph& _graph;
  int _mode;
  uint32_t _first;               // the first riding arrival
  std::vector<uint32_t> _rides;  // the node of each riding arrival
};
