// __KVRConversionHelper: moves points between WGS84 degrees (__KVRGeoPoint, on the ellipsoid, height 0)
// and the local plane of a site (__KVRPoint, metres east and north of a reference point). The plane is
// the tangent plane at the reference; its up component is dropped, so a round trip loses about the
// cube of the distance (under a millimetre within 4 km). Static, stateless, allocation-free:
// callable from any thread on every sighting and position update.
#pragma once

#include "foundation/point.h"
#include "geometry/calculated_location.h"
#include "geometry/geo_point.h"
#include "geometry/raw_position.h"

class __KVRConversionHelper {
 public:
  __KVRConversionHelper() = delete;

  // Metres east and north of the reference; the invalid planar point (logged) when the reference or
  // the point is not valid.
  static __KVRPoint toInternalCoordinates(const __KVRGeoPoint& point, const __KVRGeoPoint& reference);
  // The geographic point of a planar point about the reference (Bowring's single-step formula); the
  // unset point (logged) when the reference is not valid or a coordinate is -999999.
  static __KVRGeoPoint toExternalCoordinates(const __KVRPoint& point, const __KVRGeoPoint& reference);
  // The calculated location of a raw position about the reference: its point, level and accuracy, the
  // given kind, state, site and building, no heading, stamped now.
  static __KVRCalculatedLocation toCalculatedLocation(const __KVRRawPosition& rawPosition, __KVRLocationType type,
                                                      __KVRLocationState state, int siteId, int buildingId,
                                                      const __KVRGeoPoint& reference);
};
