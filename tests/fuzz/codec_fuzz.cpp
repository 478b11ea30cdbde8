// Reads arbitrary bytes as a codecs document and as a stored codec list, and decodes and encodes an
// arbitrary payload with every codec read: the first byte gives the payload's length, the payload
// follows, the rest is the document. Document numbers (bit ranges, keys) must never make a decode or
// an encode touch, allocate or walk past the payload. Verbose logging stays on, into a sink that drops
// the lines, so the formatting of every line runs too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/json_to_codec_converter.h"
#include "foundation/log.h"
#include "foundation/serialized_string.h"
#include "log_capture_hook.h"

namespace {

void exercise(const std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>& codecs, const std::string& payload) {
  for (const auto& codec : codecs) {
    if (!codec) continue;
    __KVRBeaconCodecInterface::Values values = codec->decode(payload);
    codec->encode(values, payload.size());
    codec->toString();
    KVR::serializeToString(codec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::platform::setLogSink([](int, const char*, const char*) {});
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Verbose));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t payloadSize = std::min<size_t>(data[0] % 64, size - 1);
  const std::string payload(reinterpret_cast<const char*>(data + 1), payloadSize);
  const std::string document(reinterpret_cast<const char*>(data + 1 + payloadSize), size - 1 - payloadSize);

  __KVRJsonToCodecConverter converter;
  converter.convertJson(document, -999999);
  exercise(converter._codecs, payload);

  std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> stored;
  KVR::deserializeFromString(document, stored);
  exercise(stored, payload);
  return 0;
}
