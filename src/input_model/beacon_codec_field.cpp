#include "input_model/beacon_codec_field.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/text_form.h"

namespace {

// The low 64 bits of a little-endian byte string.
uint64_t lowWord(const std::string& bytes) {
  uint64_t word = 0;
  for (size_t i = 0; i < bytes.size() && i < 8; ++i) {
    word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return word;
}

std::string wordBytes(uint64_t word) {
  std::string bytes(8, '\0');
  for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
  return bytes;
}

// Two's complement of the field's own width; fields of 64 bits and more keep their low 64 bits.
int64_t signedValue(uint64_t raw, int32_t bitLength, bool signBit) {
  if (signBit && bitLength < 64) raw |= ~uint64_t{0} << bitLength;
  return static_cast<int64_t>(raw);
}

}  // namespace

bool __KVRBeaconCodecField::getBit(const std::string& bytes, size_t bit) {
  size_t index = bit / 8;
  if (index >= bytes.size()) {
    KVR_LOG_WARNING("Overflow! %zu (size=%zu)", index, bytes.size());
    return false;
  }
  return (static_cast<unsigned char>(bytes[index]) >> (bit % 8)) & 1U;
}

bool __KVRBeaconCodecField::rangeFits(const std::string& payload) const {
  int64_t end = static_cast<int64_t>(_startBit) + static_cast<int64_t>(_bitLength);
  if (_startBit >= 0 && _bitLength >= 0 && end <= static_cast<int64_t>(payload.size()) * 8) return true;
  KVR_LOG_WARNING("Field decoding overflow/underflow, nbytes=%d", static_cast<int>(payload.size()));
  dump();
  return false;
}

std::string __KVRBeaconCodecField::readBits(const std::string& payload, bool& signBit) const {
  size_t length = static_cast<size_t>(_bitLength);
  size_t start = static_cast<size_t>(_startBit);
  std::string bits((length + 7) / 8, '\0');
  size_t shift = start % 8;
  size_t first = start / 8;
  // Whole output bytes from two neighbouring payload bytes; the range fits, so only the byte after the
  // range's last one can be missing.
  for (size_t j = 0; j < bits.size(); ++j) {
    unsigned low = static_cast<unsigned char>(payload[first + j]);
    unsigned high = first + j + 1 < payload.size() ? static_cast<unsigned char>(payload[first + j + 1]) : 0U;
    bits[j] = static_cast<char>(((low >> shift) | (high << (8 - shift))) & 0xFFU);
  }
  if (length % 8 != 0) bits.back() = static_cast<char>(bits.back() & ((1U << (length % 8)) - 1U));
  signBit = length > 0 && ((static_cast<unsigned char>(bits[(length - 1) / 8]) >> ((length - 1) % 8)) & 1U);
  return bits;
}

std::string __KVRBeaconCodecField::writeBits(const std::string& payload, const std::string& bytes) const {
  std::string result = payload;
  int64_t payloadBits = static_cast<int64_t>(payload.size()) * 8;
  int64_t from = _startBit < 0 ? -static_cast<int64_t>(_startBit) : 0;
  int64_t to = std::min<int64_t>(_bitLength, payloadBits - _startBit);
  for (int64_t i = from; i < to; ++i) {
    int64_t position = _startBit + i;
    auto mask = static_cast<unsigned char>(1U << (position % 8));
    auto& byte = reinterpret_cast<unsigned char&>(result[static_cast<size_t>(position / 8)]);
    byte = getBit(bytes, static_cast<size_t>(i)) ? (byte | mask) : (byte & static_cast<unsigned char>(~mask));
  }
  return result;
}

size_t __KVRBeaconCodecField::writableBytes(const std::string& payload) const {
  // writeBits reads value bits 0 to this count of bits at most.
  int64_t inside = static_cast<int64_t>(payload.size()) * 8 - static_cast<int64_t>(_startBit);
  int64_t bits = std::max<int64_t>(0, std::min<int64_t>(_bitLength, inside));
  return static_cast<size_t>((bits + 7) / 8);
}

__KVRValue __KVRBeaconCodecField::decode(const std::string& payload) const {
  if (!rangeFits(payload)) return __KVRValue();
  bool signBit = false;
  std::string bits = readBits(payload, signBit);
  bool numeric = _type >= static_cast<int32_t>(__KVRBeaconCodecFieldType::UnsignedInteger) &&
                 _type <= static_cast<int32_t>(__KVRBeaconCodecFieldType::Boolean);
  uint64_t raw = numeric ? lowWord(bits) : 0;
  // Neither the bits nor the value: after a decryption either would give the codec's key away.
  KVR_LOG_VERBOSE("%s: %d bits from bit %d", _name.c_str(), _bitLength, _startBit);

  switch (static_cast<__KVRBeaconCodecFieldType>(_type)) {
    case __KVRBeaconCodecFieldType::String:
      return __KVRValue(bits);
    case __KVRBeaconCodecFieldType::UnsignedInteger:
      return __KVRValue(static_cast<int64_t>(raw));
    case __KVRBeaconCodecFieldType::SignedInteger:
      return __KVRValue(signedValue(raw, _bitLength, signBit));
    case __KVRBeaconCodecFieldType::NormalizedFloat:
      return __KVRValue(std::ldexp(static_cast<double>(raw), -_bitLength));
    case __KVRBeaconCodecFieldType::Boolean:
      return __KVRValue(raw != 0);
    case __KVRBeaconCodecFieldType::Mapped:
      KVR_LOG_WARNING("Mapped value for normal beacon codec field. This is used only on mapped fields");
      return __KVRValue();
  }
  KVR_LOG_WARNING("Beacon data decoding field %s, Unexpected case type=%d", _name.c_str(), _type);
  return __KVRValue(bits);
}

void __KVRBeaconCodecField::encode(std::string& payload, const __KVRValue& value) const {
  if (value.getType() == __KVRValueType::Null) return;
  std::string bytes(writableBytes(payload), '\0');
  switch (static_cast<__KVRBeaconCodecFieldType>(_type)) {
    case __KVRBeaconCodecFieldType::String:
      bytes = value.getData();
      break;
    case __KVRBeaconCodecFieldType::UnsignedInteger:
    case __KVRBeaconCodecFieldType::SignedInteger:
      bytes = wordBytes(static_cast<uint64_t>(value.getInteger()));
      break;
    case __KVRBeaconCodecFieldType::NormalizedFloat:
      bytes = wordBytes(
          static_cast<uint64_t>(KVR::checkedIntegerFromDouble<long long>(std::ldexp(value.getReal(), _bitLength))));
      break;
    case __KVRBeaconCodecFieldType::Boolean:
      bytes = wordBytes(value.getInteger() != 0 ? 1 : 0);
      break;
    case __KVRBeaconCodecFieldType::Mapped:
      KVR_LOG_WARNING("Mapped value for normal beacon codec field. This is used only on mapped fields");
      break;
    default:
      KVR_LOG_WARNING("Invalid field type, cannot encode value");
      break;
  }
  // The bits are what an encryption then hides, so they stay out of the log.
  KVR_LOG_VERBOSE("%s: writing %d bits from bit %d", _name.c_str(), _bitLength, _startBit);
  payload = writeBits(payload, bytes);
}

void __KVRBeaconCodecField::dump() const { KVR_LOG_INFO("%s", toString().c_str()); }

const char* __KVRBeaconCodecField::typeName(int32_t type) {
  switch (static_cast<__KVRBeaconCodecFieldType>(type)) {
    case __KVRBeaconCodecFieldType::String:
      return "String";
    case __KVRBeaconCodecFieldType::UnsignedInteger:
      return "UnsignedInteger";
    case __KVRBeaconCodecFieldType::SignedInteger:
      return "SignedInteger";
    case __KVRBeaconCodecFieldType::NormalizedFloat:
      return "NormalizedFloat";
    case __KVRBeaconCodecFieldType::Boolean:
      return "Boolean";
    case __KVRBeaconCodecFieldType::Mapped:
      return "Mapped";
  }
  return "unknown";
}

std::string __KVRBeaconCodecField::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBeaconCodecField");
  KVR::toStringField(_startBit, stream, "startBit", true);
  KVR::toStringField(_bitLength, stream, "bitLength", true);
  KVR::toStringField(_name, stream, "name", true);
  KVR::toStringField(std::string(typeName(_type)), stream, "type", true);
  stream << "}";
  return stream.str();
}

bool __KVRBeaconCodecField::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecField", 1);
  return record.stamp() && record.member("_startBit", _startBit) && record.member("_bitLength", _bitLength) &&
         record.member("_name", _name) && record.member("_type", _type) && !stream.fail();
}

bool __KVRBeaconCodecField::isEqual(const __KVRBeaconCodecField& a, const __KVRBeaconCodecField& b) {
  return a._startBit == b._startBit && a._bitLength == b._bitLength && a._name == b._name && a._type == b._type;
}
