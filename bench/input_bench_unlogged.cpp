// The benchmark codec built from the copies of the codec classes whose log lines are compiled out.
#include "input_bench_unlogged.h"

#include "input_model/beacon_codec.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_bench_codec.h"

namespace KVR::bench {

size_t decodeUnlogged(const std::string& payload) {
  static const auto codec = makeBenchCodec<__KVRBeaconCodec, __KVRBeaconCodecField, __KVRBeaconCodecMappedField,
                                           __KVRBeaconCodecEncryption, __KVRBeaconCodecScramble>();
  return codec->decode(payload).size();
}

}  // namespace KVR::bench
