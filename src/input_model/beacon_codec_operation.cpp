#include "input_model/beacon_codec_operation.h"

#include <sstream>

#include "foundation/log.h"
#include "foundation/text_form.h"

void __KVRBeaconCodecOperation::dump() const { KVR_LOG_INFO("%s", toString().c_str()); }

std::string __KVRBeaconCodecOperation::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBeaconCodecOperation");
  KVR::toStringField(_startBit, stream, "startBit", true);
  KVR::toStringField(_bitLength, stream, "bitLength", true);
  KVR::toStringField(_name, stream, "name", false);
  stream << "}";
  return stream.str();
}

void __KVRBeaconCodecOperation::transformGroups(std::string& payload) const {
  // In 64 bits: no document value wraps the range or the walk below.
  int64_t start = _startBit / 8;
  int64_t end = (static_cast<int64_t>(_startBit) + static_cast<int64_t>(_bitLength)) / 8;
  KVR_LOG_VERBOSE("start=%d end=%d", static_cast<int>(start), static_cast<int>(end));
  if (start >= end) return;

  int64_t size = static_cast<int64_t>(payload.size());
  int64_t first = start < 0 ? start + ((-start + 3) / 4) * 4 : start;  // the first group at or after byte 0
  int64_t lastGroup = start + ((end - 1 - start) / 4) * 4;
  if (start < 0 || lastGroup + 4 > size) {
    KVR_LOG_WARNING("%s operation reaches outside the payload (bytes %lld to %lld of %lld), skipping those bytes",
                    _name.c_str(), static_cast<long long>(start), static_cast<long long>(lastGroup + 3),
                    static_cast<long long>(size));
  }
  for (int64_t a = first; a < end && a + 4 <= size; a += 4) {
    auto* bytes = reinterpret_cast<unsigned char*>(&payload[static_cast<size_t>(a)]);
    uint32_t word = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                    (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    word = transformWord(word);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>((word >> (8 * k)) & 0xFFU);
  }
}

void __KVRBeaconCodecOperation::checkAlignment(const char* kind, bool asError) const {
  KVR::LogLevel level = asError ? KVR::LogLevel::Error : KVR::LogLevel::Warning;
  if (_bitLength % 32 != 0) KVR_LOG(level, "%s (%s) operation size is not multiple of 32b", kind, _name.c_str());
  if (_startBit % 8 != 0) KVR_LOG(level, "%s (%s) operation startBit is not a multiple of 8", kind, _name.c_str());
}

bool __KVRBeaconCodecOperation::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecOperation", 1);
  return record.stamp() && record.member("_startBit", _startBit) && record.member("_bitLength", _bitLength) &&
         record.member("_name", _name) && !stream.fail();
}

bool __KVRBeaconCodecOperation::isEqual(const __KVRBeaconCodecOperation& a, const __KVRBeaconCodecOperation& b) {
  return a._startBit == b._startBit && a._bitLength == b._bitLength && a._name == b._name;
}
