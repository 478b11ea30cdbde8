#include "graph/virtual_grid.h"

#include <cmath>

#include "graph/a_star.h"

namespace {

const int kNeighborOffsets[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

const __KVRTypedBspTree& treesOrNone(const std::shared_ptr<__KVRTypedBspTree>& trees) {
  static const __KVRTypedBspTree none;
  return trees ? *trees : none;
}

}  // namespace

__KVRVirtualGrid::__KVRVirtualGrid(int32_t cellCount) : _cellCount(cellCount) {
  const int n = cellCount;
  for (int i = -n; i <= n; ++i) {
    std::vector<std::shared_ptr<Node>> row;
    for (int j = -n; j <= n; ++j) {
      const double x = static_cast<double>(i) / n;
      const double y = static_cast<double>(j) / n;
      row.push_back(std::sqrt(x * x + y * y) <= 1.0 ? std::make_shared<Node>(Node{x, y, {}, false}) : nullptr);
    }
    _rows.push_back(std::move(row));
  }
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      const auto& node = _rows[i + n][j + n];
      if (!node) continue;
      for (const auto& offset : kNeighborOffsets) {
        const int a = i + offset[0];
        const int b = j + offset[1];
        if (a < -n || a > n || b < -n || b > n || !_rows[a + n][b + n]) continue;
        node->neighbors.push_back(_rows[a + n][b + n].get());
      }
    }
  }
}

void __KVRVirtualGrid::place(const __KVRPoint& origin, double scale, std::shared_ptr<__KVRTypedBspTree> trees) {
  _origin = origin;
  _scale = scale;
  _trees = std::move(trees);
  _costCache.clear();
  _goals.clear();
}

void __KVRVirtualGrid::neighborsOf(Node* node, const __KVRLine& line, std::vector<Node*>& moves) const {
  moves.insert(moves.end(), node->neighbors.begin(), node->neighbors.end());
  const __KVRPoint position = toMetres(*node);
  const __KVRPoint closest = KVR::closestPointOnLine(line, position);
  _splitter.split(treesOrNone(_trees), {position, closest});
  if (_splitter.size() <= 1) {
    _goals.push_back(std::make_unique<Node>(
        Node{(closest.x - _origin.x) / _scale, (closest.y - _origin.y) / _scale, {}, true}));
    moves.push_back(_goals.back().get());
  }
}

double __KVRVirtualGrid::moveCost(const Node* from, const Node* to, double obstaclePenaltyMultiplier,
                                  double obstaclePenetrationPenalty) const {
  const auto key = std::make_pair(from, to);
  const auto cached = _costCache.find(key);
  if (cached != _costCache.end()) {
    return cached->second;
  }
  const __KVRBspSegment segment{toMetres(*from), toMetres(*to)};
  _splitter.split(treesOrNone(_trees), segment);
  double cost = _splitter.size() == 0 ? KVR::planarDistance(segment.start, segment.end) : 0.0;
  for (size_t index = 0; index < _splitter.size(); ++index) {
    const __KVRBspSegment& piece = _splitter.segment(index);
    const double length = KVR::planarDistance(piece.start, piece.end);
    cost += _splitter.isFree(index) ? length : length * obstaclePenaltyMultiplier;
    if (index > 0 && _splitter.entersTypeOutside(index, index - 1)) cost += obstaclePenetrationPenalty;
  }
  _costCache.emplace(key, cost);
  return cost;
}

std::vector<__KVRPoint> __KVRVirtualGrid::findPath(const __KVRLine& line, double obstaclePenaltyMultiplier,
                                                   double obstaclePenetrationPenalty) const {
  if (_cellCount < 0 || !_rows[_cellCount][_cellCount]) {
    return {};
  }
  __KVRAStar<Node*> search(
      __KVRAStar<Node*>::NeighborsInto([this, &line](Node* const& node, Node* const&, std::vector<Node*>& moves) {
        neighborsOf(node, line, moves);
      }),
      [this, &line](Node* const& node) {
        if (node->goal) return 0.0;
        const __KVRPoint position = toMetres(*node);
        return KVR::planarDistance(position, KVR::closestPointOnLine(line, position));
      },
      [this, obstaclePenaltyMultiplier, obstaclePenetrationPenalty](Node* const& from, Node* const& to) {
        return moveCost(from, to, obstaclePenaltyMultiplier, obstaclePenetrationPenalty);
      },
      [](Node* const& node) { return node->goal; });
  std::vector<__KVRPoint> points;
  for (Node* node : search.findPath(_rows[_cellCount][_cellCount].get())) {
    points.push_back(toMetres(*node));
  }
  const __KVRTypedBspTree& trees = treesOrNone(_trees);
  size_t k = 0;
  while (k + 2 < points.size()) {
    if (KVR::segmentCrossesBspTreeBoundary(trees, {points[k], points[k + 2]})) {
      ++k;
    } else {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  }
  return points;
}
