/*
 * Checks plain and calculated locations: when they count as valid, how they print, and what they
 * write to JSON and to the binary form. Binary values go out through a shared pointer, which adds
 * the class identifier, and come back through a base class pointer, so the factory has to restore
 * the right class. Other reads call serialization directly on a target to see how empty, shortened
 * or foreign data fails. The calculated location takes its default timestamp from the clock, so
 * those tests install a fake one first.
 */
#include "geometry/location.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "fake_clock.h"
#include "geometry/calculated_location.h"
#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

TEST(Location, ValidityAndText) {
  const __KVRLocation unset;
  EXPECT_FALSE(unset.isGeoValid());
  EXPECT_FALSE(unset.isValid());
  EXPECT_EQ(
      unset.toString(),
      R"({__KVRLocation: geoPoint={"coordinates":[-999999.0,-999999.0],"type":"Point"}, levelIndex=-999999, )"
      "siteId=-999999, buildingId=-999999}");
  // The limits themselves are valid: latitude 90 and longitude -180 pass, and 1e-7 of a degree
  // beyond 90 fails.
  EXPECT_TRUE(__KVRLocation(90, -180).isGeoValid());
  EXPECT_FALSE(__KVRLocation(90 + 1e-7, 0).isGeoValid());
  // The position is good but the level is unset, so the location is valid geographically and not
  // as a whole. Level 0 in the check below is a real level.
  const __KVRLocation noLevel(__KVRGeoPoint(47, 8), -999999, 3, 7);
  EXPECT_TRUE(noLevel.isGeoValid());
  EXPECT_FALSE(noLevel.isValid());
  EXPECT_TRUE(__KVRLocation(__KVRGeoPoint(47, 8), 0, 3, 7).isValid());
}

TEST(Location, BinaryForm) {
  const __KVRLocation written(__KVRGeoPoint(47.5, 8.5), 1, 3, 7);
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, std::make_shared<__KVRLocation>(written)));
  // Read through the base class, so the identifier 46 in the stream decides which class is built.
  std::shared_ptr<__KVRLocationAware> read;
  ASSERT_TRUE(KVR::deserialize(stream, read));
  ASSERT_EQ(read->getSerializedType(), 46);
  EXPECT_TRUE(__KVRLocation::isEqual(read->getLocation(), written));

  LogCapture log;
  // A stream with nothing in it fails without a log line, whereas one that ends in the middle of a
  // value logs the field it failed on.
  std::stringstream empty;
  __KVRLocation target;
  EXPECT_FALSE(target.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_TRUE(log.lines().empty());
  std::stringstream whole;
  __KVRLocation(written).serialization(__KVRSerializationOperation::Serialize, whole);
  // The building identifier is written last, so cutting two bytes leaves the fields before it
  // readable and breaks that one.
  std::stringstream cut(whole.str().substr(0, whole.str().size() - 2));
  EXPECT_FALSE(target.serialization(__KVRSerializationOperation::Deserialize, cut));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _buildingId"));
}

TEST(Location, JsonForUploads) {
  // An invalid position, here latitude 91, writes nothing: the target keeps what it had and isn't
  // reset to null or to an empty object.
  nlohmann::json untouched = {{"keep", 1}};
  to_json(untouched, __KVRLocation(91, 0));
  EXPECT_EQ(untouched, (nlohmann::json{{"keep", 1}}));

  nlohmann::json noLevel;
  to_json(noLevel, __KVRLocation(__KVRGeoPoint(47.5, 8.5), -999999, 3, 7));
  EXPECT_EQ(noLevel, nlohmann::json::parse(R"({"geometry": {"type": "Point", "coordinates": [8.5, 47.5]}})"));

  // Level -1 is a real level, not an unset one, so the properties are written. With the level at
  // -999999 above, they are left out altogether.
  nlohmann::json full = __KVRLocation(__KVRGeoPoint(47.5, 8.5), -1, 3, 7);
  EXPECT_EQ(full["properties"], nlohmann::json::parse(R"({"sid": 3, "bid": 7, "lvl": -1})"));
  EXPECT_FALSE(full.contains("type"));
}

TEST(CalculatedLocation, DefaultsAndText) {
  // Has to be installed before the location is built, since the default constructor reads the
  // current time from it.
  KVR::test::FakeClock clock(__KVRTime::fromMicroseconds(1700000000000000));
  const __KVRCalculatedLocation fix;
  EXPECT_EQ(fix._type, __KVRLocationType::Unknown);
  EXPECT_EQ(fix._state, __KVRLocationState::Unknown);
  EXPECT_EQ(fix._accuracy, -999999);
  EXPECT_EQ(fix._heading, -999999);
  EXPECT_EQ(fix._headingAccuracyClass, __KVRHeadingAccuracyClass::Low);
  EXPECT_EQ(fix._timestamp, __KVRTime::fromMicroseconds(1700000000000000));

  // The type 7 and the accuracy class 2 have no name and print as N/A, while the known state still
  // prints its own.
  __KVRCalculatedLocation odd(__KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, 3, 7),
                              static_cast<__KVRLocationType>(7), __KVRLocationState::Active, 2.5, 1.25, 0.5,
                              static_cast<__KVRHeadingAccuracyClass>(2));
  const std::string text = odd.toString();
  const std::string expectedTail =
      "type=N/A, state=Active, heading=1.25, accuracy=2.5, headingAccuracy=0.5, headingAccuracyClass=N/A,  / "
      "{__KVRLocation: geoPoint={\"coordinates\":[8.5,47.5],\"type\":\"Point\"}, levelIndex=1, siteId=3, "
      "buildingId=7}}";
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  // The time is formatted by the same function, which keeps the test independent of the time zone.
  EXPECT_EQ(
      text.rfind("{__KVRCalculatedLocation: timestamp=" + __KVRTime::toString(odd._timestamp) + ", ", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
}

TEST(CalculatedLocation, BinaryFormAndEquality) {
  KVR::test::FakeClock clock(__KVRTime::fromMicroseconds(1700000000000000));
  const __KVRCalculatedLocation written(__KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, 3, 7),
                                        __KVRLocationType::Indoor, __KVRLocationState::Faded, 4.5, 1.5, 0.25,
                                        __KVRHeadingAccuracyClass::High);
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, std::make_shared<__KVRCalculatedLocation>(written)));
  const std::string bytes = stream.str();
  std::shared_ptr<__KVRLocation> read;
  ASSERT_TRUE(KVR::deserialize(stream, read));
  ASSERT_EQ(read->getSerializedType(), 53);
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocation>(53, read.get(), &written));

  __KVRCalculatedLocation later = written;
  // One tick of the clock is enough to make two locations unequal, so the timestamp takes part in
  // the comparison.
  later._timestamp += __KVRTime::Duration(1);
  EXPECT_FALSE(__KVRCalculatedLocation::isEqual(written, later));

  // The bytes of a calculated location are not a plain location.
  LogCapture log;
  std::stringstream asPlain(bytes.substr(8));  // past the pointer form's stamp and identifier
  __KVRLocation plain;
  EXPECT_FALSE(plain.serialization(__KVRSerializationOperation::Deserialize, asPlain));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));
  std::stringstream empty;
  __KVRCalculatedLocation target;
  // Drops the version warning from the read above, so that the check below sees only what the
  // empty stream logs.
  log.clear();
  EXPECT_FALSE(target.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
