// The field codec the input benchmark decodes: six fields (two mapped) after an encryption and a
// scramble, over the 20-byte payload of a sighting. A template over the codec classes, so that the
// library's classes and their copy with the log lines compiled out (input_bench_unlogged.cpp) get the
// very same codec.
#pragma once

#include <memory>
#include <string>

#include "foundation/value.h"

namespace KVR::bench {

template <class Codec, class Field, class MappedField, class Encryption, class Scramble>
std::shared_ptr<Codec> makeBenchCodec() {
  auto codec = std::make_shared<Codec>();
  codec->_fields.push_back(std::make_shared<Field>(0, 16, "minor", 1));
  codec->_fields.push_back(std::make_shared<Field>(16, 16, "major", 1));
  codec->_fields.push_back(std::make_shared<Field>(32, 8, "level", 2));
  codec->_fields.push_back(std::make_shared<Field>(40, 24, "lat", 3));
  codec->_fields.push_back(std::make_shared<MappedField>(64, 4, "isEnabled", std::string("\x01", 1),
                                                         __KVRValue(int64_t{1}), std::string("\x0f", 1)));
  codec->_fields.push_back(
      std::make_shared<MappedField>(68, 4, "venue", std::string("\x02", 1), __KVRValue(int64_t{7}), std::string()));
  codec->_operations.push_back(std::make_shared<Encryption>(32, 64, 0x5A17C3E9u));
  codec->_operations.push_back(std::make_shared<Scramble>(96, 64));
  return codec;
}

// A payload both mapped fields match once decrypted.
inline std::string benchPayload() {
  std::string payload = "\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff\x10\x20\x30\x40\x50";
  payload[8] = static_cast<char>(0x21 ^ 0xE9);  // bits 64-71 decrypt to 0x21: isEnabled 1, venue 2
  return payload;
}

// Decodes a payload with the copy whose log lines are compiled out; returns the number of values.
size_t decodeUnlogged(const std::string& payload);

}  // namespace KVR::bench
