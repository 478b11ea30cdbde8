// The value holder of one configuration item: its current value, the default it was registered with,
// whether a usable value is present and whether one was given after registration. A section keeps one
// holder per item in its typed maps; only holders marked as set override a lower configuration layer.
// A plain value class with no lock; its owner (the section) decides who may touch it.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

namespace KVR::detail {

// The state a holder takes before it is read from the binary form: the unset marker for numbers,
// false, or empty.
template <typename T>
T nullableReadyValue() {
  if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, double>) {
    return T(KVR::kUnsetInteger);
  } else {
    return T{};
  }
}

}  // namespace KVR::detail

template <typename T>
class __KVRNullable {
 public:
  using ValueType = T;

  // Ready to be read: -999999 for numbers, false, empty texts and lists; neither flag.
  __KVRNullable()
      : _value(KVR::detail::nullableReadyValue<T>()),
        _defaultValue(KVR::detail::nullableReadyValue<T>()),
        _hasValue(false),
        _isSet(false) {}
  // The value becomes both value and default; nothing is set yet.
  __KVRNullable(T value, bool hasValue)
      : _value(value), _defaultValue(std::move(value)), _hasValue(hasValue), _isSet(false) {}

  // What readers get: the value when there is one, else the default.
  const T& effectiveValue() const { return _hasValue ? _value : _defaultValue; }

  // A value given after registration; the default stays.
  void assign(T value) {
    _value = std::move(value);
    _hasValue = true;
    _isSet = true;
  }

  // The holder record: stamp (class key + revision 4), value, default, the two flag bytes.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  // All four fields; a NaN value equals nothing, itself included.
  bool operator==(const __KVRNullable& other) const {
    return _value == other._value && _defaultValue == other._defaultValue && _hasValue == other._hasValue &&
           _isSet == other._isSet;
  }
  bool operator!=(const __KVRNullable& other) const { return !(*this == other); }

  T _value;
  T _defaultValue;
  bool _hasValue;
  bool _isSet;
};

using __KVRInteger = __KVRNullable<long long>;
using __KVRFloat = __KVRNullable<double>;
using __KVRString = __KVRNullable<std::string>;
using __KVRBoolean = __KVRNullable<bool>;
using __KVRStringList = __KVRNullable<std::map<int, std::string>>;

extern template class __KVRNullable<long long>;
extern template class __KVRNullable<double>;
extern template class __KVRNullable<std::string>;
extern template class __KVRNullable<bool>;
extern template class __KVRNullable<std::map<int, std::string>>;
