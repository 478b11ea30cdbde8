// Registers the routing graph's classes with the binary serialization's class table: the neighbour
// (11), the node (12, also readable as a feature) and the site graph (14). Every source file that
// includes a graph model header runs it once during static initialisation; idempotent and thread-safe.
#pragma once

namespace KVR {

bool registerGraphSerializedTypes();

namespace detail {
inline const bool kGraphSerializedTypesRegistered = registerGraphSerializedTypes();
}  // namespace detail

}  // namespace KVR
