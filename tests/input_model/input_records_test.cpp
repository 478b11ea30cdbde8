#include <gtest/gtest.h>

#include <string>

#include "foundation/string_helper.h"
#include "input_model/beacon_data.h"
#include "input_model/raw_beacon_data.h"

namespace {

TEST(BeaconPayload, MinorMajorThenTheUuidReversed) {
  __KVRUuid uuid = __KVRUuid::fromString("00112233-4455-6677-8899-aabbccddeeff");
  std::string payload = KVR::makeBeaconPayload(0x0102, 0xA0B0, uuid);
  ASSERT_EQ(payload.size(), 20u);
  EXPECT_EQ(__KVRStringHelper::stringToHex(payload, ""), "b0a00201ffeeddccbbaa99887766554433221100");
}

TEST(RawBeaconData, TextFormNamesTheSourceAndKeepsAllSixteenBits) {
  // A Java short of -1 arrives as the same 16 bits.
  __KVRRawBeaconData sighting(__KVRTime::fromMicroseconds(1000), 7, static_cast<uint16_t>(-1), 2, __KVRUuid(0, 1), -70,
                              {{"battery", "80"}});
  std::string text = sighting.toString();
  EXPECT_EQ(text.rfind("{__KVRRawBeaconData: major=65535, minor=2, uuid=00000000-0000-0000-0000-000000000001, "
                       "rssi=-70, advertisementData={battery: 80, }, source=N/A, getTimestamp()=",
                       0),
            0u)
      << text;
  EXPECT_EQ(text.back(), '}');
  EXPECT_STREQ(__KVRRawBeaconData::sourceName(BeaconSourceAndroid), "Android");
}

TEST(BeaconData, UndecodedFormHasNoLocationAndNoValues) {
  __KVRRawBeaconData sighting(__KVRTime::fromMicroseconds(5), BeaconSourceAndroid, 1, 2, __KVRUuid(3, 4), -60, {});
  __KVRBeaconData undecoded(sighting);
  EXPECT_EQ(undecoded._location.getGeoPoint().getLat(), -999999.0);
  EXPECT_EQ(undecoded._location.getSiteId(), -999999);
  EXPECT_EQ(undecoded._location.getLevelIndex(), -999999);
  EXPECT_FALSE(undecoded._enabled);
  EXPECT_TRUE(undecoded._decodedValues.empty());
  EXPECT_EQ(undecoded._major, 1);
  EXPECT_EQ(undecoded.getTimestamp(), sighting.getTimestamp());
}

}  // namespace
