#include "configuration/nullable.h"

#include <string_view>

namespace {

constexpr uint32_t kHolderRevision = 4;

// Fixed keys (not the compiler's signature text), so that stores written by other builds stay readable.
// The text and the string-list holder share a key, and so their stamp.
template <typename T>
constexpr std::string_view holderClassKey() {
  if constexpr (std::is_same_v<T, long long>) {
    return "long>";
  } else if constexpr (std::is_same_v<T, double>) {
    return "__KVRNullable<double>";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "__KVRNullable<bool>";
  } else {
    static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, std::map<int, std::string>>);
    return "__KVRNullable<std";
  }
}

}  // namespace

template <typename T>
bool __KVRNullable<T>::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, holderClassKey<T>(), kHolderRevision);
  return record.stamp() && record.member("_value", _value) && record.member("_defaultValue", _defaultValue) &&
         record.member("_hasValue", _hasValue) && record.member("_isSet", _isSet) && stream.good();
}

template class __KVRNullable<long long>;
template class __KVRNullable<double>;
template class __KVRNullable<std::string>;
template class __KVRNullable<bool>;
template class __KVRNullable<std::map<int, std::string>>;
