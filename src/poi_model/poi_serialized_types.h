// Registers the point-of-interest classes with the binary serialization's class table: the point of
// interest (2), its translation data (19), and the equality of groups (44) and containers (45), which
// the factory builds empty. Runs once during static initialisation of every file that includes it;
// idempotent and thread-safe.
#pragma once

namespace KVR {

bool registerPoiSerializedTypes();

namespace detail {
inline const bool kPoiSerializedTypesRegistered = registerPoiSerializedTypes();
}  // namespace detail

}  // namespace KVR
