// __KVRBeaconCodecField: one bit field of a field codec: `_bitLength` payload bits from `_startBit`
// (bit p is bit p mod 8 of byte p / 8, least significant first; payload bit _startBit + i becomes bit i
// of the value), read as the field's type and reported under `_name`. Ranges come from downloaded
// documents: decoding checks them against the payload first, and no operation reads, writes, allocates
// or loops past the payload it is given. Immutable once built; const operations may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/serialization.h"
#include "foundation/value.h"
#include "input_model/input_serialized_types.h"

// The codes of `_type`; only mapped fields carry Mapped.
enum class __KVRBeaconCodecFieldType : int32_t {
  String = 0,
  UnsignedInteger = 1,
  SignedInteger = 2,
  NormalizedFloat = 3,
  Boolean = 4,
  Mapped = 5,
};

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecFieldSerializedType = 38;
}  // namespace KVR

class __KVRBeaconCodecField {
 public:
  __KVRBeaconCodecField() = default;
  __KVRBeaconCodecField(int startBit, int bitLength, const std::string& name, int type)
      : _startBit(startBit), _bitLength(bitLength), _name(name), _type(type) {}
  virtual ~__KVRBeaconCodecField() = default;

  // The field's value in the payload; NULL when the range does not fit the payload (logged).
  virtual __KVRValue decode(const std::string& payload) const;
  // Writes the value's bits into the field's range; a NULL value changes nothing. Bits of the range
  // that lie outside the payload are not written.
  virtual void encode(std::string& payload, const __KVRValue& value) const;
  // Logs toString() at info level.
  virtual void dump() const;
  // {__KVRBeaconCodecField: startBit=.., bitLength=.., name=.., type=<name>, }
  virtual std::string toString() const;
  virtual bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  virtual __KVRSerializedType getSerializedType() const { return KVR::kBeaconCodecFieldSerializedType; }

  // Bit (bit mod 8) of byte (bit / 8); 0, with a warning, for a byte at or past the end.
  static bool getBit(const std::string& bytes, size_t bit);
  // "String" ... "Mapped"; "unknown" for any other code.
  static const char* typeName(int32_t type);
  static bool isEqual(const __KVRBeaconCodecField& a, const __KVRBeaconCodecField& b);

  int32_t _startBit = 0;
  int32_t _bitLength = 0;
  std::string _name;
  int32_t _type = 0;

 protected:
  // Whether the range lies inside the payload (in 64 bits, so no document value can wrap it); otherwise
  // logs the overflow line and dumps the field.
  bool rangeFits(const std::string& payload) const;
  // The range's bits as ceil(_bitLength / 8) bytes; signBit receives the range's last bit. Only for a
  // range that fits.
  std::string readBits(const std::string& payload, bool& signBit) const;
  // The payload with the range set to the bits of `bytes` as getBit reads them; bits outside the range
  // and outside the payload are left alone.
  std::string writeBits(const std::string& payload, const std::string& bytes) const;
  // The number of value bytes a write into this payload can use: ceil(_bitLength / 8), but never more
  // than the bytes of the range that lie inside the payload.
  size_t writableBytes(const std::string& payload) const;
};
