#include "storage/storage_key.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "foundation/checksum.h"
#include "storage/storage_settings.h"

namespace {

// The derivation written out again apart from the library: the generator from <random> (the standard
// fixes minstd_rand exactly) and the draw as the general independent-bits method, with its word sizes
// and rejection bounds worked out from the generator's range instead of written in.
class ReferenceDraw {
 public:
  explicit ReferenceDraw(uint32_t seed) : _engine(seed) {
    const uint64_t range = uint64_t(_engine.max()) - _engine.min() + 1;
    int generatorBits = 0;
    while ((uint64_t(2) << generatorBits) <= range) ++generatorBits;  // floor(log2(range))
    _words = (kBits + generatorBits - 1) / generatorBits;
    _lowBits = kBits / _words;
    _lowBound = (range >> _lowBits) << _lowBits;
    if (range - _lowBound > _lowBound / _words) {
      ++_words;
      _lowBits = kBits / _words;
      _lowBound = (range >> _lowBits) << _lowBits;
    }
    _lowWords = _words - kBits % _words;
    _highBound = (range >> (_lowBits + 1)) << (_lowBits + 1);
  }

  // Uniform on 1 .. 2^31 - 1.
  uint64_t next() {
    for (;;) {
      uint64_t value = 0;
      for (int word = 0; word < _words; ++word) {
        const bool low = word < _lowWords;
        const int bits = low ? _lowBits : _lowBits + 1;
        uint64_t output = 0;
        do output = _engine() - _engine.min(); while (output >= (low ? _lowBound : _highBound));
        value = (value << bits) + (output & ((uint64_t(1) << bits) - 1));
      }
      if (value < kRange) return value + 1;
    }
  }

 private:
  static constexpr int kBits = 31;  // bits needed for the kRange values
  static constexpr uint64_t kRange = 2147483647;
  std::minstd_rand _engine;
  int _words = 0;
  int _lowBits = 0;
  int _lowWords = 0;
  uint64_t _lowBound = 0;
  uint64_t _highBound = 0;
};

std::string referenceKey(const std::string& input) {
  using namespace KVR::storageSettings;
  std::string reversed2 = kKeyPiece2;
  std::reverse(reversed2.begin(), reversed2.end());
  std::string reversed4 = kKeyPiece4;
  std::reverse(reversed4.begin(), reversed4.end());
  std::string material = input;
  for (const std::string& piece : {std::string(kKeyPiece1), std::string(kKeyPiece6), reversed2, std::string(kKeyPiece5),
                                   reversed4, std::string(kKeyPiece4), std::string(kKeyPiece1),
                                   std::string(kKeyPiece2), std::string(kKeyPiece3), std::string(kKeyPiece4)}) {
    material += piece;
  }
  EXPECT_EQ(material.size(), 1200 + input.size());
  std::string key = material.substr(material.size() / 3, 32);
  ReferenceDraw draw(KVR::checksum32(input) + static_cast<uint32_t>(static_cast<int8_t>(kKeyPiece5[0])));
  for (uint64_t i = 1; i <= 32; ++i) {
    const uint64_t d = draw.next();
    key[i - 1] = static_cast<char>((static_cast<uint8_t>(key[i - 1]) * (i * i * i * i) * d) % 256);
  }
  return key;
}

TEST(StorageKeyTest, MatchesAnIndependentDerivation) {
  const std::string inputs[] = {"", "abc", std::string("with\0zero", 9), std::string(700, 'k')};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input.size());
    const std::string key = KVR::generateStorageKey(input);
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(key, referenceKey(input));
    EXPECT_NE(key.find('\0'), std::string::npos);  // raw bytes, zeros among them
    EXPECT_EQ(KVR::generateStorageKey(input), key);
  }
  EXPECT_NE(KVR::generateStorageKey(""), KVR::generateStorageKey("abc"));
}

TEST(StorageKeyTest, SameKeyInAnotherProcess) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string key = KVR::generateStorageKey("");
    _exit(write(channel[1], key.data(), key.size()) == static_cast<ssize_t>(key.size()) ? 0 : 1);
  }
  close(channel[1]);
  char received[32];
  ssize_t length = read(channel[0], received, sizeof(received));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(length, 32);
  EXPECT_EQ(std::string(received, 32), KVR::generateStorageKey(""));
}

}  // namespace
