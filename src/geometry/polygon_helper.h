// __KVRPolygonHelper: the bridge between geographic rings and planar polygons: the signed planar area
// of a geographic ring, by which geographic polygons orient their rings. Static and stateless; callable
// from any thread.
#pragma once

#include <vector>

#include "geometry/geo_point.h"

class __KVRPolygonHelper {
 public:
  __KVRPolygonHelper() = delete;

  // Square metres in the local plane of `reference` (of the ring's first point when the reference is
  // not valid), positive counter-clockwise seen from above with north up. 0 for fewer than 3 points and
  // (logged) when that point of reference lies out of range.
  static double getArea(const std::vector<__KVRGeoPoint>& ring, const __KVRGeoPoint& reference);
};
