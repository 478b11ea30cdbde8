#include "input/building_frame.h"

#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "geometry/conversion_helper.h"

namespace KVR {

__KVRGeoPoint buildingFrameToGeographic(const __KVRGeoPolygon::Ring& outline, double x, double y) {
  if (outline.size() < 4) return __KVRGeoPoint();
  const __KVRGeoPoint& origin = outline[0];
  if (!origin.isValid() || !outline[1].isValid() || !outline[3].isValid()) return __KVRGeoPoint();
  // The edges to corners 1 and 3 in metres east and north of corner 0 span the frame.
  const __KVRPoint alongY = __KVRConversionHelper::toInternalCoordinates(outline[1], origin);
  const __KVRPoint alongX = __KVRConversionHelper::toInternalCoordinates(outline[3], origin);
  const __KVRPoint point{x * alongX.x + y * alongY.x, x * alongX.y + y * alongY.y};
  return __KVRConversionHelper::toExternalCoordinates(point, origin);
}

}  // namespace KVR
