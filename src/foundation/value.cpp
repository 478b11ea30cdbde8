/*
 * Holds one value whose kind is tagged by _type, built from plain C++ values, collections or a
 * parsed JSON tree. Doubles and texts go through becomeNumber and becomeText, which pick the type
 * from the content. Maps and arrays hold shared pointers to nested values; printing and comparison
 * recurse through them and read a null pointer as Null. Both look only at the member that belongs
 * to the current type, while serialization handles the same members whatever the type.
 */
#include "foundation/value.h"

#include <cmath>
#include <iostream>

#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

namespace {

// In this file, which every user of a value links, so the static library keeps the registration.
[[maybe_unused]] const bool kValueRegistered = KVR::registerSerializedType<__KVRValue>(__KVRValue::kSerializedType);

// One shared instance, made on first use, so orNull can return a reference even when there is no
// value to refer to.
const __KVRValue& nullValue() {
  static const __KVRValue value;
  return value;
}

// An absent nested value stands for a Null value.
const __KVRValue& orNull(const std::shared_ptr<__KVRValue>& value) { return value ? *value : nullValue(); }

// With equal sizes and unique keys, finding each key of a in b is enough; no second pass over b is
// needed. A key holding Null still differs from a missing key.
bool sameMaps(const __KVRValue::Map& a, const __KVRValue::Map& b) {
  if (a.size() != b.size()) return false;
  for (const auto& entry : a) {
    auto found = b.find(entry.first);
    if (found == b.end() || !(orNull(entry.second) == orNull(found->second))) return false;
  }
  return true;
}

bool sameArrays(const __KVRValue::Array& a, const __KVRValue::Array& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    if (!(orNull(a[index]) == orNull(b[index]))) return false;
  }
  return true;
}

}  // namespace

__KVRValue::__KVRValue(const std::string& text) { becomeText(text, true); }

// _integer keeps the exact number, while _real is the nearest double and can lose low digits
// beyond 2^53.
__KVRValue::__KVRValue(int64_t integer)
    : _type(__KVRValueType::Integer), _real(static_cast<double>(integer)), _integer(integer) {}

__KVRValue::__KVRValue(double real) { becomeNumber(real); }

__KVRValue::__KVRValue(bool flag)
    : _type(__KVRValueType::Bool), _real(flag ? 1.0 : 0.0), _integer(flag ? 1 : 0) {}

// Each entry is copied once, and _map and _array point to that same copy, so a change made through
// one shows in the other. The order of _array is the iteration order of the unordered map.
__KVRValue __KVRValue::fromEntries(const std::unordered_map<std::string, __KVRValue>& entries) {
  __KVRValue value;
  value._type = __KVRValueType::Map;
  for (const auto& entry : entries) {
    auto copy = std::make_shared<__KVRValue>(entry.second);
    value._map[entry.first] = copy;
    value._array.push_back(copy);
  }
  return value;
}

__KVRValue __KVRValue::fromElements(const std::vector<__KVRValue>& elements) {
  __KVRValue value;
  value._type = __KVRValueType::Array;
  for (const __KVRValue& element : elements) value._array.push_back(std::make_shared<__KVRValue>(element));
  return value;
}

__KVRValue::__KVRValue(const JsonValue& json) {
  switch (json.type) {
    case JsonValueType::Number:
      becomeNumber(json.number);
      break;
    case JsonValueType::String:
      // Blob detection is off here, so a JSON string containing a zero byte stays Text; one in
      // identifier form still becomes a Uuid.
      becomeText(json.text(), false);
      break;
    case JsonValueType::Array:
      _type = __KVRValueType::Array;
      for (const JsonEntry* entry = json.firstEntry(); entry != nullptr; entry = entry->next) {
        _array.push_back(std::make_shared<__KVRValue>(entry->value));
      }
      break;
    case JsonValueType::Object:
      _type = __KVRValueType::Map;
      for (const JsonEntry* entry = json.firstEntry(); entry != nullptr; entry = entry->next) {
        // Assignment overwrites, so the last entry wins when a key is repeated. Unlike
        // fromEntries, this fills _map alone and leaves _array empty.
        _map[entry->key] = std::make_shared<__KVRValue>(entry->value);
      }
      break;
    case JsonValueType::True:
      *this = __KVRValue(true);
      break;
    case JsonValueType::False:
      *this = __KVRValue(false);
      break;
    default:
      break;  // Null
  }
}

void __KVRValue::becomeNumber(double number) {
  _real = number;
  _integer = KVR::checkedIntegerFromDouble<int64_t>(number);
  // Floor and ceiling agree only for whole numbers: 3.0 becomes Integer, while 2.5 gives 2 and 3
  // and becomes Real. NaN never equals itself, so it is Real too.
  _type = std::floor(number) == std::ceil(number) ? __KVRValueType::Integer : __KVRValueType::Real;
}

void __KVRValue::becomeText(const std::string& text, bool detectBlob) {
  _data = text;
  _type = detectBlob && text.find('\0') != std::string::npos ? __KVRValueType::Blob : __KVRValueType::Text;
  // An identifier is kept only as _uuid and its text is dropped, so upper-case input compares
  // equal to the lower-case form and prints in lower case without quotes.
  if (_type == __KVRValueType::Text && __KVRUuid::isValidUuidString(text, false)) {
    _type = __KVRValueType::Uuid;
    _uuid = __KVRUuid::fromString(text);
    _data.clear();
  }
}

std::string __KVRValue::toString() const {
  switch (_type) {
    case __KVRValueType::Integer:
      return std::to_string(_integer);
    case __KVRValueType::Real:
      return std::to_string(_real);  // printf "%f"
    case __KVRValueType::Text:
      return "\"" + _data + "\"";
    case __KVRValueType::Blob:
      return "[BLOB " + std::to_string(_data.size()) + "bytes]";
    case __KVRValueType::Null:
      return "NULL";
    case __KVRValueType::Map: {
      std::string text = "{";
      // The separator follows every entry, the last included: a single entry a with the integer 1
      // prints as "{a: 1, }".
      for (const auto& entry : _map) text += entry.first + ": " + orNull(entry.second).toString() + ", ";
      return text + "}";
    }
    case __KVRValueType::Array: {
      std::string text = "[";
      for (const auto& element : _array) text += orNull(element).toString() + ", ";
      return text + "]";
    }
    case __KVRValueType::Bool:
      return _integer == 1 ? "true" : "false";
    case __KVRValueType::Uuid:
      return _uuid.toString();
  }
  // Reached only when _type holds a number that matches none of the cases above.
  KVR_LOG_WARNING("Unknown _type: %d", static_cast<int>(_type));
  return std::string();
}

bool __KVRValue::operator==(const __KVRValue& other) const {
  // Values of different types are never equal: Integer 1 is not Bool true. The double 3.0 does
  // equal the integer 3, because becomeNumber has already made it an Integer.
  if (_type != other._type) return false;
  switch (_type) {
    case __KVRValueType::Integer:
    case __KVRValueType::Bool:
      return _integer == other._integer;
    case __KVRValueType::Real:
      return _real == other._real;
    case __KVRValueType::Text:
    case __KVRValueType::Blob:
      return _data == other._data;
    case __KVRValueType::Null:
      return true;
    case __KVRValueType::Map:
      // _array is left out, so a map read from JSON can equal one made by fromEntries although
      // only the latter fills _array.
      return sameMaps(_map, other._map);
    case __KVRValueType::Array:
      return sameArrays(_array, other._array);
    case __KVRValueType::Uuid:
      return _uuid == other._uuid;
  }
  return false;
}

bool __KVRValue::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRValue", 2);
  // The order of the members is the order in the stream, so reading depends on it staying the
  // same. The chain stops at the first failure, and later members are then not touched.
  return record.stamp() && record.member("_type", _type) && record.member("_data", _data) &&
         record.member("_integer", _integer) && record.member("_real", _real) && record.member("_map", _map) &&
         record.member("_array", _array) && record.member("_uuid", _uuid);
}
