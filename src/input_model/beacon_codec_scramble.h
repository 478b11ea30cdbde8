// __KVRBeaconCodecScramble: moves the bits of each 4-byte group of its range, read as a little-endian
// word, by the build's fixed scramble permutation (the one the deployment's beacons use; no key).
// Encode applies the same transform, which undoes decode when the permutation is its own inverse.
#pragma once

#include <cstdint>
#include <string>

#include "input_model/beacon_codec_operation.h"

namespace KVR {
constexpr __KVRSerializedType kBeaconCodecScrambleSerializedType = 37;
}  // namespace KVR

class __KVRBeaconCodecScramble : public __KVRBeaconCodecOperation {
 public:
  __KVRBeaconCodecScramble() = default;
  // Named "Scramble"; logs an error when the range is not aligned (and keeps it).
  __KVRBeaconCodecScramble(int startBit, int bitLength);

  void encode(std::string& payload) const override;
  void decode(std::string& payload) const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kBeaconCodecScrambleSerializedType; }

  // Bit i of the word moves to the permutation's entry i.
  static uint32_t scrambleWord(uint32_t word);

 protected:
  uint32_t transformWord(uint32_t word) const override { return scrambleWord(word); }
};
