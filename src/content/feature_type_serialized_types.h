// Registers the feature type (56) with the binary serialization's class table. Runs once during static
// initialisation of every file that includes it; idempotent and thread-safe.
#pragma once

namespace KVR {

bool registerFeatureTypeSerializedTypes();

namespace detail {
inline const bool kFeatureTypeSerializedTypesRegistered = registerFeatureTypeSerializedTypes();
}  // namespace detail

}  // namespace KVR
