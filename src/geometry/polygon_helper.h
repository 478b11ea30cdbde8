// __KVRPolygonHelper: the bridge between geographic polygons and planar ones: the signed planar area
// of a geographic ring, by which geographic polygons orient their rings, and the planar polygon of a
// geographic one; through its base, the planar polygon operations. Static and stateless; callable from
// any thread.
#pragma once

#include <vector>

#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"
#include "geometry/polygon.h"
#include "geometry/polygon_operations.h"

class __KVRPolygonHelper : public __KVRPolygonOperations {
 public:
  __KVRPolygonHelper() = delete;

  // Square metres in the local plane of `reference` (of the ring's first point when the reference is
  // not valid), positive counter-clockwise seen from above with north up. 0 for fewer than 3 points and
  // (logged) when that point of reference lies out of range.
  static double getArea(const std::vector<__KVRGeoPoint>& ring, const __KVRGeoPoint& reference);

  // The planar polygon in metres east and north of `reference`: the outer ring, then each hole added
  // with addInner, normalised as planar polygons are. The reference is not tested: an invalid one makes
  // every corner the invalid planar point.
  static __KVRPolygon toPolygon(const __KVRGeoPolygon& polygon, const __KVRGeoPoint& reference);
};
