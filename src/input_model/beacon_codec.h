// __KVRBeaconCodec: the field codec: a payload is copied, the operations undo their hiding from the
// last to the first, and each field reads its value from the result. Built by the codec document reader
// (appending to the two lists) or read from storage; then shared read-only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "input_model/beacon_codec_field.h"
#include "input_model/beacon_codec_interface.h"
#include "input_model/beacon_codec_operation.h"

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecSerializedType = 34;
}  // namespace KVR

class __KVRBeaconCodec : public __KVRBeaconCodecInterface {
 public:
  // Every field's value under its name (a later field of the same name wins); fields whose value is
  // NULL are left out, so the map may be partial, or empty when nothing was recognised.
  Values decode(const std::string& payload) const override;
  // The fields written into `length` zero bytes (a name missing from the values is skipped with a
  // warning), then the operations from the first to the last.
  std::string encode(const Values& values, size_t length) const override;
  // {__KVRBeaconCodec: fields=[...], operations=[...]}
  std::string toString() const override;
  bool isValid() const override { return !_fields.empty(); }
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kBeaconCodecSerializedType; }

  static bool isEqual(const __KVRBeaconCodec& a, const __KVRBeaconCodec& b);

  // An empty pointer (only a damaged stored codec holds one) is skipped by decode and encode.
  std::vector<std::shared_ptr<__KVRBeaconCodecField>> _fields;
  std::vector<std::shared_ptr<__KVRBeaconCodecOperation>> _operations;
};
