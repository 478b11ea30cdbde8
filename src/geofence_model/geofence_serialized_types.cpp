/*
 * Enters the geofence and its base classes in the serialization table; the function-local static
 * lets repeated calls return the first result without registering again.
 */
#include "geofence_model/geofence_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "geofence_model/geofence.h"

namespace {

bool sameFeature(const __KVRGeofence& a, const __KVRGeofence& b) { return __KVRFeature::isEqual(a, b); }

}  // namespace

namespace KVR {

bool registerGeofenceSerializedTypes() {
  static const bool registered = registerSerializedType<__KVRGeofence, __KVRFeature, __KVRLocationAware>(
      kGeofenceSerializedType, &sameFeature);
  return registered;
}

}  // namespace KVR
