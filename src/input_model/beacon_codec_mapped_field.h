// __KVRBeaconCodecMappedField: a field that yields a fixed value when its bits match a pattern: `_from`
// (least significant byte first) compared with the field's bits where `_mask` has a 1 bit (every bit
// when the mask is empty); a match yields `_to`. Encoding writes `_from` when the value equals `_to`.
#pragma once

#include <string>

#include "input_model/beacon_codec_field.h"

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecMappedFieldSerializedType = 39;
}  // namespace KVR

class __KVRBeaconCodecMappedField : public __KVRBeaconCodecField {
 public:
  __KVRBeaconCodecMappedField()
      : __KVRBeaconCodecField(0, 0, "", static_cast<int>(__KVRBeaconCodecFieldType::Mapped)) {}
  __KVRBeaconCodecMappedField(int startBit, int bitLength, const std::string& name, const std::string& from,
                              const __KVRValue& to, const std::string& mask)
      : __KVRBeaconCodecField(startBit, bitLength, name, static_cast<int>(__KVRBeaconCodecFieldType::Mapped)),
        _from(from),
        _to(to),
        _mask(mask) {}

  // A copy of `_to` on a match; NULL otherwise, and when the range does not fit the payload (logged).
  __KVRValue decode(const std::string& payload) const override;
  void encode(std::string& payload, const __KVRValue& value) const override;
  void dump() const override;
  // {__KVRBeaconCodecMappedField: from=<raw bytes>, to=<value text>, mask=<raw bytes>}
  std::string toString() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kBeaconCodecMappedFieldSerializedType; }

  static bool isEqual(const __KVRBeaconCodecMappedField& a, const __KVRBeaconCodecMappedField& b);

  std::string _from;  // raw bytes, least significant first
  __KVRValue _to;
  std::string _mask;  // raw bytes; a 0 bit leaves that bit out of the comparison
};
