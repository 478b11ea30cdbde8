// Registers the AR path (65) and the AR path node (66) with the binary serialization's class table;
// every file that includes this header runs the registration once during static initialisation.
#pragma once

namespace KVR {

bool registerARSerializedTypes();

namespace detail {
inline const bool kARSerializedTypesRegistered = registerARSerializedTypes();
}  // namespace detail

}  // namespace KVR
