#include "foundation/matrix.h"

#include <algorithm>
#include <stdexcept>

namespace {

const char* const kDimensionsMustAgree = "Matrix dimensions must agree.";
const char* const kInnerDimensionsMustAgree = "Matrix inner dimensions must agree.";
const char* const kMustBeSquare = "Matrix must be square.";
const char* const kDeterminantIsZero = "Determinant of matrix is zero.";

std::size_t entryCount(int rows, int cols) {
  // A negative dimension would make the invariant meaningless (-2 x -3 still "holds" six entries).
  if (rows < 0 || cols < 0) throw std::invalid_argument("Matrix dimensions must not be negative");
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

void requireSameDimensions(const __KVRMatrix& a, const __KVRMatrix& b) {
  if (a.rows() != b.rows() || a.cols() != b.cols()) throw std::range_error(kDimensionsMustAgree);
}

// Adds factor x row `from` to row `to`, all columns.
void addScaledRow(__KVRMatrix& m, int to, int from, double factor) {
  for (int c = 0; c < m.cols(); ++c) m(to, c) += factor * m(from, c);
}

void divideRow(__KVRMatrix& m, int row, double divisor) {
  for (int c = 0; c < m.cols(); ++c) m(row, c) /= divisor;
}

void swapRows(__KVRMatrix& m, int a, int b) {
  for (int c = 0; c < m.cols(); ++c) std::swap(m(a, c), m(b, c));
}

}  // namespace

__KVRMatrix::__KVRMatrix(int rows, int cols) : _rows(rows), _cols(cols), _values(entryCount(rows, cols), 0.0) {}

__KVRMatrix::__KVRMatrix(int rows, int cols, std::vector<double> values)
    : _rows(rows), _cols(cols), _values(std::move(values)) {
  if (_values.size() != entryCount(rows, cols)) {
    throw std::invalid_argument("Matrix dimensions do not match the given number of elements");
  }
}

__KVRMatrix __KVRMatrix::identity(int rows, int cols) { return diagonal(rows, cols, 1.0); }

__KVRMatrix __KVRMatrix::diagonal(int rows, int cols, double value) {
  __KVRMatrix m(rows, cols);
  for (int k = 0; k < std::min(rows, cols); ++k) m(k, k) = value;
  return m;
}

__KVRMatrix operator+(const __KVRMatrix& a, const __KVRMatrix& b) {
  requireSameDimensions(a, b);
  std::vector<double> sum(a.values().size());
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = a.values()[i] + b.values()[i];
  return __KVRMatrix(a.rows(), a.cols(), std::move(sum));
}

__KVRMatrix operator-(const __KVRMatrix& a, const __KVRMatrix& b) {
  requireSameDimensions(a, b);
  std::vector<double> difference(a.values().size());
  for (std::size_t i = 0; i < difference.size(); ++i) difference[i] = a.values()[i] - b.values()[i];
  return __KVRMatrix(a.rows(), a.cols(), std::move(difference));
}

__KVRMatrix operator*(const __KVRMatrix& a, const __KVRMatrix& b) {
  if (b.rows() != a.cols()) throw std::range_error(kInnerDimensionsMustAgree);
  __KVRMatrix product(a.rows(), b.cols());
  for (int i = 0; i < a.rows(); ++i) {
    for (int j = 0; j < b.cols(); ++j) {
      double sum = 0.0;
      for (int k = 0; k < a.cols(); ++k) sum += a(i, k) * b(k, j);
      product(i, j) = sum;
    }
  }
  return product;
}

__KVRMatrix __KVRMatrix::transpose() const {
  __KVRMatrix t(_cols, _rows);
  for (int r = 0; r < _rows; ++r) {
    for (int c = 0; c < _cols; ++c) t(c, r) = (*this)(r, c);
  }
  return t;
}

void __KVRMatrix::requireSquare() const {
  if (_rows != _cols) throw std::range_error(kMustBeSquare);
}

__KVRMatrix __KVRMatrix::withoutRowZeroAndColumn(int col) const {
  __KVRMatrix minor(_rows - 1, _cols - 1);
  for (int r = 1; r < _rows; ++r) {
    for (int c = 0, target = 0; c < _cols; ++c) {
      if (c != col) minor(r - 1, target++) = (*this)(r, c);
    }
  }
  return minor;
}

double __KVRMatrix::determinant() const {
  requireSquare();
  const __KVRMatrix& m = *this;
  switch (_rows) {
    case 0: return 0.0;
    case 1: return m(0, 0);
    case 2: return m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
    default: break;
  }
  double det = 0.0;
  double sign = 1.0;
  for (int j = 0; j < _cols; ++j) {
    det += sign * m(0, j) * withoutRowZeroAndColumn(j).determinant();
    sign = -sign;
  }
  return det;
}

__KVRMatrix __KVRMatrix::inverse() const {
  requireSquare();
  const double det = determinant();
  if (det == 0.0) throw std::logic_error(kDeterminantIsZero);
  const __KVRMatrix& m = *this;
  if (_rows == 1) return __KVRMatrix(1, 1, {1.0 / m(0, 0)});
  if (_rows == 2) {
    const double d = 1.0 / det;
    return __KVRMatrix(2, 2, {m(1, 1) * d, -m(0, 1) * d, -m(1, 0) * d, m(0, 0) * d});
  }
  return gaussJordanInverse();
}

// Rows above the pivot row are cleared before the pivot row is divided, rows below after it; the
// order is kept so that results stay bit-for-bit the same.
__KVRMatrix __KVRMatrix::gaussJordanInverse() const {
  const int n = _rows;
  __KVRMatrix a = *this;
  __KVRMatrix inv = identity(n, n);
  for (int i = 0; i < n; ++i) {
    int pivotRow = i;
    while (pivotRow < n && a(pivotRow, i) == 0.0) ++pivotRow;
    // Rounding can leave a column without a pivot although the determinant was not zero.
    if (pivotRow == n) throw std::logic_error(kDeterminantIsZero);
    if (pivotRow != i) {
      swapRows(a, i, pivotRow);
      swapRows(inv, i, pivotRow);
    }
    for (int r = 0; r < n; ++r) {
      if (r == i) {
        const double pivot = a(i, i);
        divideRow(a, i, pivot);
        divideRow(inv, i, pivot);
      } else if (a(r, i) != 0.0) {
        const double factor = -a(r, i) / a(i, i);
        addScaledRow(a, r, i, factor);
        addScaledRow(inv, r, i, factor);
      }
    }
  }
  return inv;
}

__KVRPoint __KVRMatrix::transformPoint(const __KVRMatrix& matrix, const __KVRPoint& point) {
  const auto [x, y] = matrix.transformPoint(point.x, point.y);
  return __KVRPoint{x, y};
}

std::pair<double, double> __KVRMatrix::transformPoint(double x, double y) const {
  const __KVRMatrix image = *this * __KVRMatrix(3, 1, {x, y, 1.0});
  if (image.rows() < 2) throw std::range_error("Matrix must have at least two rows.");
  return {image(0, 0), image(1, 0)};
}
