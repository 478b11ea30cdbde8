// The pole of inaccessibility of a geographic polygon: the point inside it farthest from its boundary
// (holes included), found to within 1 m by a best-first search over square cells in the local plane of
// the outer ring's first point. Features place polygon geometries there. Reentrant.
#pragma once

#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"

namespace KVR {

// The polygon's outer ring must not be empty. A ring whose box has no width or no height gives its
// south-west corner.
__KVRGeoPoint poleOfInaccessibility(const __KVRGeoPolygon& polygon);

}  // namespace KVR
