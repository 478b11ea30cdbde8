#include "graph/virtual_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "graph/a_star.h"

namespace {

const int kNeighborOffsets[8][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

const __KVRTypedBspTree& treesOrNone(const std::shared_ptr<__KVRTypedBspTree>& trees) {
  static const __KVRTypedBspTree none;
  return trees ? *trees : none;
}

}  // namespace

__KVRVirtualGrid::__KVRVirtualGrid(int32_t cellCount) : _cellCount(cellCount) {
  const int n = std::max(cellCount, 0);
  const size_t side = 2 * static_cast<size_t>(n) + 1;
  // The number of the lattice point at (i, j), row by row; kNoCentre where the entry lies outside the disc.
  std::vector<uint32_t> numbers(side * side, kNoCentre);
  const auto numberAt = [&](int i, int j) -> uint32_t& { return numbers[(i + n) * side + (j + n)]; };
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      const double x = static_cast<double>(i) / cellCount;
      const double y = static_cast<double>(j) / cellCount;
      if (!(std::sqrt(x * x + y * y) <= 1.0)) continue;  // NaN for no cells too
      numberAt(i, j) = static_cast<uint32_t>(_latticePoints.size());
      _latticePoints.push_back({x, y});
      _unitLow = {std::min(_unitLow.x, x), std::min(_unitLow.y, y)};
      _unitHigh = {std::max(_unitHigh.x, x), std::max(_unitHigh.y, y)};
    }
  }
  const size_t count = _latticePoints.size();
  _neighborNumbers.assign(count * kMaximumNeighbors, 0);
  _diagonalMoves.assign(count * kMaximumNeighbors, 0);
  _stepKeys.assign(count * kMaximumNeighbors, 0);
  _neighborCounts.assign(count, 0);
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      const uint32_t number = numberAt(i, j);
      if (number == kNoCentre) continue;
      for (const auto& offset : kNeighborOffsets) {
        const int a = i + offset[0];
        const int b = j + offset[1];
        if (a < -n || a > n || b < -n || b > n || numberAt(a, b) == kNoCentre) continue;
        const size_t slot = number * kMaximumNeighbors + _neighborCounts[number]++;
        _neighborNumbers[slot] = numberAt(a, b);
        _diagonalMoves[slot] = offset[0] != 0 && offset[1] != 0;
        _stepKeys[slot] = static_cast<uint32_t>(stepKey(i, j, offset[0], offset[1]));
      }
    }
  }
  if (cellCount >= 0) _centre = numberAt(0, 0);
  const size_t span = 2 * static_cast<size_t>(n);
  _stepLengths.assign(2 * span + span * span, std::nan(""));
  _latticeCosts.assign(count * kMaximumNeighbors, std::nan(""));
  _locatedIn.assign(count, 0);
  _sightTests.assign(count, SightTest{});
}

// A column step is named by its lower column (2n of them), a row step by its lower row, a diagonal by
// its square's lower corner.
size_t __KVRVirtualGrid::stepKey(int i, int j, int a, int b) const {
  const size_t span = 2 * static_cast<size_t>(_cellCount);
  const size_t column = static_cast<size_t>(std::min(i, i + a) + _cellCount);
  const size_t row = static_cast<size_t>(std::min(j, j + b) + _cellCount);
  if (b == 0) return column;
  if (a == 0) return span + row;
  return 2 * span + column * span + row;
}

void __KVRVirtualGrid::place(const __KVRPoint& origin, double scale, std::shared_ptr<__KVRTypedBspTree> trees) {
  _origin = origin;
  _scale = scale;
  _trees = std::move(trees);
  for (const size_t priced : _pricedMoves) _latticeCosts[priced] = std::nan("");
  std::fill(_stepLengths.begin(), _stepLengths.end(), std::nan(""));
  _pricedMoves.clear();
  _goals.clear();
  if (++_placement == 0) {  // the count wrapped: no cell found before may pass for this placement's
    std::fill(_locatedIn.begin(), _locatedIn.end(), 0);
    std::fill(_sightTests.begin(), _sightTests.end(), SightTest{});
    _placement = 1;
  }
  _walledTrees.clear();
  for (const auto& entry : treesOrNone(_trees).getTrees()) {
    if (entry.second && !entry.second->empty()) _walledTrees.push_back(entry.second.get());
  }
  _cells.resize(_latticePoints.size() * _walledTrees.size());
  setViews();
  setStepLengthBounds();
}

// A lattice point in metres is the origin plus the scale times its unit coordinates, each rounded step
// growing or falling with them alike (the build fuses no steps), so the points of the extreme coordinates
// bound every other.
void __KVRVirtualGrid::setViews() {
  const __KVRPoint first{_origin.x + _scale * _unitLow.x, _origin.y + _scale * _unitLow.y};
  const __KVRPoint second{_origin.x + _scale * _unitHigh.x, _origin.y + _scale * _unitHigh.y};
  const bool finite = std::isfinite(first.x + first.y + second.x + second.y);  // else a view holds nothing
  const double none = std::nan("");
  const __KVRPoint low =
      finite ? __KVRPoint{std::min(first.x, second.x), std::min(first.y, second.y)} : __KVRPoint{none, none};
  const __KVRPoint high{std::max(first.x, second.x), std::max(first.y, second.y)};
  _views.resize(_walledTrees.size());
  for (size_t tree = 0; tree < _walledTrees.size(); ++tree) _views[tree].build(*_walledTrees[tree], low, high);
}

// A lattice step is scale / n long, or that times the square root of 2 on a diagonal, in exact
// arithmetic. The points in metres lie within a few roundings of the origin's and the scale's size of
// their exact places, and a price falls at most a relative 1e-9 below the length of the move it prices
// (see lowerCostAt), so a bound that takes off both, with room, never exceeds a price.
void __KVRVirtualGrid::setStepLengthBounds() {
  constexpr double kRoundingMargin = 2e-9;
  const double rounding = std::numeric_limits<double>::epsilon();
  const double slack = 64.0 * rounding * (std::fabs(_origin.x) + std::fabs(_origin.y) + 3.0 * std::fabs(_scale));
  const double step = _cellCount > 0 ? _scale / _cellCount : 0.0;
  _stepLengthBounds[0] = step * (1.0 - kRoundingMargin) - slack;
  _stepLengthBounds[1] = step * std::sqrt(2.0) * (1.0 - kRoundingMargin) - slack;
  for (double& bound : _stepLengthBounds) {
    if (!std::isfinite(bound)) bound = -std::numeric_limits<double>::infinity();
  }
}

void __KVRVirtualGrid::locateCells(uint32_t number) const {
  __KVRBspTree::Leaf* cells = _cells.data() + number * _walledTrees.size();
  const __KVRPoint position = latticePointInMetres(number);
  for (size_t tree = 0; tree < _walledTrees.size(); ++tree) cells[tree] = _views[tree].locate(position);
  _locatedIn[number] = _placement;
}

bool __KVRVirtualGrid::sharesFreeCells(uint32_t from, uint32_t to) const {
  const __KVRBspTree::Leaf* first = cellsOf(from);
  const __KVRBspTree::Leaf* second = cellsOf(to);
  for (size_t tree = 0; tree < _walledTrees.size(); ++tree) {
    if (first[tree].inside || !(first[tree] == second[tree])) return false;
  }
  return true;
}

// The goal is kept where the lattice's frame puts it back, through unit coordinates as the lattice
// points are: the ways' last points and their prices rest on those bits.
uint32_t __KVRVirtualGrid::addGoal(const __KVRPoint& point) const {
  const __KVRPoint unit{(point.x - _origin.x) / _scale, (point.y - _origin.y) / _scale};
  _goals.push_back({_origin.x + _scale * unit.x, _origin.y + _scale * unit.y});
  return static_cast<uint32_t>(_latticePoints.size() + _goals.size() - 1);
}

void __KVRVirtualGrid::neighborsOf(uint32_t number, const __KVRPoint& closest, std::vector<uint32_t>& moves) const {
  const uint32_t* neighbors = _neighborNumbers.data() + number * kMaximumNeighbors;
  moves.insert(moves.end(), neighbors, neighbors + _neighborCounts[number]);
  const __KVRPoint position = latticePointInMetres(number);
  // The line is reached when the way splits into one piece at most. Every cut of a split lies beyond
  // the on-line tolerance from both ends of the piece it cuts, so that is exactly a way that passes
  // into or out of no obstacle, which the walk can tell without splitting.
  if (!crossesBoundaryToLine(number, position, closest)) moves.push_back(addGoal(closest));
}

// Neighbouring candidate edges often share the end that is closest to a lattice node, so the next search
// of the placement asks again what the last one asked.
bool __KVRVirtualGrid::crossesBoundaryToLine(uint32_t number, const __KVRPoint& position,
                                             const __KVRPoint& closest) const {
  SightTest& last = _sightTests[number];
  if (last.placement == _placement && std::memcmp(&last.closest, &closest, sizeof closest) == 0) return last.crosses;
  last = {closest, _placement, sightCrossesBoundary(number, {position, closest})};
  return last.crosses;
}

// Most ways go to an end of the line, whose cells are known for the search, as the lattice node's are
// for the placement; the end of any other way is located through the views, which mostly hold it and
// take fewer steps than the walk from the root that it spares. The walks then start where the ways to
// the two cells part.
bool __KVRVirtualGrid::sightCrossesBoundary(uint32_t number, const __KVRBspSegment& way) const {
  const size_t trees = _walledTrees.size();
  const __KVRBspTree::Leaf* endCells = nullptr;
  for (size_t end = 0; end < 2; ++end) {
    if (std::memcmp(&_lineEnds[end], &way.end, sizeof way.end) == 0) endCells = _lineEndCells.data() + end * trees;
  }
  const __KVRBspTree::Leaf* startCells = cellsOf(number);
  for (size_t tree = 0; tree < trees; ++tree) {
    const __KVRBspTree::Leaf endCell = endCells ? endCells[tree] : _views[tree].locate(way.end);
    if (_walledTrees[tree]->hasFreeAndSolidFragments(way, startCells[tree], endCell)) return true;
  }
  return false;
}

double __KVRVirtualGrid::priceLatticeMove(uint32_t from, size_t place, double obstaclePenaltyMultiplier,
                                          double obstaclePenetrationPenalty) const {
  const size_t slot = from * kMaximumNeighbors + place;
  double& cost = _latticeCosts[slot];
  const uint32_t to = _neighborNumbers[slot];
  if (sharesFreeCells(from, to)) {
    cost = stepLength(from, slot);
  } else {
    const __KVRTypedBspSplitter::EndCells cells{&_walledTrees, cellsOf(from), cellsOf(to)};
    cost = priceOfSplit({latticePointInMetres(from), latticePointInMetres(to)}, cells, obstaclePenaltyMultiplier,
                        obstaclePenetrationPenalty);
  }
  _pricedMoves.push_back(slot);
  return cost;
}

double __KVRVirtualGrid::priceOfSplit(const __KVRBspSegment& segment, const __KVRTypedBspSplitter::EndCells& cells,
                                      double obstaclePenaltyMultiplier, double obstaclePenetrationPenalty) const {
  const __KVRTypedBspTree& trees = treesOrNone(_trees);
  // Split at once: the moves priced here are the ones that leave a cell of some tree, and most of them
  // reach an obstacle, so a walk to ask that first only repeats the split's.
  _splitter.split(trees, segment, cells);
  double cost = _splitter.size() == 0 ? KVR::planarDistance(segment.start, segment.end) : 0.0;
  for (size_t index = 0; index < _splitter.size(); ++index) {
    const __KVRBspSegment& piece = _splitter.segment(index);
    const double length = KVR::planarDistance(piece.start, piece.end);
    cost += _splitter.isFree(index) ? length : length * obstaclePenaltyMultiplier;
    if (index > 0 && _splitter.entersTypeOutside(index, index - 1)) cost += obstaclePenetrationPenalty;
  }
  return cost;
}

std::vector<__KVRPoint> __KVRVirtualGrid::findPath(const __KVRLine& line, double obstaclePenaltyMultiplier,
                                                   double obstaclePenetrationPenalty) const {
  if (_centre == kNoCentre) return {};
  SearchCallbacks& callbacks = _search.callbacks();
  callbacks = SearchCallbacks{this, &line, KVR::spanOf(line), obstaclePenaltyMultiplier, obstaclePenetrationPenalty};
  // Only prices that never fall below a move's length bound the lattice moves by their steps' lengths.
  const bool bounded = obstaclePenaltyMultiplier >= 1.0 && obstaclePenetrationPenalty >= 0.0;
  for (size_t kind = 0; kind < 2; ++kind) {
    callbacks.stepLengthBounds[kind] = bounded ? _stepLengthBounds[kind] : -std::numeric_limits<double>::infinity();
  }
  _search.records().reserve(2 * _latticePoints.size());
  _closest.resize(_latticePoints.size());
  _lineEnds[0] = line.start;
  _lineEnds[1] = line.end;
  _lineEndCells.resize(2 * _walledTrees.size());
  for (size_t tree = 0; tree < _walledTrees.size(); ++tree) {
    _lineEndCells[tree] = _views[tree].locate(line.start);
    _lineEndCells[_walledTrees.size() + tree] = _views[tree].locate(line.end);
  }
  std::vector<__KVRPoint> points;
  for (const uint32_t number : _search.findPath(_centre)) points.push_back(pointNumbered(number));
  KVR::dropCornersSeenPast(treesOrNone(_trees), points);
  return points;
}

void KVR::dropCornersSeenPast(const __KVRTypedBspTree& trees, std::vector<__KVRPoint>& points) {
  size_t k = 0;
  while (k + 2 < points.size()) {
    if (KVR::segmentCrossesBspTreeBoundary(trees, {points[k], points[k + 2]})) {
      ++k;
    } else {
      points.erase(points.begin() + static_cast<std::ptrdiff_t>(k + 1));
    }
  }
}

// Goals are never expanded, so only lattice nodes keep their closest point.
void __KVRVirtualGrid::SearchCallbacks::neighbors(uint32_t node, uint32_t, std::vector<uint32_t>& moves) const {
  grid->neighborsOf(node, grid->_closest[node], moves);
}

double __KVRVirtualGrid::SearchCallbacks::heuristic(uint32_t number) const {
  if (number >= grid->_latticePoints.size()) return 0.0;  // a goal
  const __KVRPoint position = grid->latticePointInMetres(number);
  const __KVRPoint closest = KVR::closestPointOnLine(*line, span, position);
  grid->_closest[number] = closest;
  return KVR::planarDistance(position, closest);
}

// The search moves from lattice nodes only: to a neighbour or, after them, to a goal. A goal is new to
// every search step that makes it, so its move is priced once and not kept.
double __KVRVirtualGrid::SearchCallbacks::costAt(uint32_t from, uint32_t to, size_t place) const {
  if (place < grid->_neighborCounts[from]) {
    return grid->latticeMoveCost(from, place, obstaclePenaltyMultiplier, obstaclePenetrationPenalty);
  }
  return grid->priceOfSplit({grid->latticePointInMetres(from), grid->pointNumbered(to)}, {},
                            obstaclePenaltyMultiplier, obstaclePenetrationPenalty);
}

// Every price is at least the move's length, less its rounding: the pieces of a split run from its start
// through its end, inside lengths are multiplied by at least 1 and penalties add; a relative 1e-9 is far
// above the rounding of the lengths and their sum for any number of pieces a move can have. Lattice
// moves are bounded by their step's length. Only a node met before is asked for, never a goal, which is
// new to the step that makes it.
double __KVRVirtualGrid::SearchCallbacks::lowerCostAt(uint32_t from, uint32_t, size_t place) const {
  return stepLengthBounds[grid->_diagonalMoves[from * kMaximumNeighbors + place]];
}
