// __KVRRouteSearch: the route search, an A* over the states of a route graph with travel time as the
// cost and the search heuristic as the estimate, by the moves of route_neighbors.h. A node of the
// graph is one state; a portal has one more, its arrival by riding, so the states are fixed before the
// search. The open list is a 4-ary heap of (f, state) entries with fixed tie rules; a state whose cost
// improves gets a further entry, and a closed state is never reopened.
// Each state is half a cache line that holds both what the search writes (its cost, parent and stamp)
// and what it reads of the node (its edges, its building and portal-exit term for the estimate), so
// that reaching a neighbour costs at most one fetch from memory; what only the full estimate reads (the
// node's position) lies beside them in a list of its own laid out alike. The states are laid out once
// per route graph (the graph's own nodes, then the portals' arrivals, then a search's attached nodes)
// and kept from one search to the next, stamped rather than cleared; only the nodes a search attached
// or changed are read again. The open list's and the path's storage are kept too: a warm search
// allocates nothing. One instance serves one thread.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "pathfinding/route_graph.h"
#include "pathfinding/search_heuristic.h"
#include "pathfinding/search_order_key.h"

class __KVRRouteSearch {
 public:
  // The nodes from source to goal, both included, of the first route that reaches the goal; empty
  // (logged) when none does. The heuristic is the search's estimate towards the goal.
  const std::vector<uint32_t>& findPath(const __KVRRouteGraph& graph, int mode, uint32_t source, uint32_t goal,
                                        __KVRSearchHeuristic& heuristic);

 private:
  static constexpr uint32_t kNoState = UINT32_MAX;
  static constexpr size_t kArity = 4;
  static constexpr size_t kNearLines = 4;   // of states on either side of a pushed state's, fetched at its push
  static constexpr uintptr_t kLineBytes = 64;

  // A state is the current search's when its stamp is _stamp (open) or _stamp + 1 (closed); other
  // stamps are left from earlier searches. Two states share a cache line: a search's states then fit
  // a core's own cache far better. What only the full estimate reads (the node's position) is kept
  // apart, as most estimates do without it, and the estimate is worked out again when a state's cost
  // improves rather than kept. A building is held by its number in _buildingIds, an edge count in 14
  // bits; a node beyond either is marked wide and read from the route graph.
  static constexpr uint16_t kWideBuilding = UINT16_MAX;
  static constexpr uint16_t kWideCount = (1u << 14) - 1;
  struct alignas(32) State {
    double g = 0.0;
    double portalExit = 0.0;  // the estimate's term for leaving the node's building, NaN until worked out
    uint32_t parent = kNoState;
    uint32_t stamp = 0;
    uint32_t firstEdge = 0;
    uint16_t building = kWideBuilding;
    uint16_t edgeCount : 14;
    uint16_t isPortal : 1;
  };
  static_assert(sizeof(State) == 32, "two states to a cache line");
  struct Entry {
    uint64_t key;  // the searchOrderKey of f: the open list compares integers
    uint32_t state;
  };

  // The states of the graph's nodes as they are now: all of them for another graph, else those a
  // search attached or changed, and those the last search changed (detaching put them back).
  void lay(const __KVRRouteGraph& graph);
  void read(uint32_t node);
  void place(uint32_t state, const __KVRRouteGraph::Node& node, double portalExit);
  uint16_t buildingNumber(int buildingId);
  // The state's estimate, its portal-exit term kept in the state once worked out; full tells whether the
  // full rule worked it out from the node's position.
  double estimate(uint32_t index, uint32_t node, __KVRSearchHeuristic& heuristic, bool& full);
  uint32_t edgeCountOf(const State& state, uint32_t stateIndex) const;
  uint32_t stateOf(uint32_t node) const { return node < _base ? node : node + _portals; }
  uint32_t nodeOf(uint32_t state) const;
  // The seconds of a hop from the portal to another of its group.
  double hopTime(const __KVRRouteGraph::Node& portal, __KVRSearchHeuristic& heuristic) const;
  void expand(uint32_t state, __KVRSearchHeuristic& heuristic);
  // Inlined into expand, which calls it for every edge it follows.
  [[gnu::always_inline]] inline void reach(uint32_t state, uint32_t node, uint32_t from, double g,
                                           __KVRSearchHeuristic& heuristic);
  // Inlined too: reach pushes from one place, whether the state is new or its cost improved.
  [[gnu::always_inline]] inline void push(uint32_t state, double f, bool fullEstimate);
  // Asks for the kNearLines cache lines on either side of the one at. Inlined: a call to a function
  // that only prefetches is found to have no effect and dropped.
  [[gnu::always_inline]] inline static void prefetchNearLines(const void* at);
  // Inlined into findPath, its one caller.
  [[gnu::always_inline]] inline uint32_t pop();
  // The child of the open list's lowest f of the four from first on, and the key of that f; both the
  // children and the one returned are told by their offsets in bytes from open.
  static size_t lowestOfFour(const char* open, size_t first, uint64_t& lowest);
  static Entry& entryAt(char* open, size_t offset) { return *reinterpret_cast<Entry*>(open + offset); }
  static const Entry& entryAt(const char* open, size_t offset) {
    return *reinterpret_cast<const Entry*>(open + offset);
  }
  void start();

  const __KVRRouteGraph* _graph = nullptr;
  uint64_t _serial = 0;  // of the route graph the states were laid out for
  int _mode = 0;
  uint32_t _base = 0;     // the graph's own nodes
  uint32_t _portals = 0;  // their arrival states follow them
  uint32_t _stamp = 0;    // even, advanced by 2 per search
  std::vector<State> _states;
  // By state, what the full estimate reads of the node: laid out as the states are, so that the
  // positions of a state's neighbours can be asked for along with their states.
  std::vector<__KVRInternalPosition> _positions;
  std::vector<int> _buildingIds;  // by the states' building numbers
  std::unordered_map<int, uint16_t> _buildingNumbers;
  std::vector<uint32_t> _changed;  // the graph's own nodes read again for the last search
  static constexpr Entry kBeyond{UINT64_MAX, kNoState};
  std::vector<Entry> _open;  // the heap's entries, then at least kArity of kBeyond
  size_t _openSize = 0;
  std::vector<uint32_t> _path;
};
