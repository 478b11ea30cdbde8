// Registers the classes of this folder with the binary serialization's class table (the factory behind
// the pointer forms and the equality by identifier): the geometries 57 to 61 and 68 to 71, the
// locations 46 and 53, and the feature 62. The site model registers its own (site_model_serialized_types.h).
//
// Every source file that includes a geometry, location or feature header runs the registration once during
// static initialisation (the inline variable below), and so also links in the file that performs it: a
// program that only reads geometries from bytes, without naming a geometry class itself, still finds
// them. Idempotent and thread-safe; callable again at any time.
#pragma once

namespace KVR {

bool registerGeometrySerializedTypes();

namespace detail {
inline const bool kGeometrySerializedTypesRegistered = registerGeometrySerializedTypes();
}  // namespace detail

}  // namespace KVR
