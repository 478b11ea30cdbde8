// Registers the classes of the beacon input with the binary serialization's class table: the mapped
// beacon 4 and the codec family 34 to 40 (the abstract operation 40 by its equality only).
//
// Every source file that includes a codec or mapped-beacon header runs the registration once during
// static initialisation (the inline variable below), and so also links in the file that performs it.
// Idempotent and thread-safe.
#pragma once

namespace KVR {

bool registerInputSerializedTypes();

namespace detail {
inline const bool kInputSerializedTypesRegistered = registerInputSerializedTypes();
}  // namespace detail

}  // namespace KVR
