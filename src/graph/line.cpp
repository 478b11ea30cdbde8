/*
 * Projects a point onto a segment and measures planar distances.
 */
#include "graph/line.h"

#include <cmath>

__KVRPoint KVR::closestPointOnLine(const __KVRLine& line, const __KVRPoint& point) {
  const double dx = line.end.x - line.start.x;
  const double dy = line.end.y - line.start.y;
  const double squared = dx * dx + dy * dy;
  if (squared == 0.0) {
    return line.start;
  }
  // The share of the way from start to end: for (0, 0) to (10, 0) and point (4, 3), 40 / 100 =
  // 0.4, giving (4, 0).
  const double t = ((point.x - line.start.x) * dx + (point.y - line.start.y) * dy) / squared;
  if (t < 0.0) {
    return line.start;
  }
  if (t > 1.0) {
    return line.end;
  }
  return {line.start.x + t * dx, line.start.y + t * dy};
}

double KVR::planarDistance(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
