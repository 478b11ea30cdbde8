#include "input_model/beacon_codec_mapped_field.h"

#include <sstream>

#include "foundation/log.h"
#include "foundation/text_form.h"

__KVRValue __KVRBeaconCodecMappedField::decode(const std::string& payload) const {
  if (!rangeFits(payload)) return __KVRValue();
  bool signBit = false;
  std::string bits = readBits(payload, signBit);
  std::string from = _from.substr(0, bits.size());
  from.resize(bits.size(), '\0');

  if (!_mask.empty()) {
    if (_mask.size() == from.size()) {
      // Bits the mask leaves out take the pattern's value, so only the masked-in bits can differ.
      for (size_t i = 0; i < bits.size(); ++i) {
        auto keep = static_cast<unsigned char>(_mask[i]);
        auto value = static_cast<unsigned char>(bits[i]);
        auto pattern = static_cast<unsigned char>(from[i]);
        bits[i] = static_cast<char>((value & keep) | (pattern & static_cast<unsigned char>(~keep)));
      }
    } else {
      KVR_LOG_WARNING("Mask size is not the same as value size! (mask is %zu long, value is %zu long)", _mask.size(),
                      bits.size());
    }
  }
  // Whether it matched, never the bits or the value: after a decryption they would give the key away.
  if (bits != from) return __KVRValue();
  KVR_LOG_VERBOSE("%s: found a match", _name.c_str());
  return _to;
}

void __KVRBeaconCodecMappedField::encode(std::string& payload, const __KVRValue& value) const {
  if (value == _to) payload = writeBits(payload, _from);
}

void __KVRBeaconCodecMappedField::dump() const { KVR_LOG_INFO("%s", toString().c_str()); }

std::string __KVRBeaconCodecMappedField::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBeaconCodecMappedField");
  KVR::toStringField(_from, stream, "from", true);
  KVR::toStringField(_to.toString(), stream, "to", true);
  KVR::toStringField(_mask, stream, "mask", false);
  stream << "}";
  return stream.str();
}

bool __KVRBeaconCodecMappedField::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecMappedField", 1);
  if (!record.stamp()) return false;
  __KVRBeaconCodecField::serialization(operation, stream);  // its result shows in the stream state
  return record.member("_from", _from) && record.member("_to", _to) && record.member("_mask", _mask) && !stream.fail();
}

bool __KVRBeaconCodecMappedField::isEqual(const __KVRBeaconCodecMappedField& a, const __KVRBeaconCodecMappedField& b) {
  return __KVRBeaconCodecField::isEqual(a, b) && a._from == b._from && a._to == b._to && a._mask == b._mask;
}
