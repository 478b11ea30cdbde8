// __KVRPoint: a point of a local plane, in metres east (x) and north (y) of a geographic reference
// point that the caller keeps beside it. Every planar computation of the library (obstacles, walls,
// the routing graph, positioning, the matrices' frame transformations) works on these. A plain value,
// copied freely; no thread rules.
#pragma once

#include "foundation/number_conversion.h"

namespace KVR {

// The marker of an unset coordinate, geographic or planar.
constexpr double kUnsetCoordinate = KVR::kUnsetDouble;

}  // namespace KVR

struct __KVRPoint {
  double x = KVR::kUnsetCoordinate;  // metres east of the reference
  double y = KVR::kUnsetCoordinate;  // metres north of the reference

  // (-999999, -999999) is what the conversions give for an invalid input; planar code carries it
  // through like any other point.
  static __KVRPoint invalid() { return __KVRPoint{}; }
};

// Exact comparison of both coordinates.
inline bool operator==(const __KVRPoint& a, const __KVRPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const __KVRPoint& a, const __KVRPoint& b) { return !(a == b); }
