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

// The word as a log line could show it: hex in either byte order, unsigned and signed decimal.
void addWordForms(std::vector<std::string>& forms, uint32_t word) {
  for (bool leastFirst : {true, false}) {
    char text[9];
    const uint32_t shown =
        leastFirst ? (word >> 24 | (word >> 8 & 0xff00u) | (word << 8 & 0xff0000u) | word << 24) : word;
    std::snprintf(text, sizeof(text), "%08x", shown);
    forms.emplace_back(text);
  }
  forms.push_back(std::to_string(word));
  forms.push_back(std::to_string(static_cast<int32_t>(word)));
}

void expectNoneLogged(const LogCapture& capture, const std::vector<std::string>& secrets) {
  for (const auto& line : capture.lines()) {
    for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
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

  // The decoded values, and the key and the unscrambled word as hex (either byte order) and in decimal.
  std::vector<std::string> secrets = {"venue-of-the-key", std::to_string(kCodecKey & 0xffu)};
  for (uint32_t word : {kCodecKey, scrambledKey}) addWordForms(secrets, word);
  expectNoneLogged(capture, secrets);
}

// The values written are the bits that the encryption then hides: a verbose encode must show neither
// them (as given or as written) nor the key.
TEST(BeaconCodec, AVerboseEncodeLogsNeitherTheValuesNorTheKey) {
  constexpr uint32_t kCodecKey = 0x3A7D1C95u;
  constexpr uint32_t kWord = 0x6B24F0D3u;
  constexpr int64_t kSignedValue = -123456789;
  __KVRBeaconCodec codec;
  codec._fields = {field(0, 32, "word", 1),
                   field(32, 32, "signedWord", 2),
                   field(64, 32, "text", 0),
                   field(96, 16, "ratio", 3),
                   field(112, 8, "flag", 4),
                   std::make_shared<__KVRBeaconCodecMappedField>(128, 32, "venue", std::string("\x9b\x4e\xd2\x67", 4),
                                                                 __KVRValue("venue-of-the-encoder"), std::string())};
  codec._operations = {std::make_shared<__KVRBeaconCodecEncryption>(0, 64, kCodecKey),
                       std::make_shared<__KVRBeaconCodecScramble>(64, 32)};
  const __KVRBeaconCodec::Values values = {{"word", __KVRValue(static_cast<int64_t>(kWord))},
                                           {"signedWord", __KVRValue(kSignedValue)},
                                           {"text", __KVRValue("Qx7!")},
                                           {"ratio", __KVRValue(0.8125)},
                                           {"flag", __KVRValue(true)},
                                           {"venue", __KVRValue("venue-of-the-encoder")}};

  std::string payload;
  {
    LogCapture capture(LogLevel::Verbose);
    payload = codec.encode(values, 20);
    ASSERT_FALSE(capture.lines().empty());
    std::vector<std::string> secrets = {"Qx7!",     "0.8125",  "venue-of-the-encoder", std::to_string(kSignedValue),
                                        "9b4ed267", "67d24e9b"};
    for (uint32_t word : {kCodecKey, kWord, static_cast<uint32_t>(kSignedValue)}) addWordForms(secrets, word);
    expectNoneLogged(capture, secrets);
  }
  // The fixture shows what a leak would be: the payload decodes to the values.
  auto decoded = codec.decode(payload);
  EXPECT_EQ(decoded["word"].getInteger(), static_cast<int64_t>(kWord));
  EXPECT_EQ(decoded["signedWord"].getInteger(), kSignedValue);
  EXPECT_EQ(decoded["text"].getData(), "Qx7!");
  EXPECT_EQ(decoded["venue"].toString(), __KVRValue("venue-of-the-encoder").toString());
}

}  // namespace
