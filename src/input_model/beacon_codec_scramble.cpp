#include "input_model/beacon_codec_scramble.h"

#include "foundation/log.h"
#include "input_model/input_settings.h"

__KVRBeaconCodecScramble::__KVRBeaconCodecScramble(int startBit, int bitLength)
    : __KVRBeaconCodecOperation(startBit, bitLength, "Scramble") {
  checkAlignment("Scramble", true);
}

uint32_t __KVRBeaconCodecScramble::scrambleWord(uint32_t word) {
  uint32_t result = 0;
  for (size_t bit = 0; bit < 32; ++bit) {
    if ((word >> bit) & 1U) result |= uint32_t{1} << KVR::inputSettings::kScramblePermutation[bit];
  }
  return result;
}

// Only the range is logged: a scramble undone after a decryption holds decrypted bits on both sides.
void __KVRBeaconCodecScramble::decode(std::string& payload) const { transformGroups(payload); }

void __KVRBeaconCodecScramble::encode(std::string& payload) const { decode(payload); }

bool __KVRBeaconCodecScramble::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBeaconCodecScramble", 1);
  if (!record.stamp()) return false;
  __KVRBeaconCodecOperation::serialization(operation, stream);  // its result shows in the stream state
  return !stream.fail();
}
