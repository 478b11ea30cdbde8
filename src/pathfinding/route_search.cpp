#include "pathfinding/route_search.h"

#include <algorithm>

#include "foundation/log.h"
#include "pathfinding/route_neighbors.h"

namespace {

using Node = __KVRRouteGraph::Node;
using Edge = __KVRRouteGraph::Edge;

}  // namespace

double __KVRRouteSearch::hopTime(const Node& portal, __KVRSearchHeuristic& heuristic) const {
  if (portal.portalTravelTime > 0.0) return portal.portalTravelTime;
  const KVR::TravelTimeConstants& constants = heuristic.constantsOf(portal.position._buildingId);
  return portal.isInterBuildingPortal ? constants.facilityTransitionTime : constants.levelTransitionTime;
}

void __KVRRouteSearch::lay(const __KVRRouteGraph& graph) {
  if (_graph != &graph || _serial != graph.serial()) {
    _graph = &graph;
    _serial = graph.serial();
    _base = graph.baseSize();
    _portals = graph.portalCount();
    _buildingIds.clear();
    _buildingNumbers.clear();
    _states.assign(_base + _portals, State());
    _positions.assign(_base + _portals, __KVRInternalPosition());
    for (uint32_t node = 0; node < _base; ++node) read(node);
  } else {
    for (const uint32_t node : _changed) read(node);
  }
  _changed.clear();
  _states.resize(_portals + graph.size());
  _positions.resize(_states.size());
  for (uint32_t node = _base; node < graph.size(); ++node) read(node);
  for (uint32_t k = 0; k < graph.changedCount(); ++k) {
    _changed.push_back(graph.changedNode(k));
    read(_changed.back());
  }
}

void __KVRRouteSearch::read(uint32_t node) {
  const Node& from = _graph->node(node);
  const double portalExit = _graph->portalExit(node);
  place(stateOf(node), from, portalExit);
  if (from.isPortal && node < _base) place(_base + _graph->portalRank(node), from, portalExit);
}

void __KVRRouteSearch::place(uint32_t index, const Node& node, double portalExit) {
  _positions[index] = node.position;
  State& state = _states[index];
  state.firstEdge = node.firstEdge;
  state.edgeCount = std::min<uint32_t>(node.edgeCount, kWideCount);
  state.isPortal = node.isPortal;
  state.portalExit = portalExit;
  state.building = buildingNumber(node.position._buildingId);
}

uint16_t __KVRRouteSearch::buildingNumber(int buildingId) {
  const auto known = _buildingNumbers.find(buildingId);
  if (known != _buildingNumbers.end()) return known->second;
  if (_buildingIds.size() >= kWideBuilding) return kWideBuilding;
  const auto number = static_cast<uint16_t>(_buildingIds.size());
  _buildingIds.push_back(buildingId);
  _buildingNumbers.emplace(buildingId, number);
  return number;
}

double __KVRRouteSearch::estimate(uint32_t index, uint32_t node, __KVRSearchHeuristic& heuristic, bool& full) {
  State& state = _states[index];
  double kept;
  full = state.building == kWideBuilding ||
         !heuristic.keptExitEstimate(node, _buildingIds[state.building], state.portalExit, kept);
  return full ? heuristic(node, _positions[index], state.portalExit) : kept;
}

uint32_t __KVRRouteSearch::edgeCountOf(const State& state, uint32_t stateIndex) const {
  return state.edgeCount != kWideCount ? state.edgeCount : _graph->node(nodeOf(stateIndex)).edgeCount;
}

uint32_t __KVRRouteSearch::nodeOf(uint32_t state) const {
  if (state < _base) return state;
  if (state < _base + _portals) return _graph->portalNode(state - _base);
  return state - _portals;
}

void __KVRRouteSearch::start() {
  _stamp += 2;
  if (_stamp == 0) {  // the stamps went round: no state may look current
    for (State& state : _states) state.stamp = 0;
    _stamp = 2;
  }
  _open.assign(kArity, kBeyond);
  _openSize = 0;
  _path.clear();
}

const std::vector<uint32_t>& __KVRRouteSearch::findPath(const __KVRRouteGraph& graph, int mode, uint32_t source,
                                                        uint32_t goal, __KVRSearchHeuristic& heuristic) {
  _mode = mode;
  lay(graph);
  start();
  if (source >= graph.size() || goal >= graph.size()) return _path;
  const uint32_t goalState = stateOf(goal);
  const uint32_t sourceState = stateOf(source);
  State& first = _states[sourceState];
  first.g = 0.0;
  first.parent = kNoState;
  first.stamp = _stamp;
  bool full;
  const double h = estimate(sourceState, source, heuristic, full);
  push(sourceState, h, full);
  while (_openSize != 0) {
    const uint32_t state = pop();
    State& current = _states[state];
    if (current.stamp != _stamp) continue;  // closed already
    if (state == goalState) {
      for (uint32_t at = state; at != kNoState; at = _states[at].parent) _path.push_back(nodeOf(at));
      std::reverse(_path.begin(), _path.end());
      return _path;
    }
    current.stamp = _stamp + 1;
    expand(state, heuristic);
  }
  KVR_LOG_VERBOSE("Failed to reach goal, path could not be found");
  return _path;
}

void __KVRRouteSearch::reach(uint32_t state, uint32_t node, uint32_t from, double g, __KVRSearchHeuristic& heuristic) {
  State& next = _states[state];
  // New to this search, or open at a greater cost; closed states are never reopened.
  const bool fresh = next.stamp != _stamp && next.stamp != _stamp + 1;
  if (!fresh && !(next.stamp == _stamp && next.g > g)) return;
  next.g = g;
  next.parent = from;
  next.stamp = _stamp;
  bool full;
  const double h = estimate(state, node, heuristic, full);
  push(state, g + h, full);
}

void __KVRRouteSearch::expand(uint32_t state, __KVRSearchHeuristic& heuristic) {
  const __KVRRouteGraph& graph = *_graph;
  const State& current = _states[state];
  const double g = current.g;
  const bool isPortal = current.isPortal;
  const Edge* begin = graph.edges() + current.firstEdge;
  const Edge* end = begin + edgeCountOf(current, state);
  // The far ends' states are read below, most of them not in cache: ask for all at once.
  for (const Edge* edge = begin; edge != end; ++edge) __builtin_prefetch(&_states[stateOf(edge->to)]);
  const Node* node = isPortal ? &graph.node(nodeOf(state)) : nullptr;
  double hopCost = -1.0;  // computed at the first hop
  const auto move = [&](const Edge& edge, bool hop, bool ride) {
    double cost = edge.walkingTime;
    if (hop) {
      if (hopCost < 0.0) hopCost = hopTime(*node, heuristic);
      cost = hopCost;
    }
    const uint32_t next = ride ? _base + graph.portalRank(edge.to) : stateOf(edge.to);
    reach(next, edge.to, state, g + cost, heuristic);
  };
  // Most states are ordinary nodes, which never hop nor ride: the moves' rule told so at compile time
  // follows their edges in a loop of its own, free of the portals' cases.
  if (!isPortal) {
    KVR::forEachRouteMove(begin, end, _mode, false, 0, false, move);
    return;
  }
  // A portal stepped onto from an ordinary node, or started on, must be ridden. That is told here from
  // the parent, for the few portal states expanded, rather than kept by every push.
  const bool entering = current.parent == kNoState || !_states[current.parent].isPortal;
  KVR::forEachRouteMove(begin, end, _mode, true, node->group, entering, move);
}

// Which child is lowest cannot be foretold, so it is chosen by moves rather than branches: the first
// of the lowest key. Four children are compared in pairs, then the pairs' winners, each time keeping the
// earlier on a tie, which shortens the chain of compares; the keys being integers, each compare is
// one step and its choice a move. Entries are told by their offsets in bytes, so that each read is an
// address plus an offset.
size_t __KVRRouteSearch::lowestOfFour(const char* open, size_t first, uint64_t& lowest) {
  const uint64_t key0 = entryAt(open, first).key, key1 = entryAt(open, first + sizeof(Entry)).key;
  const uint64_t key2 = entryAt(open, first + 2 * sizeof(Entry)).key;
  const uint64_t key3 = entryAt(open, first + 3 * sizeof(Entry)).key;
  const bool second = key1 < key0;
  const bool fourth = key3 < key2;
  const uint64_t low01 = second ? key1 : key0;
  const uint64_t low23 = fourth ? key3 : key2;
  const size_t child01 = second ? first + sizeof(Entry) : first;
  const size_t child23 = fourth ? first + 3 * sizeof(Entry) : first + 2 * sizeof(Entry);
  const bool later = low23 < low01;
  lowest = later ? low23 : low01;
  return later ? child23 : child01;
}

// A prefetch never faults: near either end of a list, lines past it are asked for as they come, by
// address, which saves a bound check per line on every push.
void __KVRRouteSearch::prefetchNearLines(const void* at) {
  const uintptr_t line = reinterpret_cast<uintptr_t>(at);
  for (uintptr_t away = kLineBytes; away <= kLineBytes * kNearLines; away += kLineBytes) {
    __builtin_prefetch(reinterpret_cast<const void*>(line - away));
    __builtin_prefetch(reinterpret_cast<const void*>(line + away));
  }
}

// Both sift the moving entry through a hole. Up: past parents whose key is strictly greater. Down: to
// the first child of the lowest key, while that key is not strictly greater than the entry's.
void __KVRRouteSearch::push(uint32_t state, double f, bool fullEstimate) {
  const State& pushed = _states[state];
  const Entry entry{KVR::searchOrderKey(f), state};
  // Most states pushed are expanded soon after: have their edges on the way by then, both lines when
  // they straddle two.
  const Edge* edges = _graph->edges() + pushed.firstEdge;
  __builtin_prefetch(edges);
  if (pushed.edgeCount > 1 && pushed.edgeCount != kWideCount) __builtin_prefetch(edges + pushed.edgeCount - 1);
  // The nodes are numbered along a curve through their positions, so that most of the states its
  // edges name lie within a few lines of states of its own: those lines are asked for now, without
  // waiting for the edges. Where the pushed state's estimate needed its position, so will most of
  // theirs: their positions' lines are asked for too.
  static_assert(sizeof(__KVRInternalPosition) == sizeof(State), "a state's position lies in the same line of its list");
  prefetchNearLines(&pushed);
  if (fullEstimate) prefetchNearLines(&_positions[state]);
  // The slots past the last entry hold entries beyond every f, as many as a node has children, so
  // that the way down always compares four.
  if (_open.size() == _openSize + kArity) _open.push_back(kBeyond);
  size_t index = _openSize++;
  while (index > 0) {
    const size_t parent = (index - 1) / kArity;
    if (!(_open[parent].key > entry.key)) break;
    _open[index] = _open[parent];
    index = parent;
  }
  _open[index] = entry;
}

uint32_t __KVRRouteSearch::pop() {
  const uint32_t top = _open.front().state;
  const size_t size = --_openSize;
  const Entry entry = _open[size];
  _open[size] = kBeyond;
  if (size == 0) return top;
  // By offsets: the children of the entry at offset o lie from 4 o + one entry on.
  char* const open = reinterpret_cast<char*>(_open.data());
  const size_t end = size * sizeof(Entry);
  size_t hole = 0;
  while (true) {
    const size_t first = kArity * hole + sizeof(Entry);
    if (first >= end) break;
    uint64_t lowest;
    const size_t child = lowestOfFour(open, first, lowest);
    if (lowest > entry.key) break;
    entryAt(open, hole) = entryAt(open, child);
    hole = child;
  }
  entryAt(open, hole) = entry;
  return top;
}
