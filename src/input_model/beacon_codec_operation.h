// __KVRBeaconCodecOperation: an in-place transform of a byte range of a payload that a field codec
// undoes before it reads its fields (its kinds: the encryption and the scramble). The range is the
// 4-byte groups from byte _startBit / 8 whose first byte lies below (_startBit + _bitLength) / 8. The
// numbers come from downloaded documents: only groups that lie wholly inside the payload are touched,
// and the walk never goes past the payload, whatever the numbers say. Immutable once built; const
// operations may run on any thread.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/serialization.h"
#include "input_model/input_serialized_types.h"

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecOperationSerializedType = 40;
}  // namespace KVR

class __KVRBeaconCodecOperation {
 public:
  virtual ~__KVRBeaconCodecOperation() = default;

  virtual void encode(std::string& payload) const = 0;
  virtual void decode(std::string& payload) const = 0;
  // Logs toString() at info level.
  virtual void dump() const;
  // {__KVRBeaconCodecOperation: startBit=.., bitLength=.., name=..}
  virtual std::string toString() const;
  virtual bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  virtual __KVRSerializedType getSerializedType() const { return KVR::kBeaconCodecOperationSerializedType; }

  static bool isEqual(const __KVRBeaconCodecOperation& a, const __KVRBeaconCodecOperation& b);

  int32_t _startBit = 0;
  int32_t _bitLength = 0;
  std::string _name;

 protected:
  __KVRBeaconCodecOperation() = default;
  __KVRBeaconCodecOperation(int startBit, int bitLength, const std::string& name)
      : _startBit(startBit), _bitLength(bitLength), _name(name) {}

  // The new value of one group, read and written as a little-endian word.
  virtual uint32_t transformWord(uint32_t word) const = 0;
  // Logs the range ("start=%d end=%d", verbose) and replaces every group inside the payload by its
  // transformWord; groups reaching outside the payload are left alone, with a warning.
  void transformGroups(std::string& payload) const;
  // The constructors' checks: a warning (or error) line each when _bitLength is not a multiple of 32
  // or _startBit not a multiple of 8; the operation is kept either way.
  void checkAlignment(const char* kind, bool asError) const;
};
