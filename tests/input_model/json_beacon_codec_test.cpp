#include "input_model/json_beacon_codec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/serialized_string.h"
#include "geometry/geo_point.h"
#include "input_model/raw_beacon_data.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

const __KVRUuid kCodecUuid = __KVRUuid::fromString("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

__KVRMappedBeacon beacon(double lat, const __KVRFeature::Properties& properties) {
  return __KVRMappedBeacon(__KVRUuid(1, 2), "beacon", std::make_shared<__KVRGeoPoint>(lat, 8.5),
                           __KVRLocation(__KVRGeoPoint(lat, 8.5), 2, 10, 20), "", properties);
}

TEST(JsonBeaconCodec, DecodesAKnownPayloadIntoTheBeaconsPosition) {
  __KVRJsonBeaconCodec::Beacons beacons;
  beacons.emplace(KVR::makeBeaconPayload(1, 2, kCodecUuid), beacon(52.0, {{"isEnabled", __KVRValue(int64_t{1})}}));
  beacons.emplace(KVR::makeBeaconPayload(1, 3, kCodecUuid), beacon(52.5, {{"isEnabled", __KVRValue(int64_t{2})}}));
  __KVRJsonBeaconCodec codec(nullptr, beacons);

  auto values = codec.decode(KVR::makeBeaconPayload(1, 2, kCodecUuid));
  ASSERT_EQ(values.size(), 6u);
  EXPECT_TRUE(values["level"] == __KVRValue(int64_t{2}));
  EXPECT_TRUE(values["venue"] == __KVRValue(int64_t{10}));
  EXPECT_TRUE(values["facility"] == __KVRValue(int64_t{20}));
  EXPECT_EQ(values["lat"].getType(), __KVRValueType::Integer);
  EXPECT_EQ(values["lat"].getInteger(), 52);
  EXPECT_TRUE(values["lon"] == __KVRValue(8.5));
  EXPECT_TRUE(values["isEnabled"] == __KVRValue(true));

  values = codec.decode(KVR::makeBeaconPayload(1, 3, kCodecUuid));
  EXPECT_EQ(values["lat"].getType(), __KVRValueType::Real);
  EXPECT_TRUE(values["isEnabled"] == __KVRValue(false));

  EXPECT_TRUE(codec.decode(KVR::makeBeaconPayload(9, 9, kCodecUuid)).empty());
  EXPECT_TRUE(codec.decode("").empty());
  EXPECT_EQ(codec.toString(), "[Json Beacon Codec - # of beacons = 2]");
  EXPECT_TRUE(codec.isValid());
}

TEST(JsonBeaconCodec, EncodingGivesZeroBytesAndAnError) {
  LogCapture capture(LogLevel::Error);
  __KVRJsonBeaconCodec codec;
  EXPECT_EQ(codec.encode({{"lat", __KVRValue(1.5)}}, 20), std::string(20, '\0'));
  EXPECT_TRUE(capture.contains(LogLevel::Error,
                               "Trying to encode using a Codec implementation that does not support encoding"));
}

TEST(MappedBeacon, GettersReadTheProperties) {
  __KVRMappedBeacon full = beacon(1.0, {{"major", __KVRValue(int64_t{0x1FFFF})},
                                        {"minor", __KVRValue(int64_t{7})},
                                        {"uuid", __KVRValue(kCodecUuid.toString())},
                                        {"isEnabled", __KVRValue(true)}});
  EXPECT_EQ(full.getMajor(), 0x1FFFF);
  EXPECT_EQ(full.getMinor(), 7);
  EXPECT_EQ(full.getUuid(), kCodecUuid);
  EXPECT_TRUE(full.isEnabled());

  __KVRMappedBeacon bare = beacon(1.0, {{"uuid", __KVRValue(std::string("not a uuid"))}});
  EXPECT_EQ(bare.getMajor(), -999999);
  EXPECT_EQ(bare.getMinor(), -999999);
  EXPECT_EQ(bare.getUuid(), __KVRUuid());
  EXPECT_FALSE(bare.isEnabled());
}

TEST(MappedBeacon, RoundTripsThroughTheSharedForm) {
  std::shared_ptr<__KVRFeature> original = std::make_shared<__KVRMappedBeacon>(
      beacon(47.25, {{"major", __KVRValue(int64_t{3})}, {"isEnabled", __KVRValue(true)}}));
  std::string bytes = KVR::serializeToString(original);
  // Shared-pointer head, then the beacon's own stamp (revision 5) before the feature's form.
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x04\x00\x00\x00", 4));
  uint32_t stamp = KVR::serializationStamp("__KVRMappedBeacon", 5);
  EXPECT_EQ(bytes.substr(8, 4), std::string(reinterpret_cast<const char*>(&stamp), 4));

  std::shared_ptr<__KVRMappedBeacon> read;
  ASSERT_TRUE(KVR::deserializeFromString(bytes, read));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(4, static_cast<const __KVRFeature*>(read.get()), original.get()));
  EXPECT_EQ(read->getMajor(), 3);
  EXPECT_EQ(read->location().getBuildingId(), 20);
}

}  // namespace
