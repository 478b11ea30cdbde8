#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/string_helper.h"
#include "input_model/beacon_codec.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_model/input_settings.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

constexpr uint32_t kKey = 0xA1B2C3D4u;

std::string countingPayload(size_t size) {
  std::string payload;
  for (size_t i = 0; i < size; ++i) payload.push_back(static_cast<char>(0x10 + i));
  return payload;
}

// The bytes that differ between two payloads of the same size.
std::vector<size_t> changedBytes(const std::string& a, const std::string& b) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) changed.push_back(i);
  }
  return changed;
}

TEST(BeaconCodecEncryption, XorsExactlyItsGroupsAndIsItsOwnInverse) {
  __KVRBeaconCodecEncryption encryption(32, 64, kKey);
  const std::string original = countingPayload(20);
  std::string payload = original;
  encryption.decode(payload);
  EXPECT_EQ(changedBytes(original, payload), (std::vector<size_t>{4, 5, 6, 7, 8, 9, 10, 11}));
  encryption.decode(payload);
  EXPECT_EQ(payload, original);
  encryption.encode(payload);
  encryption.decode(payload);
  EXPECT_EQ(payload, original);

  std::string zeros(4, '\0');
  __KVRBeaconCodecEncryption(0, 32, kKey).decode(zeros);
  EXPECT_EQ(__KVRStringHelper::stringToHex(zeros, ""), "d4c3b2a1");  // the key, least significant byte first
}

TEST(BeaconCodecOperation, GroupsFollowTheByteRangeAndNeverLeaveThePayload) {
  struct RangeCase {
    const char* name;
    int startBit;
    int bitLength;
    std::vector<size_t> changed;
  };
  const std::vector<RangeCase> cases = {
      {"length 0", 32, 0, {}},
      {"start bit 12 starts at byte 1", 12, 32, {1, 2, 3, 4}},
      {"48 bits transform two whole groups", 0, 48, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"a group reaching past the end is left", 128, 64, {16, 17, 18, 19}},
      {"a range wholly past the end", 160, 32, {}},
      {"a negative start skips the groups before byte 0", -16, 64, {2, 3, 4, 5}},
      {"a huge length stops at the payload", 0, INT_MAX, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                          10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"the most negative start", INT_MIN, INT_MAX, {}},
  };
  LogCapture capture(LogLevel::Warning);
  for (const RangeCase& c : cases) {
    __KVRBeaconCodecEncryption encryption(c.startBit, c.bitLength, 0xFFFFFFFFu);
    __KVRBeaconCodecScramble scramble(c.startBit, c.bitLength);
    const std::string original = countingPayload(20);
    std::string payload = original;
    encryption.decode(payload);
    EXPECT_EQ(changedBytes(original, payload), c.changed) << c.name;
    payload = std::string(20, '\0');
    scramble.decode(payload);  // zero words stay zero; the point is that nothing outside is touched
    EXPECT_EQ(payload, std::string(20, '\0')) << c.name;
  }
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Encryption operation reaches outside the payload"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Encryption (Encryption) operation size is not multiple of 32b"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Encryption (Encryption) operation startBit is not a multiple of 8"));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Scramble (Scramble) operation size is not multiple of 32b"));
}

TEST(BeaconCodecScramble, MovesEachBitByTheBuildPermutation) {
  const auto& permutation = KVR::inputSettings::kScramblePermutation;
  for (uint32_t bit = 0; bit < 32; ++bit) {
    EXPECT_EQ(__KVRBeaconCodecScramble::scrambleWord(uint32_t{1} << bit), uint32_t{1} << permutation[bit]) << bit;
  }
  EXPECT_EQ(__KVRBeaconCodecScramble::scrambleWord(0), 0u);
  EXPECT_EQ(__KVRBeaconCodecScramble::scrambleWord(0xFFFFFFFFu), 0xFFFFFFFFu);

  // The development permutation is its own inverse, so encode undoes decode.
  __KVRBeaconCodecScramble scramble(0, 160);
  const std::string original = countingPayload(20);
  std::string payload = original;
  scramble.decode(payload);
  EXPECT_NE(payload, original);
  scramble.encode(payload);
  EXPECT_EQ(payload, original);
}

TEST(BeaconCodecEncryption, NoTextFormOrLogLineShowsTheKey) {
  EXPECT_EQ(__KVRBeaconCodecEncryption(0, 32, kKey).toString(), __KVRBeaconCodecEncryption(8, 64, 7).toString());
  EXPECT_EQ(__KVRBeaconCodecEncryption(0, 32, kKey).toString().find("a1b2"), std::string::npos);

  __KVRBeaconCodec codec;
  codec._fields.push_back(std::make_shared<__KVRBeaconCodecField>(32, 32, "word", 1));
  codec._fields.push_back(std::make_shared<__KVRBeaconCodecField>(0, 160, "all", 0));
  codec._operations.push_back(std::make_shared<__KVRBeaconCodecEncryption>(32, 64, kKey));
  codec._operations.push_back(std::make_shared<__KVRBeaconCodecScramble>(96, 32));

  LogCapture capture(LogLevel::Verbose);
  codec.decode(countingPayload(20));
  codec.dump();
  ASSERT_FALSE(capture.lines().empty());
  char decimal[16];
  std::snprintf(decimal, sizeof(decimal), "%u", kKey);
  for (const std::string& secret : {std::string("a1b2c3d4"), std::string("d4c3b2a1"), std::string(decimal),
                                    std::string("A1B2C3D4"), std::string("\xd4\xc3\xb2\xa1", 4)}) {
    for (const auto& line : capture.lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

TEST(BeaconCodecOperation, TextFormOfTheScrambleIsTheOperations) {
  EXPECT_EQ(__KVRBeaconCodecScramble(8, 32).toString(),
            "{__KVRBeaconCodecOperation: startBit=8, bitLength=32, name=Scramble}");
}

}  // namespace
