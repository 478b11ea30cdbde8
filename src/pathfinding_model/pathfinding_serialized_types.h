// Registers the path node (63), path (64) and path direction (67) with the binary serialization's class
// table; every file that includes this header runs the registration once during static initialisation.
#pragma once

namespace KVR {

bool registerPathfindingSerializedTypes();

namespace detail {
inline const bool kPathfindingSerializedTypesRegistered = registerPathfindingSerializedTypes();
}  // namespace detail

}  // namespace KVR
