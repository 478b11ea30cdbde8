// __KVRRouteSearch: the route search, an A* over the states of a route graph with travel time as the
// cost and the search heuristic as the estimate, by the moves of route_neighbors.h. A node of the
// graph is one state; a portal has one more, its arrival by riding, numbered after the nodes, so the
// states are fixed before the search. The open list is a 4-ary heap of (f, state) entries with fixed
// tie rules; a state whose cost improves gets a further entry, and a closed state is never reopened.
// The records are kept from one search to the next (stamped, not cleared), and so are the open list's
// and the path's storage: a warm search allocates nothing. One instance serves one thread.
#pragma once
#include <cstdint>
#include <vector>
#include "pathfinding/route_graph.h"
#include "pathfinding/search_heuristic.h"

class __KVRRouteSearch {
 public:
  // The nodes from source to goal, both included, of the first route that reaches the goal; empty
  // (logged) when none does. The heuristic is the search's estimate towards the goal.
  const std::vector<uint32_t>& findPath(const __KVRRouteGraph& graph, int mode, uint32_t source, uint32_t goal,
                                        __KVRSearchHeuristic& heuristic);

 private:
  static constexpr uint32_t kNoState = UINT32_MAX;
  static constexpr size_t kArity = 4;

  // A record is the current search's when its stamp is _stamp (open) or _stamp + 1 (closed); other
  // stamps are left from earlier searches. 24 bytes, so that more of them stay in cache.
  struct Record {
    double g = 0.0;
    double h = 0.0;
    uint32_t parent = kNoState;
    uint32_t stamp = 0;
  };
  // The state's first edge rides along, so that the next state to expand can have its edges fetched
  // from memory while the current one is expanded.
  struct Entry {
    double f;
    uint32_t state;
    uint32_t firstEdge;
  };

  // The seconds of a hop from the portal to another of its group.
  double hopTime(const __KVRRouteGraph::Node& portal, __KVRSearchHeuristic& heuristic) const;
  void expand(uint32_t state, __KVRSearchHeuristic& heuristic);
  void reach(uint32_t state, uint32_t node, uint32_t from, double g, __KVRSearchHeuristic& heuristic);
  void push(uint32_t state, uint32_t node, double f);
  // Asks for what expanding the top of the open list will read.
  void prefetchTop() const;
  uint32_t pop();
  void start(uint32_t states);

  const __KVRRouteGraph* _graph = nullptr;
  int _mode = 0;
  uint32_t _nodes = 0;  // states below are nodes, the others arrivals by riding
  uint32_t _stamp = 0;  // even, advanced by 2 per search
  std::vector<Record> _records;
  std::vector<Entry> _open;
  std::vector<uint32_t> _path;
};
