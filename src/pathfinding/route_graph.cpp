/*
 * Flattens a site graph into arrays for the route search: numbered nodes, each with its run of
 * edges in one shared array. The constructor numbers all nodes before it reads any edges, because
 * an edge names its far node by number, and then records the base sizes. attach puts a search's
 * extra nodes, and the new runs of changed nodes, behind that base; detach cuts the arrays back
 * and restores the old runs. Indices from _baseSize upward are therefore good only until detach.
 */
#include "pathfinding/route_graph.h"

#include <algorithm>
#include <atomic>

#include "graph/internal_portal_node.h"
#include "graph/line.h"
#include "pathfinding/search_building_tables.h"

namespace {

// Counts from 1, so the first graph does not get 0; atomic, so that graphs built on different
// threads get different numbers.
uint64_t nextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// The distance along a Hilbert curve of order 16 of a cell (x, y) of its 65536 by 65536 grid.
uint64_t hilbertDistance(uint32_t x, uint32_t y) {
  uint64_t distance = 0;
  for (uint32_t half = 1u << 15; half > 0; half >>= 1) {
    const uint32_t rx = (x & half) != 0 ? 1 : 0;
    const uint32_t ry = (y & half) != 0 ? 1 : 0;
    // Each pass takes one bit of x and y, numbers the quadrants (0,0), (0,1), (1,1), (1,0) as 0 to
    // 3, and skips half * half cells for every quadrant before the chosen one. Cell (0, 0) gives
    // 0; cell (65535, 0) falls in quadrant 3 on all 16 passes and gives 4294967295.
    distance += uint64_t{half} * half * ((3 * rx) ^ ry);
    if (ry == 0) {  // the quadrant's cells are turned as the curve turns
      if (rx == 1) {
        x = half - 1 - (x & (half - 1));
        y = half - 1 - (y & (half - 1));
      }
      std::swap(x, y);
    }
    x &= half - 1;
    y &= half - 1;
  }
  return distance;
}

// Sorts the nodes by their distance along the curve over their bounding box, keeping their order on
// equal distances.
template <class Entries>
void orderAlongCurve(Entries& entries) {
  if (entries.empty()) return;
  double minX = entries.front().second->_position._point.x, maxX = minX;
  double minY = entries.front().second->_position._point.y, maxY = minY;
  for (const auto& entry : entries) {
    const __KVRPoint& point = entry.second->_position._point;
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  // One span for both axes keeps the proportions, and its lower bound avoids dividing by zero when
  // all nodes share one position. In a box of 40 by 10, the offsets (20, 10) become cell (32767,
  // 16383).
  const double span = std::max({maxX - minX, maxY - minY, 1e-9});
  const auto cell = [span](double offset) {
    const double scaled = offset / span * 65535.0;
    if (!(scaled > 0.0)) return 0u;  // NaN as well
    return scaled < 65535.0 ? static_cast<uint32_t>(scaled) : 65535u;
  };
  for (auto& entry : entries) {
    const __KVRPoint& point = entry.second->_position._point;
    entry.first = hilbertDistance(cell(point.x - minX), cell(point.y - minY));
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

}  // namespace

__KVRRouteGraph::__KVRRouteGraph(const std::shared_ptr<__KVRInternalSiteGraph>& graph)
    : _graph(graph),
      _serial(nextSerial()),
      _graphSize(graph->_nodes.size()),
      _buildingTables(std::make_shared<__KVRSearchBuildingTables>()) {
  _nodes.reserve(graph->_nodes.size());
  _objects.reserve(graph->_nodes.size());
  _indices.reserve(graph->_nodes.size());
  // Numbered level by level, each along a space-filling curve of the positions, so that what a search
  // reaches together (a node's neighbours, its wavefront) lies close in memory.
  std::vector<std::pair<uint64_t, NodePointer>> level;
  for (const auto& [buildingLevel, nodes] : graph->_nodesByBuildingAndLevel) {
    level.clear();
    for (const auto& [id, node] : nodes) {
      if (node && _indices.count(id) == 0) level.emplace_back(0, node);
    }
    orderAlongCurve(level);
    for (const auto& entry : level) add(entry.second);
  }
  for (const auto& [id, node] : graph->_nodes) {
    if (node && _indices.count(id) == 0) add(node);  // filed under another identifier
  }
  for (uint32_t index = 0; index < size(); ++index) readEdges(index);
  _baseSize = size();
  _baseEdges = _edges.size();
  _portalExits.assign(_baseSize, std::nan(""));
  _portalRanks.assign(_baseSize, kNoNode);
  for (uint32_t index = 0; index < _baseSize; ++index) {
    if (!_nodes[index].isPortal) continue;
    // A portal's rank is its place in _portals: if nodes 4 and 9 are the portals, their ranks are
    // 0 and 1, and all other nodes keep kNoNode.
    _portalRanks[index] = static_cast<uint32_t>(_portals.size());
    _portals.push_back(index);
  }
  readIncoming();
}

void __KVRRouteGraph::readIncoming() {
  // Counts the edges into each node one slot ahead, then sums, so that the sources of node n lie
  // from _incomingFirst[n] up to _incomingFirst[n + 1]. For the edges 0 to 2, 1 to 2 and 2 to 0
  // among three nodes, the counts 0, 1, 0, 2 become 0, 1, 1, 3, and node 2 owns places 1 and 2.
  _incomingFirst.assign(_baseSize + 1, 0);
  for (const Edge& edge : _edges) ++_incomingFirst[edge.to + 1];
  for (uint32_t index = 0; index < _baseSize; ++index) _incomingFirst[index + 1] += _incomingFirst[index];
  _incoming.resize(_edges.size());
  std::vector<uint32_t> placed(_incomingFirst.begin(), _incomingFirst.end() - 1);
  for (uint32_t index = 0; index < _baseSize; ++index) {
    for (const Edge* edge = edgesBegin(index); edge != edgesEnd(index); ++edge) _incoming[placed[edge->to]++] = index;
  }
}

std::vector<uint32_t> __KVRRouteGraph::nodesWithEdgeTo(uint32_t target) const {
  std::vector<uint32_t> sources;
  if (target < _baseSize) {
    sources.assign(_incoming.begin() + _incomingFirst[target], _incoming.begin() + _incomingFirst[target + 1]);
  }
  // Only what a search attached or changed can hold edges beyond those.
  const auto check = [&](uint32_t index) {
    // A changed base node may already be listed from the base table, hence the check for a
    // duplicate.
    if (edge(index, target) && std::find(sources.begin(), sources.end(), index) == sources.end()) {
      sources.push_back(index);
    }
  };
  for (uint32_t index = _baseSize; index < size(); ++index) check(index);
  for (const auto& changed : _changed) check(changed.first);
  return sources;
}

bool __KVRRouteGraph::describes(const std::shared_ptr<__KVRInternalSiteGraph>& graph) const {
  return !_stale && graph && _graph.lock() == graph && graph->_nodes.size() == _graphSize;
}

void __KVRRouteGraph::attach(const std::vector<NodePointer>& added, const std::vector<NodePointer>& changed) {
  const uint32_t first = size();
  for (const NodePointer& node : added) {
    // Numbered first: the insertion tells a node numbered already, with one lookup.
    if (node && _indices.emplace(node->_id, size()).second) append(node);
  }
  for (uint32_t index = first; index < size(); ++index) readEdges(index);
  for (const NodePointer& node : changed) {
    const uint32_t index = node ? indexOf(node->_id) : kNoNode;
    if (index == kNoNode || index >= _baseSize) continue;
    _changed.emplace_back(index, std::make_pair(_nodes[index].firstEdge, _nodes[index].edgeCount));
    // The zero count makes readEdges put a non-empty new run at the end, leaving the base run
    // intact for detach. With 503 edges present, a node with 4 edges from place 120 that gains one
    // gets 5 edges from place 503.
    _nodes[index].edgeCount = 0;  // read at the end
    readEdges(index);
  }
}

void __KVRRouteGraph::detach() {
  // The identifiers go first, while _objects still holds the attached nodes, and so that the
  // rereading below no longer resolves them.
  for (uint32_t index = _baseSize; index < size(); ++index) _indices.erase(_objects[index]->_id);
  _nodes.resize(_baseSize);
  _objects.resize(_baseSize);
  _edges.resize(_baseEdges);
  for (const auto& [index, place] : _changed) {
    _nodes[index].firstEdge = place.first;
    _nodes[index].edgeCount = place.second;
    readEdges(index);
    // Another count means the table is not what it held: number the graph again.
    if (_nodes[index].firstEdge != place.first) _stale = true;
  }
  _changed.clear();
}

const __KVRRouteGraph::Edge* __KVRRouteGraph::edge(uint32_t from, uint32_t to) const {
  for (const Edge* edge = edgesBegin(from); edge != edgesEnd(from); ++edge) {
    if (edge->to == to) return edge;
  }
  return nullptr;
}

void __KVRRouteGraph::add(const NodePointer& object) {
  _indices.emplace(object->_id, size());
  append(object);
}

void __KVRRouteGraph::append(const NodePointer& object) {
  Node node;
  node.position = object->_position;
  if (object->isPortal()) {
    const auto& portal = static_cast<const __KVRInternalPortalNode&>(*object);
    node.isPortal = true;
    node.isInterBuildingPortal = portal._isInterBuildingPortal;
    node.isComfortable = portal._portalInfo._isComfortable;
    node.isAccessible = portal._portalInfo._isAccessible;
    node.group = groupNumber(portal._portalInfo._groupId);
    node.portalTravelTime = portal._portalInfo._travelTime;
  }
  _nodes.push_back(node);
  _objects.push_back(object);
}

uint32_t __KVRRouteGraph::groupNumber(const __KVRUuid& group) {
  // An existing group keeps its number and a new one gets the count of groups so far: groups A, B,
  // A give 0, 1, 0. detach leaves the table alone, so numbers stay the same between searches.
  return _groups.emplace(group, static_cast<uint32_t>(_groups.size())).first->second;
}

void __KVRRouteGraph::readEdges(uint32_t index) {
  // Each far node is looked up once: the table is large, so every lookup is a miss in the cache.
  _reading.clear();
  for (const auto& [id, neighbor] : _objects[index]->_neighbors) {
    const uint32_t to = indexOf(id);
    if (to != kNoNode) _reading.emplace_back(to, neighbor._speed);
  }
  const auto count = static_cast<uint32_t>(_reading.size());
  Node& node = _nodes[index];
  // A run of unchanged length is overwritten in place; one of another length moves to the end,
  // where the array is then extended.
  if (count != node.edgeCount) node.firstEdge = static_cast<uint32_t>(_edges.size());
  node.edgeCount = count;
  if (node.firstEdge == _edges.size()) _edges.resize(_edges.size() + count);
  // Taken only after the resize, which may move the array.
  Edge* edge = _edges.data() + node.firstEdge;
  for (const auto& [to, speed] : _reading) {
    // The edge stores this length divided by the neighbour's speed: 12 at a speed of 1.5 becomes
    // 8.
    const double distance = KVR::planarDistance(node.position._point, _nodes[to].position._point);
    *edge++ = {to, portalKey(_nodes[to]), distance / speed};
  }
}
