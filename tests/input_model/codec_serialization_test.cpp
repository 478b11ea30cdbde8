#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "codec_bytes.h"
#include "foundation/serialized_string.h"
#include "foundation/string_helper.h"
#include "input_model/beacon_codec.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_model/json_beacon_codec.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::ExpectedBytes;
using KVR::test::LogCapture;

ExpectedBytes& fieldForm(ExpectedBytes& bytes, int start, int length, const std::string& name, int type) {
  return bytes.stamp("__KVRBeaconCodecField", 1).i32(start).i32(length).text(name).i32(type);
}

ExpectedBytes& operationForm(ExpectedBytes& bytes, int start, int length, const std::string& name) {
  return bytes.stamp("__KVRBeaconCodecOperation", 1).i32(start).i32(length).text(name);
}

std::shared_ptr<__KVRBeaconCodecInterface> sampleCodec() {
  auto codec = std::make_shared<__KVRBeaconCodec>();
  codec->_fields.push_back(std::make_shared<__KVRBeaconCodecField>(0, 16, "minor", 1));
  codec->_fields.push_back(
      std::make_shared<__KVRBeaconCodecMappedField>(16, 4, "isEnabled", "\x01", __KVRValue(int64_t{1}), "\x0f"));
  codec->_operations.push_back(std::make_shared<__KVRBeaconCodecEncryption>(32, 64, 0x01020304u));
  codec->_operations.push_back(std::make_shared<__KVRBeaconCodecScramble>(96, 32));
  return codec;
}

TEST(CodecSerialization, FieldCodecGoldenBytes) {
  ExpectedBytes expected;
  expected.held(34).stamp("__KVRBeaconCodec", 1).stamp("__KVRBeaconCodecInterface", 1);
  expected.list(2).held(38);
  fieldForm(expected, 0, 16, "minor", 1).held(39).stamp("__KVRBeaconCodecMappedField", 1);
  fieldForm(expected, 16, 4, "isEnabled", 5).text("\x01").raw(KVR::serializeToString(__KVRValue(int64_t{1})));
  expected.text("\x0f");
  expected.list(2).held(36).stamp("__KVRBeaconCodecEncryption", 1);
  operationForm(expected, 32, 64, "Encryption").u32(0x01020304u).held(37).stamp("__KVRBeaconCodecScramble", 1);
  operationForm(expected, 96, 32, "Scramble");

  std::shared_ptr<__KVRBeaconCodecInterface> codec = sampleCodec();
  EXPECT_EQ(KVR::serializeToString(codec), expected.str());
}

TEST(CodecSerialization, FieldFormPinnedByteForByte) {
  // Fixed bytes, so a change of a class key or of the checksum shows: stamp, 3, 13, "minor", 1.
  __KVRBeaconCodecField field(3, 13, "minor", 1);
  EXPECT_EQ(__KVRStringHelper::stringToHex(KVR::serializeToString(field), ""),
            "d0156632030000000d000000e10da719050000006d696e6f7201000000");
}

TEST(CodecSerialization, EveryClassRoundTripsThroughTheSharedForm) {
  std::shared_ptr<__KVRBeaconCodecInterface> codec = sampleCodec();
  std::shared_ptr<__KVRBeaconCodecInterface> read;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(codec), read));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->getSerializedType(), 34);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(34, codec.get(), read.get()));
  EXPECT_EQ(read->toString(), codec->toString());
  const std::string payload = "0123456789abcdefghij";
  EXPECT_EQ(read->decode(payload), codec->decode(payload));

  // A different key makes the codecs unequal, though their text forms agree.
  auto other = std::static_pointer_cast<__KVRBeaconCodec>(sampleCodec());
  std::static_pointer_cast<__KVRBeaconCodecEncryption>(other->_operations[0])->_encryptionKey = 9;
  EXPECT_FALSE(KVR::serializedTypeIsEqual(34, codec.get(), static_cast<__KVRBeaconCodecInterface*>(other.get())));
  EXPECT_EQ(other->toString(), codec->toString());
}

TEST(CodecSerialization, LookupCodecCarriesNoBeacons) {
  __KVRJsonBeaconCodec::Beacons beacons;
  beacons.emplace(std::string(20, 'x'), __KVRMappedBeacon());
  std::shared_ptr<__KVRBeaconCodecInterface> codec = std::make_shared<__KVRJsonBeaconCodec>(nullptr, beacons);
  ExpectedBytes expected;
  expected.held(35).stamp("__KVRJsonBeaconCodec", 1).stamp("__KVRBeaconCodecInterface", 1);
  EXPECT_EQ(KVR::serializeToString(codec), expected.str());

  std::shared_ptr<__KVRBeaconCodecInterface> read;
  ASSERT_TRUE(KVR::deserializeFromString(expected.str(), read));
  EXPECT_EQ(read->toString(), "[Json Beacon Codec - # of beacons = 0]");
  EXPECT_TRUE(KVR::serializedTypeIsEqual(35, codec.get(), read.get()));
}

TEST(CodecSerialization, DamagedFormsFailWithTheirMessages) {
  std::string good = KVR::serializeToString(sampleCodec());
  LogCapture capture(LogLevel::Warning);

  std::shared_ptr<__KVRBeaconCodecInterface> read;
  EXPECT_FALSE(KVR::deserializeFromString(good.substr(0, good.size() - 3), read));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Failed to de-serialize _operations"));

  // A wrong interface stamp is logged and reading goes on; a wrong own stamp fails.
  std::string interfaceStamp = good;
  interfaceStamp[12] ^= 0x01;
  capture.clear();
  read.reset();
  EXPECT_TRUE(KVR::deserializeFromString(interfaceStamp, read));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Serialization version mismatch"));
  std::string ownStamp = good;
  ownStamp[8] ^= 0x01;
  read.reset();
  EXPECT_FALSE(KVR::deserializeFromString(ownStamp, read));

  // A field list element of an operation class cannot be held as a field.
  ExpectedBytes wrongClass;
  wrongClass.stamp("__KVRBeaconCodec", 1).stamp("__KVRBeaconCodecInterface", 1).list(1).held(37);
  __KVRBeaconCodec codec;
  EXPECT_FALSE(KVR::deserializeFromString(wrongClass.str(), codec));
  EXPECT_TRUE(codec._fields.empty());
}

}  // namespace
