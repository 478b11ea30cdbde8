// __KVRLineBoxGrid: the boxes of a list of segments filed in a uniform grid of square cells, so that a
// point's nearest segments are found among those whose boxes lie near it, not among all of them. Each
// segment is filed in every cell its box overlaps. Built once; a query reads it only, so one grid may
// serve several threads.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>
#include "graph/line.h"

class __KVRLineBoxGrid {
 public:
  // No cells: every query must look at every segment.
  __KVRLineBoxGrid() = default;
  // No cells either when there are no segments or some coordinate is not finite.
  explicit __KVRLineBoxGrid(const std::vector<__KVRLine>& lines);

  bool empty() const { return _columns == 0; }
  // The largest |start.x| + |start.y| + |end.x| + |end.y| of the segments.
  double largestCoordinateSum() const { return _largestCoordinateSum; }

  // Hands every segment's index to visit(index), once each, ring of cells by ring of cells from the
  // point's cell outwards. After each ring it calls stop(gap), where no segment not yet handed over has
  // a box nearer than gap to the point, and ends when stop says so or no cell is left. The grid must not
  // be empty and the point's coordinates must be finite.
  template <class Visit, class Stop>
  void visitNearestFirst(const __KVRPoint& point, Visit visit, Stop stop) const;

 private:
  struct CellRange {
    int32_t firstColumn, lastColumn, firstRow, lastRow;
  };

  int32_t columnOf(double x) const;
  int32_t rowOf(double y) const;
  CellRange rangeOf(const __KVRLine& line) const;
  // Fills the cells for the cell size chosen over the boxes' extent; false when the filing would exceed
  // the bound given.
  bool file(const std::vector<__KVRLine>& lines, double width, double height, size_t maximumEntries);
  // The distance from the point to the nearest cell outside the square of cells within the ring
  // (infinite when the square holds the whole grid).
  double gapBeyond(const __KVRPoint& point, int32_t column, int32_t row, int32_t ring) const;

  double _left = 0.0;
  double _bottom = 0.0;
  double _cellSize = 1.0;
  int32_t _columns = 0;
  int32_t _rows = 0;
  double _largestCoordinateSum = 0.0;
  std::vector<CellRange> _ranges;     // per segment
  std::vector<uint32_t> _cellStarts;  // per cell, row by row, where its entries begin, and the end
  std::vector<uint32_t> _entries;     // segment indexes, cell by cell
};

// A segment met in several cells of its first ring is handed over in the one of them nearest to the
// point's cell, which lies in that ring: so no list of the segments seen is needed.
template <class Visit, class Stop>
void __KVRLineBoxGrid::visitNearestFirst(const __KVRPoint& point, Visit visit, Stop stop) const {
  const int32_t column = columnOf(point.x);
  const int32_t row = rowOf(point.y);
  const auto visitCell = [&](int32_t cellColumn, int32_t cellRow) {
    const size_t cell = static_cast<size_t>(cellRow) * static_cast<size_t>(_columns) + static_cast<size_t>(cellColumn);
    for (uint32_t entry = _cellStarts[cell]; entry < _cellStarts[cell + 1]; ++entry) {
      const uint32_t index = _entries[entry];
      const CellRange& range = _ranges[index];
      const int32_t nearestColumn = column < range.firstColumn  ? range.firstColumn
                                    : column > range.lastColumn ? range.lastColumn
                                                                : column;
      const int32_t nearestRow = row < range.firstRow ? range.firstRow : row > range.lastRow ? range.lastRow : row;
      if (nearestColumn == cellColumn && nearestRow == cellRow) visit(static_cast<size_t>(index));
    }
  };
  const int32_t rings = std::max({column, _columns - 1 - column, row, _rows - 1 - row});
  for (int32_t ring = 0; ring <= rings; ++ring) {
    const int32_t firstRow = std::max(row - ring, 0);
    const int32_t lastRow = std::min(row + ring, _rows - 1);
    const int32_t firstColumn = std::max(column - ring, 0);
    const int32_t lastColumn = std::min(column + ring, _columns - 1);
    for (int32_t cellRow = firstRow; cellRow <= lastRow; ++cellRow) {
      const bool edgeRow = cellRow == row - ring || cellRow == row + ring;
      if (edgeRow) {
        for (int32_t cellColumn = firstColumn; cellColumn <= lastColumn; ++cellColumn) visitCell(cellColumn, cellRow);
      } else {
        if (column - ring >= 0) visitCell(column - ring, cellRow);
        if (ring > 0 && column + ring < _columns) visitCell(column + ring, cellRow);
      }
    }
    if (stop(gapBeyond(point, column, row, ring))) return;
  }
}
