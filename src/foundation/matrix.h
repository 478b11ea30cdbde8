// A small dense matrix of doubles: the linear algebra of the Kalman filters and of planar frame
// transformations. A plain value type; every operation returns a new matrix and leaves its operands
// unchanged. Not shared between threads: each owner keeps its own copies.
//
// Errors are thrown, never logged: std::invalid_argument from the constructors, std::range_error for
// mismatched or non-square dimensions, std::logic_error from inverse() for a singular matrix.
#pragma once

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/point.h"

class __KVRMatrix {
 public:
  // 0 x 0.
  __KVRMatrix() = default;
  // rows x cols, every entry 0.0. Negative dimensions throw std::invalid_argument.
  __KVRMatrix(int rows, int cols);
  // values in row-major order; their count must be rows x cols, else std::invalid_argument.
  __KVRMatrix(int rows, int cols, std::vector<double> values);

  // 1.0 at (k, k) for every k below min(rows, cols), 0.0 elsewhere.
  static __KVRMatrix identity(int rows, int cols);
  // value at (k, k) for every k below min(rows, cols), 0.0 elsewhere.
  static __KVRMatrix diagonal(int rows, int cols, double value);

  int rows() const { return _rows; }
  int cols() const { return _cols; }
  const std::vector<double>& values() const { return _values; }

  double operator()(int row, int col) const { return _values[index(row, col)]; }
  double& operator()(int row, int col) { return _values[index(row, col)]; }

  __KVRMatrix transpose() const;
  // Cofactor expansion along the first row; 0.0 for a 0 x 0 matrix. Square only.
  double determinant() const;
  // Square only; a determinant of exactly 0.0 throws std::logic_error.
  __KVRMatrix inverse() const;
  // The affine image of the plane point (x, y): this 3-column matrix times the column (x, y, 1),
  // first two entries of the product. Needs at least two rows.
  std::pair<double, double> transformPoint(double x, double y) const;
  // The same for a point of a local plane.
  static __KVRPoint transformPoint(const __KVRMatrix& matrix, const __KVRPoint& point);

 private:
  std::size_t index(int row, int col) const {
    assert(row >= 0 && row < _rows && col >= 0 && col < _cols);
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(_cols) + static_cast<std::size_t>(col);
  }
  void requireSquare() const;
  __KVRMatrix withoutRowZeroAndColumn(int col) const;
  __KVRMatrix gaussJordanInverse() const;

  int _rows = 0;
  int _cols = 0;
  // rows x cols entries, row-major: (r, c) is at r x cols + c.
  std::vector<double> _values;
};

// Entry-wise sum and difference; dimensions must agree, else std::range_error.
__KVRMatrix operator+(const __KVRMatrix& a, const __KVRMatrix& b);
__KVRMatrix operator-(const __KVRMatrix& a, const __KVRMatrix& b);
// The a.rows x b.cols product; b.rows must equal a.cols, else std::range_error.
__KVRMatrix operator*(const __KVRMatrix& a, const __KVRMatrix& b);
