// __KVRBeaconCodecEncryption: XORs each 4-byte group of its range, read as a little-endian word, with
// the key that came with the downloaded codec; its own inverse. The key is secret content: no text form
// and no log line shows it or the bytes around the XOR.
#pragma once

#include <cstdint>
#include <string>

#include "input_model/beacon_codec_operation.h"

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecEncryptionSerializedType = 36;
}  // namespace KVR

class __KVRBeaconCodecEncryption : public __KVRBeaconCodecOperation {
 public:
  __KVRBeaconCodecEncryption() = default;
  // Named "Encryption"; warns when the range is not aligned (and keeps it).
  __KVRBeaconCodecEncryption(int startBit, int bitLength, uint32_t key);

  void encode(std::string& payload) const override;
  void decode(std::string& payload) const override;
  void dump() const override;
  // {__KVRBeaconCodecEncryption: encryptionKey=<hidden>}, the same for every key.
  std::string toString() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kBeaconCodecEncryptionSerializedType; }

  static bool isEqual(const __KVRBeaconCodecEncryption& a, const __KVRBeaconCodecEncryption& b);

  uint32_t _encryptionKey = 0;

 protected:
  uint32_t transformWord(uint32_t word) const override { return word ^ _encryptionKey; }
};
