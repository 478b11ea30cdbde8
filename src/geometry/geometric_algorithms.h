// __KVRGeometricAlgorithms: the geographic questions of the geometry kinds: geodesic distance and
// azimuths (Vincenty's inverse solution on WGS84), point in ring, bounding box of points, centre of a
// box and the smallest enclosing circle. Static; every function is reentrant and may run on any thread
// (the enclosing circle's shuffle takes KVR::randomEngineMutex around its draws).
#pragma once

#include <utility>
#include <vector>

#include "geometry/geo_circle.h"
#include "geometry/geo_point.h"

// The result of vincentyInverse.
struct __KVRVincentyResult {
  double distance;        // metres along the geodesic
  double initialAzimuth;  // radians clockwise from north at the first point, within [-pi, pi]
  double finalAzimuth;    // radians clockwise from north at the second point, within [-pi, pi]
};

class __KVRGeometricAlgorithms {
 public:
  __KVRGeometricAlgorithms() = delete;

  // Degrees in, unchecked. At most 20 passes; where the iteration does not settle (nearly antipodal
  // points) the last pass gives the result: always finite for finite input, never an error value.
  static __KVRVincentyResult vincentyInverse(double lat1, double lon1, double lat2, double lon2);

  // Even-odd test in the local plane of the first vertex; rings may be given open or closed. False for
  // fewer than 3 vertices and (logged) for a ring with an invalid vertex.
  static bool isPointInPolygon(const __KVRGeoPoint& point, const std::vector<__KVRGeoPoint>& vertices);

  // (north-east corner, south-west corner) of the valid points; across the antimeridian when the
  // longitudes span more than 180 degrees. A pair of unset points (logged) without a valid point.
  static std::pair<__KVRGeoPoint, __KVRGeoPoint> calculateBoundingBox(
      const std::vector<__KVRGeoPoint>& points);

  // The middle of a box, each coordinate wrapped into (-180, 180]; the unset point when a corner
  // coordinate is out of range or NaN.
  static __KVRGeoPoint calculateCenter(const std::pair<__KVRGeoPoint, __KVRGeoPoint>& box);

  // The smallest circle (radius in metres) around the valid points, found in the local plane of the
  // first valid point. Invalid points are left out, so one malformed coordinate cannot blow the circle
  // up; without a valid point the circle is unset.
  static __KVRGeoCircle calculateEnclosingCircle(const std::vector<__KVRGeoPoint>& points);
};
