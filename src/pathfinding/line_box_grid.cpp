/*
 * Sizes a uniform grid to the segments' extent and files each segment under the cells its box
 * overlaps, packed into flat arrays. The constructor measures the extent, picks a cell size and
 * calls file again with doubled cells until the filings fit. Filing and queries share columnOf and
 * rowOf, so a point and a box are placed by the same rounding. gapBeyond then tells a query how
 * far away the cells it has not visited begin.
 */
#include "pathfinding/line_box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// About this many cells per segment, and at most this many filings per segment before the cells are
// made larger: long segments overlap many cells.
constexpr double kCellsPerLine = 1.0;
constexpr size_t kFilingsPerLine = 8;
// Bounds the cell table at 2048 * 2048 entries, however unevenly the segments are spread.
constexpr int32_t kMaximumCellsAcross = 2048;

bool isFinite(const __KVRLine& line) {
  return std::isfinite(line.start.x) && std::isfinite(line.start.y) && std::isfinite(line.end.x) &&
         std::isfinite(line.end.y);
}

}  // namespace

__KVRLineBoxGrid::__KVRLineBoxGrid(const std::vector<__KVRLine>& lines) {
  // Returning before file runs leaves _columns at 0, which is what empty() reports.
  if (lines.empty() || !std::all_of(lines.begin(), lines.end(), isFinite)) return;
  double right = lines.front().start.x;
  double top = lines.front().start.y;
  _left = right;
  _bottom = top;
  for (const __KVRLine& line : lines) {
    _left = std::min({_left, line.start.x, line.end.x});
    _bottom = std::min({_bottom, line.start.y, line.end.y});
    right = std::max({right, line.start.x, line.end.x});
    top = std::max({top, line.start.y, line.end.y});
    _largestCoordinateSum = std::max(_largestCoordinateSum, std::fabs(line.start.x) + std::fabs(line.start.y) +
                                                                std::fabs(line.end.x) + std::fabs(line.end.y));
  }
  const double width = right - _left;
  const double height = top - _bottom;
  // Finite ends can still lie too far apart for a double: from -1e308 to 1e308 the width is
  // infinite, and no cell size could be derived from it.
  if (!std::isfinite(width) || !std::isfinite(height)) return;
  const double count = static_cast<double>(lines.size());
  // 100 segments over 200 by 50 give sqrt(10000 / 100) = 10. For a flat extent the root is 0 and
  // the other terms decide: a width of 4096 gives 2.
  _cellSize = std::max(
      {std::sqrt(width * height / (kCellsPerLine * count)), width / kMaximumCellsAcross, height / kMaximumCellsAcross});
  // When all ends coincide the size is still 0, and columnOf would divide by it.
  if (!(_cellSize > 0.0)) _cellSize = std::max({width, height, 1.0});
  // The retries end because cells larger than the extent leave a single cell, where each segment
  // is filed once, well within the bound.
  const size_t maximumEntries = kFilingsPerLine * lines.size() + 64;
  while (!file(lines, width, height, maximumEntries)) _cellSize *= 2.0;
}

// Clamps while still in double, since casting an out-of-range double to int32_t is undefined. With
// _left 0, size 10 and 21 columns, x = -35 gives column 0 and x = 1000 gives column 20, so points
// outside the extent start from a border cell.
int32_t __KVRLineBoxGrid::columnOf(double x) const {
  const double column = std::floor((x - _left) / _cellSize);
  return column < 0.0 ? 0 : column >= _columns - 1 ? _columns - 1 : static_cast<int32_t>(column);
}

int32_t __KVRLineBoxGrid::rowOf(double y) const {
  const double row = std::floor((y - _bottom) / _cellSize);
  return row < 0.0 ? 0 : row >= _rows - 1 ? _rows - 1 : static_cast<int32_t>(row);
}

// Covers the box, not the segment itself: with the origin at 0 and cells of 10, (5, 25) to (25, 5)
// takes columns 0 to 2 and rows 0 to 2, nine cells.
__KVRLineBoxGrid::CellRange __KVRLineBoxGrid::rangeOf(const __KVRLine& line) const {
  return {columnOf(std::min(line.start.x, line.end.x)), columnOf(std::max(line.start.x, line.end.x)),
          rowOf(std::min(line.start.y, line.end.y)), rowOf(std::max(line.start.y, line.end.y))};
}

// A failed attempt leaves partial ranges behind; the next call clears them and sets the dimensions
// anew.
bool __KVRLineBoxGrid::file(const std::vector<__KVRLine>& lines, double width, double height, size_t maximumEntries) {
  // The extra column holds the far edge: a width of 200 in cells of 10 puts x = 200 in column 20,
  // the 21st.
  _columns = static_cast<int32_t>(std::min<double>(std::floor(width / _cellSize) + 1, kMaximumCellsAcross));
  _rows = static_cast<int32_t>(std::min<double>(std::floor(height / _cellSize) + 1, kMaximumCellsAcross));
  _ranges.clear();
  size_t entries = 0;
  for (const __KVRLine& line : lines) {
    _ranges.push_back(rangeOf(line));
    const CellRange& range = _ranges.back();
    entries += static_cast<size_t>(range.lastColumn - range.firstColumn + 1) *
               static_cast<size_t>(range.lastRow - range.firstRow + 1);
    if (entries > maximumEntries) return false;
  }
  const size_t cells = static_cast<size_t>(_columns) * static_cast<size_t>(_rows);
  // Counts go one slot late so that the running sum turns them into starts: counts 2, 0, 3 are
  // stored as 0, 2, 0, 3 and become 0, 2, 2, 5. An empty cell has equal start and end.
  _cellStarts.assign(cells + 1, 0);
  for (const CellRange& range : _ranges) {
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
      for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
        ++_cellStarts[static_cast<size_t>(row) * _columns + column + 1];
      }
    }
  }
  for (size_t cell = 0; cell < cells; ++cell) _cellStarts[cell + 1] += _cellStarts[cell];
  _entries.assign(entries, 0);
  // Write positions advance in a copy, because _cellStarts must keep the beginnings for queries.
  std::vector<uint32_t> next(_cellStarts.begin(), _cellStarts.end() - 1);
  for (size_t index = 0; index < _ranges.size(); ++index) {
    const CellRange& range = _ranges[index];
    for (int32_t row = range.firstRow; row <= range.lastRow; ++row) {
      for (int32_t column = range.firstColumn; column <= range.lastColumn; ++column) {
        _entries[next[static_cast<size_t>(row) * _columns + column]++] = static_cast<uint32_t>(index);
      }
    }
  }
  return true;
}

// Sides where the square already reaches the grid's border are skipped, as nothing is filed beyond
// them. With _left 0 and cells of 10, x = 47 in column 4 at ring 1 has columns 3 to 5 behind it,
// so the gap is 17 to the left and 13 to the right; the smallest over all sides counts.
double __KVRLineBoxGrid::gapBeyond(const __KVRPoint& point, int32_t column, int32_t row, int32_t ring) const {
  double gap = std::numeric_limits<double>::infinity();
  if (column - ring > 0) gap = std::min(gap, point.x - (_left + (column - ring) * _cellSize));
  if (column + ring < _columns - 1) gap = std::min(gap, _left + (column + ring + 1) * _cellSize - point.x);
  if (row - ring > 0) gap = std::min(gap, point.y - (_bottom + (row - ring) * _cellSize));
  if (row + ring < _rows - 1) gap = std::min(gap, _bottom + (row + ring + 1) * _cellSize - point.y);
  return gap;
}
