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

void __KVRRouteSearch::start(uint32_t states) {
  if (_records.size() < states) _records.resize(states);
  _stamp += 2;
  if (_stamp == 0) {  // the stamps went round: no record may look current
    for (Record& record : _records) record.stamp = 0;
    _stamp = 2;
  }
  _open.clear();
  _path.clear();
}

const std::vector<uint32_t>& __KVRRouteSearch::findPath(const __KVRRouteGraph& graph, int mode, uint32_t source,
                                                        uint32_t goal, __KVRSearchHeuristic& heuristic) {
  _graph = &graph;
  _mode = mode;
  _nodes = graph.size();
  start(_nodes + graph.portalCount());
  if (source >= _nodes || goal >= _nodes) return _path;
  Record& first = _records[source];
  first = Record();
  first.h = heuristic(source);
  first.stamp = _stamp;
  push(source, source, first.h);
  while (!_open.empty()) {
    const uint32_t state = pop();
    prefetchTop();
    Record& record = _records[state];
    if (record.stamp != _stamp) continue;  // closed already
    if (state == goal) {
      for (uint32_t at = state; at != kNoState; at = _records[at].parent) {
        _path.push_back(at < _nodes ? at : graph.portalNode(at - _nodes));
      }
      std::reverse(_path.begin(), _path.end());
      return _path;
    }
    record.stamp = _stamp + 1;
    expand(state, heuristic);
  }
  KVR_LOG_VERBOSE("Failed to reach goal, path could not be found");
  return _path;
}

void __KVRRouteSearch::expand(uint32_t state, __KVRSearchHeuristic& heuristic) {
  const __KVRRouteGraph& graph = *_graph;
  const Record& record = _records[state];
  const double g = record.g;
  const uint32_t index = state < _nodes ? state : graph.portalNode(state - _nodes);
  const Node& node = graph.node(index);
  // Stepped onto a portal from an ordinary node, or started there: it must be ridden.
  bool entering = false;
  if (node.isPortal) {
    const uint32_t from = record.parent;
    entering = from == kNoState || !graph.node(from < _nodes ? from : graph.portalNode(from - _nodes)).isPortal;
  }
  double hopCost = -1.0;  // computed at the first hop
  // The far ends' records and nodes are read below, most of them not in cache: ask for all at once.
  for (const Edge* edge = graph.edgesBegin(index); edge != graph.edgesEnd(index); ++edge) {
    __builtin_prefetch(&_records[edge->to]);
    __builtin_prefetch(&graph.node(edge->to));
  }
  KVR::forEachRouteMove(graph, _mode, index, entering, [&](const Edge& edge, bool hop, bool ride) {
    double cost = edge.walkingTime;
    if (hop) {
      if (hopCost < 0.0) hopCost = hopTime(node, heuristic);
      cost = hopCost;
    }
    reach(ride ? _nodes + graph.portalRank(edge.to) : edge.to, edge.to, state, g + cost, heuristic);
  });
}

void __KVRRouteSearch::reach(uint32_t state, uint32_t node, uint32_t from, double g, __KVRSearchHeuristic& heuristic) {
  Record& record = _records[state];
  if (record.stamp != _stamp && record.stamp != _stamp + 1) {
    record.h = heuristic(node);
    record.g = g;
    record.parent = from;
    record.stamp = _stamp;
    push(state, node, g + record.h);
  } else if (record.stamp == _stamp && record.g > g) {
    record.parent = from;
    record.g = g;
    push(state, node, g + record.h);
  }
}

void __KVRRouteSearch::prefetchTop() const {
  if (_open.empty()) return;
  const Entry& top = _open.front();
  __builtin_prefetch(&_records[top.state]);
  __builtin_prefetch(_graph->edges() + top.firstEdge);
  if (top.state < _nodes) __builtin_prefetch(&_graph->node(top.state));
}

// Both sift the moving entry through a hole. Up: past parents whose f is strictly greater. Down: to
// the first child of the lowest f, while that f is not strictly greater than the entry's.
void __KVRRouteSearch::push(uint32_t state, uint32_t node, double f) {
  const Entry entry{f, state, _graph->node(node).firstEdge};
  size_t index = _open.size();
  _open.push_back(entry);
  while (index > 0) {
    const size_t parent = (index - 1) / kArity;
    if (!(_open[parent].f > f)) break;
    _open[index] = _open[parent];
    index = parent;
  }
  _open[index] = entry;
}

uint32_t __KVRRouteSearch::pop() {
  const uint32_t top = _open.front().state;
  const Entry entry = _open.back();
  _open.pop_back();
  const size_t size = _open.size();
  if (size == 0) return top;
  size_t index = 0;
  while (true) {
    const size_t first = kArity * index + 1;
    if (first >= size) break;
    size_t child = first;
    const size_t last = std::min(first + kArity, size);
    for (size_t next = first + 1; next < last; ++next) {
      child = _open[child].f > _open[next].f ? next : child;
    }
    if (_open[child].f > entry.f) break;
    _open[index] = _open[child];
    index = child;
  }
  _open[index] = entry;
  return top;
}
