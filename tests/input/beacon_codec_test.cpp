#include "input_model/beacon_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

std::shared_ptr<__KVRBeaconCodecField> field(int start, int length, const char* name, int type) {
  return std::make_shared<__KVRBeaconCodecField>(start, length, name, type);
}

TEST(BeaconCodec, OperationsAreUndoneFromTheLastAndFieldsReadInOrder) {
  __KVRBeaconCodec codec;
  codec._fields = {field(0, 32, "word", 1), field(0, 8, "dup", 1), field(8, 8, "dup", 1), field(150, 16, "out", 1)};
  codec._operations = {std::make_shared<__KVRBeaconCodecEncryption>(0, 32, 0x0000FF00u),
                       std::make_shared<__KVRBeaconCodecScramble>(0, 32)};
  std::string payload(20, '\0');
  payload[0] = 0x01;

  std::string expected = payload;  // scramble first, then the encryption, as decode does
  __KVRBeaconCodecScramble(0, 32).decode(expected);
  __KVRBeaconCodecEncryption(0, 32, 0x0000FF00u).decode(expected);

  LogCapture capture(LogLevel::Warning);
  auto values = codec.decode(payload);
  ASSERT_EQ(values.size(), 2u);  // "out" lies past the payload and is left out
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= static_cast<uint32_t>(static_cast<unsigned char>(expected[i])) << (8 * i);
  EXPECT_EQ(values["word"].getInteger(), static_cast<int64_t>(word));
  EXPECT_EQ(values["dup"].getInteger(), static_cast<unsigned char>(expected[1]));  // the later field wins
  EXPECT_EQ(payload[0], 0x01);  // the caller's payload is not changed

  // Encoding runs the operations the other way round, so the payload decodes to the same values.
  std::string encoded = codec.encode({{"word", values["word"]}}, 20);
  EXPECT_EQ(codec.decode(encoded)["word"].getInteger(), values["word"].getInteger());
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Encoding failed to find `dup` in values, skipping"));
}

TEST(BeaconCodec, WithoutFieldsItRecognisesNothing) {
  __KVRBeaconCodec codec;
  EXPECT_FALSE(codec.isValid());
  EXPECT_TRUE(codec.decode(std::string(20, '\x7f')).empty());
  codec._fields.push_back(nullptr);  // only a damaged stored codec holds one
  codec._operations.push_back(nullptr);
  EXPECT_TRUE(codec.decode(std::string(20, '\x7f')).empty());
  EXPECT_EQ(codec.encode({}, 4), std::string(4, '\0'));
  EXPECT_EQ(codec.toString(), "{__KVRBeaconCodec: fields=[null], operations=[null]}");
}

// With a payload of zeros the decrypted word is the key itself, and a scramble undone after the
// decryption sees the decrypted bytes: a verbose decode must show neither them nor any decoded value.
TEST(BeaconCodec, AVerboseDecodeLogsNeitherTheKeyNorTheDecryptedFields) {
  constexpr uint32_t kCodecKey = 0x5EC2E7A9u;
  const uint32_t scrambledKey = __KVRBeaconCodecScramble::scrambleWord(kCodecKey);
  __KVRBeaconCodec codec;
  codec._fields = {field(0, 32, "word", 1), field(0, 32, "signedWord", 2), field(32, 32, "text", 0),
                   field(32, 8, "low", 1),
                   std::make_shared<__KVRBeaconCodecMappedField>(0, 32, "venue", std::string("\xa9\xe7\xc2\x5e", 4),
                                                                 __KVRValue("venue-of-the-key"), std::string())};
  // Decode undoes the last operation first: the encryption, then the scramble of bytes 4 to 7.
  codec._operations = {std::make_shared<__KVRBeaconCodecScramble>(32, 32),
                       std::make_shared<__KVRBeaconCodecEncryption>(0, 64, kCodecKey)};
  const std::string payload(20, '\0');

  LogCapture capture(LogLevel::Verbose);
  auto values = codec.decode(payload);
  ASSERT_EQ(values["word"].getInteger(), static_cast<int64_t>(kCodecKey));  // the fixture shows what a leak would be
  ASSERT_EQ(values["venue"].toString(), __KVRValue("venue-of-the-key").toString());
  ASSERT_FALSE(capture.lines().empty());

  auto hex = [](uint32_t word, bool leastFirst) {
    char text[9];
    const uint32_t shown =
        leastFirst ? (word >> 24 | (word >> 8 & 0xff00u) | (word << 8 & 0xff0000u) | word << 24) : word;
    std::snprintf(text, sizeof(text), "%08x", shown);
    return std::string(text);
  };
  // The decoded values, and the key and the unscrambled word as hex (either byte order) and in decimal.
  std::vector<std::string> secrets = {"venue-of-the-key", std::to_string(kCodecKey & 0xffu)};
  for (uint32_t word : {kCodecKey, scrambledKey}) {
    secrets.push_back(hex(word, true));
    secrets.push_back(hex(word, false));
    secrets.push_back(std::to_string(word));
    secrets.push_back(std::to_string(static_cast<int32_t>(word)));
  }
  for (const auto& line : capture.lines()) {
    for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

}  // namespace
