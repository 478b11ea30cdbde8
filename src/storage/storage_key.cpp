#include "storage/storage_key.h"

#include <cstdint>

#include "foundation/checksum.h"
#include "storage/storage_settings.h"

namespace {

constexpr size_t kDerivedKeyLength = 32;

// The minimal-standard linear congruential generator (multiplier 48271, modulus 2^31 - 1).
class MinimalStandardGenerator {
 public:
  static constexpr uint32_t kModulus = 2147483647u;

  explicit MinimalStandardGenerator(uint32_t seed) : _state(seed % kModulus) {
    if (_state == 0) _state = 1;
  }
  // A value from 1 to 2^31 - 2.
  uint32_t next() {
    _state = static_cast<uint32_t>(static_cast<uint64_t>(_state) * 48271u % kModulus);
    return _state;
  }

 private:
  uint32_t _state;
};

// A uniform draw from 1 to 2^31 - 1 made of a 15-bit and a 16-bit part of two generator outputs,
// each rejected above the largest multiple of its part's range.
uint32_t drawUniform(MinimalStandardGenerator& generator) {
  for (;;) {
    uint32_t x = 0;
    do x = generator.next(); while (x - 1 >= 0x7FFF8000u);
    uint32_t y = 0;
    do y = generator.next(); while (y - 1 >= 0x7FFF0000u);
    const uint32_t value = ((x - 1) % 32768u) * 65536u + (y - 1) % 65536u;
    if (value != 2147483647u) return value + 1;
  }
}

std::string reversed(const char* piece) {
  const std::string text(piece);
  return std::string(text.rbegin(), text.rend());
}

}  // namespace

std::string KVR::generateStorageKey(const std::string& input) {
  using namespace KVR::storageSettings;
  const std::string material = input + kKeyPiece1 + kKeyPiece6 + reversed(kKeyPiece2) + kKeyPiece5 +
                               reversed(kKeyPiece4) + kKeyPiece4 + kKeyPiece1 + kKeyPiece2 + kKeyPiece3 + kKeyPiece4;
  std::string key = material.substr(material.size() / 3, kDerivedKeyLength);

  const uint32_t seed = KVR::checksum32(input) + static_cast<uint32_t>(static_cast<int8_t>(kKeyPiece5[0]));
  MinimalStandardGenerator generator(seed);
  for (size_t i = 1; i <= kDerivedKeyLength; ++i) {
    const uint64_t draw = drawUniform(generator);
    const uint64_t power = static_cast<uint64_t>(i) * i * i * i;
    const uint64_t byte = static_cast<uint8_t>(key[i - 1]);
    key[i - 1] = static_cast<char>(static_cast<uint8_t>(byte * power * draw % 256));
  }
  return key;
}
