// __KVRVirtualGrid: a circular lattice of points laid around a point that is being joined to the
// routing graph; a search over it finds a way to one target edge that goes round obstacles where it
// can and through them at a price where it must. The lattice is built once per cell count; each
// placement moves it (origin, scale, trees) and empties the move-cost cache. The lattice points are
// numbered row by row and kept as flat tables; a search's goals are numbered after them. Used by one
// thread at a time: findPath, although const, writes the grid's scratch (the cost cache, the goals, the
// kept search and what it found of the lattice points for this placement).
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include "foundation/point.h"
#include "geometry/typed_bsp_splitter.h"
#include "geometry/typed_bsp_tree.h"
#include "graph/a_star.h"
#include "graph/line.h"

class __KVRVirtualGrid {
 public:
  // Lattice of (2n+1)² entries, a point wherever it lies in the unit disc.
  explicit __KVRVirtualGrid(int32_t cellCount);

  void place(const __KVRPoint& origin, double scale, std::shared_ptr<__KVRTypedBspTree> trees);
  // A way in metres from the origin to a point of the line, shortcut where no obstacle boundary is
  // crossed; empty when the line cannot be reached or the grid has no centre.
  std::vector<__KVRPoint> findPath(const __KVRLine& line, double obstaclePenaltyMultiplier,
                                   double obstaclePenetrationPenalty) const;

  int32_t getCellCount() const { return _cellCount; }
  size_t getCachedCostCount() const { return _pricedMoves.size(); }
  uint32_t getLatticePointCount() const { return static_cast<uint32_t>(_latticePoints.size()); }
  // The lattice point's position in metres, from its unit coordinates.
  __KVRPoint latticePointInMetres(uint32_t number) const {
    const __KVRPoint& unit = _latticePoints[number];
    return {_origin.x + _scale * unit.x, _origin.y + _scale * unit.y};
  }
  // The lattice point's neighbours by number, in the order a search offers them.
  const uint32_t* neighborNumbersOf(uint32_t number) const {
    return _neighborNumbers.data() + number * kMaximumNeighbors;
  }
  size_t neighborCountOf(uint32_t number) const { return _neighborCounts[number]; }
  // The price of the move from a lattice point to its neighbour at that place: inside lengths times the
  // multiplier, plus the penalty for every entry into an obstacle type; kept until the next placement.
  double latticeMoveCost(uint32_t from, size_t place, double obstaclePenaltyMultiplier,
                         double obstaclePenetrationPenalty) const {
    const double cost = _latticeCosts[from * kMaximumNeighbors + place];
    return std::isnan(cost) ? priceLatticeMove(from, place, obstaclePenaltyMultiplier, obstaclePenetrationPenalty)
                            : cost;
  }

 private:
  // The lattice node's neighbours and, when the line is reached from it in a straight way, a goal node
  // on the line, appended to moves by number.
  void neighborsOf(uint32_t number, const __KVRPoint& closest, std::vector<uint32_t>& moves) const;
  // Whether the way from the lattice node (at the position, in metres) to its closest point of the line
  // crosses an obstacle boundary; the last answer per node is kept for the placement.
  bool crossesBoundaryToLine(uint32_t number, const __KVRPoint& position, const __KVRPoint& closest) const;
  // The same walked anew, for the way from the lattice node to a point of the search's line.
  bool sightCrossesBoundary(uint32_t number, const __KVRBspSegment& way) const;
  // The position in metres of a lattice point or of a goal of the search.
  __KVRPoint pointNumbered(uint32_t number) const {
    return number < _latticePoints.size() ? latticePointInMetres(number) : _goals[number - _latticePoints.size()];
  }
  void setStepLengthBounds();
  // Where the step from the lattice point (i, j) by (a, b) keeps its length: column steps first, then
  // row steps, then the squares' diagonals.
  size_t stepKey(int i, int j, int a, int b) const;
  // The length of the lattice move at that slot, from the lattice node to its neighbour there.
  double stepLength(uint32_t from, size_t slot) const {
    double& length = _stepLengths[_stepKeys[slot]];
    if (std::isnan(length)) {
      length = KVR::planarDistance(latticePointInMetres(from), latticePointInMetres(_neighborNumbers[slot]));
    }
    return length;
  }
  // Builds for each walled tree the view of its nodes that cut the box of the placement's lattice, through
  // which the lattice nodes and the ends of the search's line are located.
  void setViews();
  double priceLatticeMove(uint32_t from, size_t place, double obstaclePenaltyMultiplier,
                          double obstaclePenetrationPenalty) const;
  // A fresh goal at the point (in metres), numbered after the lattice and the earlier goals.
  uint32_t addGoal(const __KVRPoint& point) const;
  // The price of a move from its pieces; cells names the cells of its ends where they are known.
  double priceOfSplit(const __KVRBspSegment& move, const __KVRTypedBspSplitter::EndCells& cells,
                      double obstaclePenaltyMultiplier, double obstaclePenetrationPenalty) const;
  // The cell of each walled tree in which the lattice node lies, found once per placement. Lattice moves
  // Inline, as most asks find the cells found; the locates stay out of line.
  const __KVRBspTree::Leaf* cellsOf(uint32_t number) const {
    if (_locatedIn[number] != _placement) locateCells(number);
    return _cells.data() + number * _walledTrees.size();
  }
  void locateCells(uint32_t number) const;
  // Whether both lattice nodes lie in the free space of one cell of every tree: the move between them is
  // then one free piece, whatever the split would do.
  bool sharesFreeCells(uint32_t from, uint32_t to) const;

  // The callbacks of a search over the lattice numbers, for the line and prices of one findPath.
  struct SearchCallbacks {
    const __KVRVirtualGrid* grid = nullptr;
    const __KVRLine* line = nullptr;
    __KVRLineSpan span;  // the line's, for its closest points
    double obstaclePenaltyMultiplier = 0.0;
    double obstaclePenetrationPenalty = 0.0;
    // What no price of a straight and of a diagonal lattice step falls below under these prices.
    double stepLengthBounds[2] = {0.0, 0.0};

    void neighbors(uint32_t node, uint32_t from, std::vector<uint32_t>& moves) const;
    double heuristic(uint32_t node) const;
    // The move at that place of the list neighbors wrote: the lattice neighbours first, then a goal.
    double costAt(uint32_t from, uint32_t to, size_t place) const;
    double lowerCostAt(uint32_t from, uint32_t to, size_t place) const;
    bool goal(uint32_t node) const { return node >= grid->_latticePoints.size(); }  // goals follow the lattice
  };
  using Search = __KVRAStar<uint32_t, __KVRAStarStampedRecords<uint32_t>, SearchCallbacks>;

  static constexpr size_t kMaximumNeighbors = 8;
  static constexpr uint32_t kNoCentre = UINT32_MAX;

  // The lattice, by number: the unit coordinates, and the neighbours' numbers in their order
  // (kMaximumNeighbors places per point, the count apart).
  std::vector<__KVRPoint> _latticePoints;
  uint32_t _centre = kNoCentre;  // the number of the point at the origin, where every way starts
  std::vector<uint32_t> _neighborNumbers;
  std::vector<uint8_t> _neighborCounts;
  std::vector<uint8_t> _diagonalMoves;  // 1 where the neighbour at that place is a diagonal step
  // Per move its place in the table of step lengths: the lattice points of a column share their x in
  // metres, and those of a row their y, so the moves along one column step, along one row step or
  // across one square all have the same differences (up to sign) and length.
  std::vector<uint32_t> _stepKeys;
  // The lengths of the steps for the placement, by key (NaN while not worked out).
  mutable std::vector<double> _stepLengths;
  // What no price of a straight and of a diagonal step falls below, for the placement.
  double _stepLengthBounds[2] = {0.0, 0.0};
  int32_t _cellCount = 0;
  __KVRPoint _origin{0.0, 0.0};
  double _scale = 1.0;
  std::shared_ptr<__KVRTypedBspTree> _trees;
  // Lattice moves by the mover's number and the neighbour's place among its neighbours (NaN while not
  // priced), with the places priced since the placement.
  mutable std::vector<double> _latticeCosts;
  mutable std::vector<size_t> _pricedMoves;
  // The goals' points in metres, numbered after the lattice until the next placement.
  mutable std::vector<__KVRPoint> _goals;
  mutable __KVRTypedBspSplitter _splitter;  // scratch of the segment splits
  // The search, kept with its tables from one findPath to the next, and each lattice node's closest
  // point of the line, found with its estimate and read again when the node is expanded.
  mutable Search _search{SearchCallbacks{}};
  mutable std::vector<__KVRPoint> _closest;
  // The ends of the search's line and their cells in each walled tree (the start's, then the end's).
  mutable __KVRPoint _lineEnds[2] = {{0.0, 0.0}, {0.0, 0.0}};
  mutable std::vector<__KVRBspTree::Leaf> _lineEndCells;
  // The trees of the placement that have partition lines, and per lattice node its cell in each (by
  // number, then tree) with the placement it was found for.
  std::vector<const __KVRBspTree*> _walledTrees;
  // The lattice's least and greatest coordinates (unit), and per walled tree the view of the nodes that
  // cut the lattice's box for the placement.
  __KVRPoint _unitLow{0.0, 0.0};
  __KVRPoint _unitHigh{0.0, 0.0};
  std::vector<__KVRBspBoxView> _views;
  uint32_t _placement = 0;
  mutable std::vector<uint32_t> _locatedIn;
  mutable std::vector<__KVRBspTree::Leaf> _cells;
  // Per lattice node the last way to the line tested and its answer, with the placement it was made in.
  struct SightTest {
    __KVRPoint closest{0.0, 0.0};
    uint32_t placement = 0;
    bool crosses = false;
  };
  mutable std::vector<SightTest> _sightTests;
};

namespace KVR {

// Drops each corner of a way whose two neighbours are joined across no obstacle's boundary, from the
// start on: the grid's ways are cut to the corners they need.
void dropCornersSeenPast(const __KVRTypedBspTree& trees, std::vector<__KVRPoint>& points);

}  // namespace KVR
