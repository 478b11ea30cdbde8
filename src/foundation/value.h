// The variant value of the library: the free properties of GeoJSON features, the values a beacon codec
// decodes, and any JSON value kept without a fixed schema. Every member exists whatever the kind; only
// the members of the kind carry meaning, the others keep their defaults (kind Null, zero identifier,
// empty text and containers, _real -999999.0, _integer -999999).
//
// The value owns its text and containers; nested values are shared, so a copy shares them with its
// source. No lock: whoever shares a value across threads keeps it unchanged while others read it.
//
// A nested value may be absent (an empty pointer; the binary form can carry one). Text form, equality
// and JSON writing treat an absent value as a Null value: it prints "NULL", equals another absent or
// Null value, and writes JSON null.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/number_conversion.h"
#include "foundation/serialization_registry.h"
#include "foundation/uuid.h"

struct JsonValue;

// The kind of a value; the numbers are stored and printed.
enum class __KVRValueType : int32_t {
  Integer = 0,  // _integer (and _real, the same number)
  Real = 1,     // _real (and _integer, the number truncated toward zero)
  Text = 2,     // _data
  Blob = 3,     // _data: raw bytes, zero bytes included
  Null = 4,
  Map = 5,    // _map
  Array = 6,  // _array
  Bool = 7,   // _integer 1 or 0 (and _real 1.0 or 0.0)
  Uuid = 8,   // _uuid
};

class __KVRValue {
 public:
  using Map = std::unordered_map<std::string, std::shared_ptr<__KVRValue>>;
  using Array = std::vector<std::shared_ptr<__KVRValue>>;

  // The class identifier of the pointer forms; registered in the class table by value.cpp.
  static constexpr __KVRSerializedType kSerializedType = 41;

  __KVRValue() = default;
  // Text, or Blob when it holds a zero byte; a Text in the identifier form (36 characters 8-4-4-4-12,
  // hex digits of either case) becomes a Uuid with _data emptied.
  explicit __KVRValue(const std::string& text);
  // The same as the std::string form (without it, a literal would pick the bool constructor).
  explicit __KVRValue(const char* text) : __KVRValue(std::string(text)) {}
  // Integer; _real holds the same number.
  explicit __KVRValue(int64_t integer);
  // Integer when whole, else Real; _real holds the number and _integer the number truncated toward zero
  // (clamped to the 64-bit range; -999999 for NaN and infinities).
  explicit __KVRValue(double real);
  // Bool: _integer 1 or 0, _real 1.0 or 0.0.
  explicit __KVRValue(bool flag);
  // Number as the double form; String as the text form without blob detection; Array and Object
  // recursively (a repeated member name keeps the later value); true and false as Bool; anything else Null.
  explicit __KVRValue(const JsonValue& json);
  // A Map whose entries also go, in the table's order, into _array.
  static __KVRValue fromEntries(const std::unordered_map<std::string, __KVRValue>& entries);
  // An Array of copies of the elements in order.
  static __KVRValue fromElements(const std::vector<__KVRValue>& elements);

  __KVRValueType getType() const { return _type; }
  const __KVRUuid& getUuid() const { return _uuid; }
  const std::string& getData() const { return _data; }
  const Map& getMap() const { return _map; }
  const Array& getArray() const { return _array; }
  double getReal() const { return _real; }
  int64_t getInteger() const { return _integer; }

  // Integer in decimal, Real as printf "%f", Text in double quotes, Blob as "[BLOB <n>bytes]", "NULL",
  // {name: text, } for maps and [text, ] for arrays (the separator follows every entry), "true" for a
  // Bool whose _integer is 1 (otherwise "false"), Uuid as its 36-character text. Another kind logs
  // "Unknown _type: %d" and gives the empty text.
  std::string toString() const;

  // Equal kinds and equal content of that kind: _integer for Integer and Bool, _real for Real (exactly;
  // NaN never), the bytes of _data for Text and Blob, entries by name and value for Map, elements in
  // order for Array, all 128 bits for Uuid; two Null values are equal; other kinds never are.
  bool operator==(const __KVRValue& other) const;
  bool operator!=(const __KVRValue& other) const { return !(*this == other); }

  // Stamp of "__KVRValue" revision 2, then _type, _data, _integer, _real, _map, _array, _uuid whatever
  // the kind. Reading stores map entries under their names and appends array elements.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

 private:
  void becomeNumber(double number);
  void becomeText(const std::string& text, bool detectBlob);

  __KVRValueType _type = __KVRValueType::Null;
  __KVRUuid _uuid;
  std::string _data;
  Map _map;
  Array _array;
  double _real = KVR::kUnsetDouble;
  int64_t _integer = KVR::kUnsetInteger;
};
