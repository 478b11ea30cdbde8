// __KVRLine: a segment of the local plane (metres), from start to end; the target edge of a grid search.
#pragma once
#include <cmath>
#include "foundation/point.h"

struct __KVRLine {
  __KVRPoint start;
  __KVRPoint end;
};

// The line's differences of its ends and its squared length, which every closest point of the line needs:
// a search that asks for many points works them out once.
struct __KVRLineSpan {
  double dx = 0.0;
  double dy = 0.0;
  double squared = 0.0;
};

namespace KVR {
inline __KVRLineSpan spanOf(const __KVRLine& line) {
  const double dx = line.end.x - line.start.x;
  const double dy = line.end.y - line.start.y;
  return {dx, dy, dx * dx + dy * dy};
}
// The point of the segment closest to the point: the start for a segment of zero length; span is the
// line's own (spanOf).
inline __KVRPoint closestPointOnLine(const __KVRLine& line, const __KVRLineSpan& span, const __KVRPoint& point) {
  if (span.squared == 0.0) {
    return line.start;
  }
  const double t = ((point.x - line.start.x) * span.dx + (point.y - line.start.y) * span.dy) / span.squared;
  if (t < 0.0) {
    return line.start;
  }
  if (t > 1.0) {
    return line.end;
  }
  return {line.start.x + t * span.dx, line.start.y + t * span.dy};
}
// Inline so that loops over many segments keep their operands in registers.
inline __KVRPoint closestPointOnLine(const __KVRLine& line, const __KVRPoint& point) {
  return closestPointOnLine(line, spanOf(line), point);
}
inline double planarDistance(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace KVR
