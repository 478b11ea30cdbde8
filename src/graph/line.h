// __KVRLine: a segment of the local plane (metres), from start to end; the target edge of a grid search.
#pragma once
#include <cmath>
#include "foundation/point.h"

struct __KVRLine {
  __KVRPoint start;
  __KVRPoint end;
};

namespace KVR {
// The point of the segment closest to the point: the start for a segment of zero length.
// Inline so that loops over many segments keep their operands in registers.
inline __KVRPoint closestPointOnLine(const __KVRLine& line, const __KVRPoint& point) {
  const double dx = line.end.x - line.start.x;
  const double dy = line.end.y - line.start.y;
  const double squared = dx * dx + dy * dy;
  if (squared == 0.0) {
    return line.start;
  }
  const double t = ((point.x - line.start.x) * dx + (point.y - line.start.y) * dy) / squared;
  if (t < 0.0) {
    return line.start;
  }
  if (t > 1.0) {
    return line.end;
  }
  return {line.start.x + t * dx, line.start.y + t * dy};
}
inline double planarDistance(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace KVR
