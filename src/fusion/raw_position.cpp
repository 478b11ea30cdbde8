/*
 * Converts a raw position to a calculated location: its point becomes external coordinates
 * relative to the reference, while level and accuracy pass through unchanged.
 */
#include "fusion/raw_position.h"

#include "geometry/conversion_helper.h"

__KVRCalculatedLocation __KVRConversionHelper::toCalculatedLocation(const __KVRRawPosition& rawPosition,
                                                                    __KVRLocationType type, __KVRLocationState state,
                                                                    int siteId, int buildingId,
                                                                    const __KVRGeoPoint& reference) {
  const __KVRLocation location(toExternalCoordinates(rawPosition.getPoint(), reference), rawPosition._levelIndex,
                               siteId, buildingId);
  // The two values after the accuracy are left unset, and the heading accuracy class is Low
  // whatever the input.
  return __KVRCalculatedLocation(location, type, state, rawPosition._accuracy, KVR::kUnsetCoordinate,
                                 KVR::kUnsetCoordinate, __KVRHeadingAccuracyClass::Low);
}
