// An object's binary form as a byte string and back: what the storage keeps in a cell and what the
// Java natives hand over as bytes. The value goes through KVR::serialize / KVR::deserialize, so an
// object with a serialization method travels in its own form (nothing before it), a list in the list
// form, a shared pointer in the shared form. Reentrant; the value belongs to the calling thread.
#pragma once

#include <iosfwd>
#include <string>

#include "foundation/serialization.h"

namespace KVR {

namespace detail {

// The string-stream work, kept out of this header. `written` (may be null) tells whether the whole
// value was written; the bytes are returned either way.
std::string writeToString(bool (*write)(std::iostream&, const void*), const void* value, bool* written);
bool readFromString(const std::string& bytes, bool (*read)(std::iostream&, void*), void* value);

template <class T>
bool writeValue(std::iostream& stream, const void* value) {
  return serialize(stream, *static_cast<const T*>(value));
}

template <class T>
bool readValue(std::iostream& stream, void* value) {
  return deserialize(stream, *static_cast<T*>(value));
}

}  // namespace detail

// The bytes that serializing the value writes into an empty stream.
template <class T>
std::string serializeToString(const T& value) {
  return detail::writeToString(&detail::writeValue<T>, &value, nullptr);
}

// The same, and whether the value was written completely.
template <class T>
std::string serializeToString(const T& value, bool& written) {
  return detail::writeToString(&detail::writeValue<T>, &value, &written);
}

// Reads the value from the bytes and returns what the read returns (the stream's state is not looked
// at, so trailing bytes are ignored). Fields that were not read keep their values.
template <class T>
bool deserializeFromString(const std::string& bytes, T& value) {
  return detail::readFromString(bytes, &detail::readValue<T>, &value);
}

}  // namespace KVR
