#include "pathfinding/level_edges.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

std::vector<__KVRLine> linesOf(const std::vector<GraphEdge>& edges) {
  std::vector<__KVRLine> lines;
  lines.reserve(edges.size());
  for (const GraphEdge& edge : edges)
    lines.push_back({edge.firstNode->_position._point, edge.secondNode->_position._point});
  return lines;
}

double distanceTo(const __KVRLine& line, const __KVRPoint& position) {
  return KVR::planarDistance(position, KVR::closestPointOnLine(line, position));
}

// Whether no distance of the edge, as distanceTo computes it, can be at or below the bound: the square of
// the distance to the box of the edge's ends exceeds that of the bound with a margin far above the
// rounding of the closest point and of the lengths. Never true for coordinates that are not finite.
bool fartherThan(const __KVRLine& line, const __KVRPoint& position, double bound) {
  const double dx =
      std::max({std::min(line.start.x, line.end.x) - position.x, position.x - std::max(line.start.x, line.end.x), 0.0});
  const double dy =
      std::max({std::min(line.start.y, line.end.y) - position.y, position.y - std::max(line.start.y, line.end.y), 0.0});
  const double scale = std::fabs(line.start.x) + std::fabs(line.start.y) + std::fabs(line.end.x) +
                       std::fabs(line.end.y) + std::fabs(position.x) + std::fabs(position.y) + bound + 1.0;
  const double reach = bound + 1e-9 * scale;
  return dx * dx + dy * dy > reach * reach;
}

// The count nearest edges measured so far: a heap with the farthest on top. An edge that lies beyond the
// farthest of a full heap cannot come among them, so its distance is not computed.
class NearestEdges {
 public:
  NearestEdges(const __KVRPoint& position, size_t count) : _position(position), _count(count) {
    _nearest.reserve(count);
  }
  void consider(size_t index, const __KVRLine& segment) {
    if (full() && fartherThan(segment, _position, _nearest.front().first)) return;
    const std::pair<double, size_t> entry{distanceTo(segment, _position), index};
    if (_nearest.size() < _count) {
      _nearest.push_back(entry);
      std::push_heap(_nearest.begin(), _nearest.end());
    } else if (entry < _nearest.front()) {
      std::pop_heap(_nearest.begin(), _nearest.end());
      _nearest.back() = entry;
      std::push_heap(_nearest.begin(), _nearest.end());
    }
  }
  // Whether every edge whose box lies at least gap from the point is one fartherThan turns away, as
  // its largest coordinate sum allows: with twice its margin, far above the rounding of the gap.
  bool leavesOutBeyond(double gap, double coordinateSum) const {
    if (!full()) return false;
    const double bound = _nearest.front().first;
    const double scale = coordinateSum + std::fabs(_position.x) + std::fabs(_position.y) + bound + 1.0;
    return gap > bound + 2e-9 * scale;
  }
  __KVRLevelEdges::Order take() {
    std::sort_heap(_nearest.begin(), _nearest.end());
    return std::move(_nearest);
  }

 private:
  bool full() const { return _nearest.size() == _count; }

  __KVRPoint _position;
  size_t _count;
  __KVRLevelEdges::Order _nearest;
};

}  // namespace

__KVRLevelEdges::__KVRLevelEdges(std::vector<GraphEdge> edges)
    : _edges(std::move(edges)), _lines(linesOf(_edges)), _grid(_lines) {}

__KVRLevelEdges::__KVRLevelEdges(const __KVRLevelEdges& base, std::vector<GraphEdge> added) : _base(&base) {
  // Where each added edge falls in the base's order; the base's own edges are found by bisection.
  size_t index = 0;
  for (GraphEdge& edge : added) {
    size_t before = 0, count = base.size();
    while (count > 0) {
      const size_t half = count / 2;
      if (base.edge(before + half) < edge) {
        before += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    if (before < base.size() && !(edge < base.edge(before))) continue;  // the base holds it
    _places.push_back(before + index++);
    _edges.push_back(std::move(edge));
  }
  _lines = linesOf(_edges);
}

__KVRLevelEdges::Order __KVRLevelEdges::order(const __KVRPoint& position) const {
  Order order(size());
  for (size_t index = 0; index < size(); ++index) order[index] = {distanceTo(line(index), position), index};
  std::sort(order.begin(), order.end());
  return order;
}

// The level's edges are met ring of cells by ring from the point's cell, and those beyond the count
// nearest found are left out unmeasured; the edges added beside the level are few and all measured.
__KVRLevelEdges::Order __KVRLevelEdges::nearest(const __KVRPoint& position, size_t count) const {
  const __KVRLevelEdges& level = _base ? *_base : *this;
  if (level._base || level._grid.empty() || !std::isfinite(position.x) || !std::isfinite(position.y)) {
    return nearestOfAll(position, count);
  }
  NearestEdges nearest(position, count);
  for (size_t added = 0; _base && added < _places.size(); ++added) nearest.consider(_places[added], _lines[added]);
  const double coordinateSum = level._grid.largestCoordinateSum();
  level._grid.visitNearestFirst(
      position, [&](size_t index) { nearest.consider(_base ? indexOfBaseEdge(index) : index, level._lines[index]); },
      [&](double gap) { return nearest.leavesOutBeyond(gap, coordinateSum); });
  return nearest.take();
}

__KVRLevelEdges::Order __KVRLevelEdges::nearestOfAll(const __KVRPoint& position, size_t count) const {
  NearestEdges nearest(position, count);
  for (size_t index = 0; index < size(); ++index) nearest.consider(index, line(index));
  return nearest.take();
}
