/*
 * Projects geographic rings point by point into the local plane of a reference, then leaves area
 * and hole handling to the planar polygon.
 */
#include "geometry/polygon_helper.h"

#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "geometry/polygon.h"

namespace {

std::vector<__KVRPoint> toPlanar(const std::vector<__KVRGeoPoint>& ring, const __KVRGeoPoint& reference) {
  std::vector<__KVRPoint> planar;
  planar.reserve(ring.size());
  for (const __KVRGeoPoint& point : ring)
    planar.push_back(__KVRConversionHelper::toInternalCoordinates(point, reference));
  return planar;
}

}  // namespace

double __KVRPolygonHelper::getArea(const std::vector<__KVRGeoPoint>& ring, const __KVRGeoPoint& reference) {
  // Also guarantees that ring.front() below has a point to read.
  if (ring.size() < 3) return 0.0;
  const __KVRGeoPoint& origin = reference.isValid() ? reference : ring.front();
  // Reached with an invalid origin only when the reference and the first point are both invalid;
  // later points are not tested.
  if (!origin.isValid()) {
    KVR_LOG_WARNING("Conversion reference is invalid, will return 0");
    return 0.0;
  }
  return __KVRPolygon::signedArea(toPlanar(ring, origin));
}

__KVRPolygon __KVRPolygonHelper::toPolygon(const __KVRGeoPolygon& polygon, const __KVRGeoPoint& reference) {
  __KVRPolygon planar(toPlanar(polygon.getOuterPolygon(), reference), {});
  for (const std::vector<__KVRGeoPoint>& hole : polygon.getInnerPolygons())
    planar.addInner(toPlanar(hole, reference));
  return planar;
}
