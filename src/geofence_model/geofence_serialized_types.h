// Registers the geofence (20) with the binary serialization's class table: the factory makes an empty,
// shared-owned geofence, and its equality is the feature's (the state is not compared). Runs once during
// static initialisation of every file that includes it; idempotent and thread-safe.
#pragma once

namespace KVR {

bool registerGeofenceSerializedTypes();

namespace detail {
inline const bool kGeofenceSerializedTypesRegistered = registerGeofenceSerializedTypes();
}  // namespace detail

}  // namespace KVR
