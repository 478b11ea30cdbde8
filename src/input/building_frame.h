// The building frame of decoded beacon positions: x and y are fractions of a building's outline, x
// along the edge from corner 0 to corner 3 and y along the edge from corner 0 to corner 1 (corners
// are the outer ring's points in stored order; corner 2 is not used). Stateless; any thread.
#pragma once

#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"

namespace KVR {

// The geographic point of (x, y) on the WGS84 ellipsoid, through the east and north axes at corner 0;
// the unset point when the ring has fewer than 4 points or a corner is not a valid position.
__KVRGeoPoint buildingFrameToGeographic(const __KVRGeoPolygon::Ring& outline, double x, double y);

}  // namespace KVR
