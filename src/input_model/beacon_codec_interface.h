// __KVRBeaconCodecInterface: a downloadable codec that turns the 20-byte payload of a beacon sighting
// into named values (an empty map: the payload is not recognised). Its kinds are the field codec
// __KVRBeaconCodec and the lookup codec __KVRJsonBeaconCodec. Built once (from the codec document or
// from storage) and then shared read-only: decode and encode are const and may run on several threads.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include "foundation/serialization.h"
#include "foundation/value.h"
#include "input_model/input_serialized_types.h"

class __KVRBeaconCodecInterface {
 public:
  using Values = std::unordered_map<std::string, __KVRValue>;

  virtual ~__KVRBeaconCodecInterface() = default;

  virtual Values decode(const std::string& payload) const = 0;
  // For codecs that cannot encode: logs an ERROR and returns `length` zero bytes.
  virtual std::string encode(const Values& values, size_t length) const;
  // Logs toString() at info level.
  virtual void dump() const;
  virtual std::string toString() const = 0;
  // Kept for the order of the codec operations; does nothing in either kind.
  virtual void prepare() {}
  virtual bool isValid() const = 0;
  virtual bool serialization(__KVRSerializationOperation operation, std::iostream& stream) = 0;
  virtual __KVRSerializedType getSerializedType() const = 0;

 protected:
  // The interface part of every codec's binary form: its own stamp only. Reading logs a wrong stamp and
  // goes on; the caller does not check the result.
  bool serializeInterfacePart(__KVRSerializationOperation operation, std::iostream& stream);
};
