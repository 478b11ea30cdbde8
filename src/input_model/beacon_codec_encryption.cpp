#include "input_model/beacon_codec_encryption.h"

#include <sstream>

#include "foundation/log.h"
#include "foundation/text_form.h"

__KVRBeaconCodecEncryption::__KVRBeaconCodecEncryption(int startBit, int bitLength, uint32_t key)
    : __KVRBeaconCodecOperation(startBit, bitLength, "Encryption"), _encryptionKey(key) {
  checkAlignment("Encryption", false);
}

// Only the range is logged: the payload before and after the XOR would give the key away.
void __KVRBeaconCodecEncryption::decode(std::string& payload) const { transformGroups(payload); }

void __KVRBeaconCodecEncryption::encode(std::string& payload) const { transformGroups(payload); }

void __KVRBeaconCodecEncryption::dump() const { KVR_LOG_INFO("%s", toString().c_str()); }

std::string __KVRBeaconCodecEncryption::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRBeaconCodecEncryption");
  KVR::toStringField(std::string("<hidden>"), stream, "encryptionKey", false);
  stream << "}";
  return stream.str();
}

bool __KVRBeaconCodecEncryption::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecEncryption", 1);
  if (!record.stamp()) return false;
  __KVRBeaconCodecOperation::serialization(operation, stream);  // its result shows in the stream state
  return record.member("_encryptionKey", _encryptionKey) && !stream.fail();
}

bool __KVRBeaconCodecEncryption::isEqual(const __KVRBeaconCodecEncryption& a, const __KVRBeaconCodecEncryption& b) {
  return __KVRBeaconCodecOperation::isEqual(a, b) && a._encryptionKey == b._encryptionKey;
}
