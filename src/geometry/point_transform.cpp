// The matrix's point form lives beside the point type: the foundation knows no geometry.
#include "foundation/matrix.h"
#include "geometry/point.h"

__KVRPoint __KVRMatrix::transformPoint(const __KVRMatrix& matrix, const __KVRPoint& point) {
  const auto [x, y] = matrix.transformPoint(point.x, point.y);
  return __KVRPoint{x, y};
}
