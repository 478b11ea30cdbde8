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

}  // namespace

__KVRLevelEdges::__KVRLevelEdges(std::vector<GraphEdge> edges) : _edges(std::move(edges)), _lines(linesOf(_edges)) {}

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

// An edge that lies beyond the farthest of the count nearest so far cannot come among them, so its
// distance is not computed.
__KVRLevelEdges::Order __KVRLevelEdges::nearest(const __KVRPoint& position, size_t count) const {
  Order nearest;  // a heap with the farthest on top
  nearest.reserve(count);
  for (size_t index = 0; index < size(); ++index) {
    const __KVRLine& segment = line(index);
    if (nearest.size() == count && fartherThan(segment, position, nearest.front().first)) continue;
    const std::pair<double, size_t> entry{distanceTo(segment, position), index};
    if (nearest.size() < count) {
      nearest.push_back(entry);
      std::push_heap(nearest.begin(), nearest.end());
    } else if (entry < nearest.front()) {
      std::pop_heap(nearest.begin(), nearest.end());
      nearest.back() = entry;
      std::push_heap(nearest.begin(), nearest.end());
    }
  }
  std::sort_heap(nearest.begin(), nearest.end());
  return nearest;
}
