// __KVRLine: a segment of the local plane (metres), from start to end; the target edge of a grid search.
#pragma once
#include "foundation/point.h"

struct __KVRLine {
  __KVRPoint start;
  __KVRPoint end;
};

namespace KVR {
// The point of the segment closest to the point: the start for a segment of zero length.
__KVRPoint closestPointOnLine(const __KVRLine& line, const __KVRPoint& point);
double planarDistance(const __KVRPoint& a, const __KVRPoint& b);
}  // namespace KVR
