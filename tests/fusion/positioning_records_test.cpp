/*
 * Checks the plain records that positioning passes around: which values count as unset, how a raw
 * position turns into a calculated location, and how beacon sightings are keyed. The value -999999
 * marks an unset number throughout. The conversion tests go through the geographic reference in
 * both directions, and the beacon test uses the identity as a map key, the way a table of latest
 * sightings would.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "fake_clock.h"
#include "fusion/fusion_position.h"
#include "fusion/internal_beacon_data.h"
#include "geometry/conversion_helper.h"
#include "geometry/raw_position.h"

namespace {

using KVR::test::FakeClock;

// Negative levels such as -2 are real levels, and -999998.5 is a usable coordinate, so neither the
// sign nor a rough closeness to the unset value may decide validity.
TEST(RawPosition, AnyUnsetCoordinateOrLevelMakesItInvalid) {
  const struct {
    double x, y;
    int level;
    bool valid;
  } cases[] = {
      {3, 4, 0, true},        {0, 0, -2, true},       {3, 4, -999999, false},
      {-999999, 4, 0, false}, {3, -999999, 0, false}, {-999998.5, 4, 0, true},
  };
  for (const auto& c : cases) {
    __KVRRawPosition position;
    position._x = c.x;
    position._y = c.y;
    position._levelIndex = c.level;
    EXPECT_EQ(position.isValid(), c.valid) << c.x << ", " << c.y << ", " << c.level;
  }
  EXPECT_FALSE(__KVRRawPosition().isValid());
}

TEST(FusionPosition, DefaultIsUnsetThroughout) {
  const __KVRFusionPosition position;
  for (double value : {position._x, position._y, position._accuracy, position._heading, position._headingAccuracy}) {
    EXPECT_EQ(value, -999999.0);
  }
  EXPECT_EQ(position._levelIndex, -999999);
  // The flag is separate from the heading value, so both have to start out as unset.
  EXPECT_FALSE(position._isHeadingValid);
  EXPECT_EQ(position._timestamp.time_since_epoch().count(), 0);
}

TEST(ConversionHelper, RawPositionBecomesACalculatedLocationAboutTheReference) {
  // Has to exist before the conversion, which stamps the location with the current time. The raw
  // position's own 5 µs is not carried over, as the timestamp check below shows.
  FakeClock clock;
  __KVRRawPosition raw;
  raw._x = 30.0;
  raw._y = -40.0;
  raw._levelIndex = 2;
  raw._accuracy = 4.5;
  raw._timestamp = __KVRTime::fromMicroseconds(5);
  const __KVRGeoPoint reference(46.5191, 6.5668);
  const __KVRCalculatedLocation location = __KVRConversionHelper::toCalculatedLocation(
      raw, __KVRLocationType::Indoor, __KVRLocationState::Active, 7, 101, reference);
  // Same function and same input, so exact equality is fair here. It cannot reveal a wrong
  // projection, which is why the point is also converted back and compared with the metres put in.
  const __KVRGeoPoint expected = __KVRConversionHelper::toExternalCoordinates(__KVRPoint{30.0, -40.0}, reference);
  EXPECT_EQ(location._geoPoint._lat, expected._lat);
  EXPECT_EQ(location._geoPoint._lon, expected._lon);
  const __KVRPoint back = __KVRConversionHelper::toInternalCoordinates(location._geoPoint, reference);
  EXPECT_NEAR(back.x, 30.0, 1e-6);
  EXPECT_NEAR(back.y, -40.0, 1e-6);
  EXPECT_EQ(location._levelIndex, 2);
  EXPECT_EQ(location._siteId, 7);
  EXPECT_EQ(location._buildingId, 101);
  EXPECT_EQ(location._type, __KVRLocationType::Indoor);
  EXPECT_EQ(location._state, __KVRLocationState::Active);
  EXPECT_EQ(location._accuracy, 4.5);
  // A raw position brings no heading, so both heading fields stay unset and the accuracy class is
  // the lowest.
  EXPECT_EQ(location._heading, -999999.0);
  EXPECT_EQ(location._headingAccuracy, -999999.0);
  EXPECT_EQ(location._headingAccuracyClass, __KVRHeadingAccuracyClass::Low);
  EXPECT_EQ(location._timestamp, clock.now());
  EXPECT_EQ(location.getSite(), nullptr);
}

TEST(ConversionHelper, InvalidReferenceGivesAnUnsetPoint) {
  __KVRRawPosition raw;
  raw._x = 1;
  raw._y = 1;
  raw._levelIndex = 0;
  const __KVRCalculatedLocation location = __KVRConversionHelper::toCalculatedLocation(
      raw, __KVRLocationType::Indoor, __KVRLocationState::Active, 7, 101, __KVRGeoPoint());
  // Without a usable reference the coordinates are lost, but the conversion still returns a
  // location and keeps the level.
  EXPECT_FALSE(location.isGeoValid());
  EXPECT_EQ(location._levelIndex, 0);
}

TEST(InternalBeaconData, KeepsTheSightingAndOneEntryPerBeaconIdentity) {
  const __KVRUuid uuid = __KVRUuid::fromString("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
  const __KVRRawBeaconData earlier(__KVRTime::fromMicroseconds(1000), 2, 7, 40001, uuid, -71, {{"k", "v"}});
  const __KVRRawBeaconData later(__KVRTime::fromMicroseconds(2000), 2, 7, 40001, uuid, -65, {});
  const __KVRInternalBeaconData first(earlier, 1.5, 2.5, 1, 7, 101, 3.2);
  EXPECT_EQ(first._rssi, -71);
  EXPECT_EQ(first._advertisementData.at("k"), "v");
  EXPECT_EQ(first._weight, 1.0);
  EXPECT_EQ(first._buildingId, 101);

  std::unordered_map<__KVRBeaconIdentity, __KVRInternalBeaconData> latest;
  for (const __KVRRawBeaconData* sighting : {&earlier, &later}) {
    // Assigning through the index operator overwrites an equal key, so the last sighting written
    // wins, whatever its timestamp. The loop therefore runs from earlier to later.
    latest[__KVRBeaconIdentity::of(*sighting)] = __KVRInternalBeaconData(*sighting, 1.5, 2.5, 1, 7, 101, 3.0);
  }
  const __KVRRawBeaconData otherMinor(__KVRTime::fromMicroseconds(2000), 2, 7, 40002, uuid, -65, {});
  latest[__KVRBeaconIdentity::of(otherMinor)] = __KVRInternalBeaconData(otherMinor, 0, 0, 1, 7, 101, 3.0);
  // Three sightings give two entries: time, signal strength and advertisement data are not part of
  // the identity, while the differing 40002 is.
  ASSERT_EQ(latest.size(), 2u);
  // Looked up with the earlier sighting, yet it finds the later one's time, since both have the
  // same identity.
  EXPECT_EQ(latest.at(__KVRBeaconIdentity::of(earlier))._timestamp, __KVRTime::fromMicroseconds(2000));
}

}  // namespace
