// The local plane against GeographicLib's LocalCartesian (CartConvert -l lat0 lon0 0, version 2.1.2),
// whose values are committed here: east and north are its x and y, the up component dropped.
#include "geometry/conversion_helper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

struct ForwardCase {
  double refLat, refLon, lat, lon;
  double east, north;  // metres
};

const ForwardCase kForward[] = {
    {47.3769, 8.5417, 47.3769, 8.5417, 0, 0},
    {47.3769, 8.5417, 47.3770, 8.5418, 7.551936371, 11.117823960},
    {47.3769, 8.5417, 47.3859, 8.5549, 996.687840431, 1000.688976456},
    {47.3769, 8.5417, 47.4129, 8.5947, 3999.808212521, 4003.788455061},
    {47.3769, 8.5417, 47.8269, 9.2017, 49416.176313199, 50241.073761611},
    {0, 0, 0.001, 0, 0, 110.574275816},
    {0, 0, -0.02, 0.03, 3339.584369107, -2211.485472423},
    {-33.86, 151.21, -33.87, 151.19, -1850.505614816, -1109.379443916},
    {64.15, -21.94, 64.10, -21.80, 6825.944185590, -5566.458060961},
    {89.5, 0, 89.49, 90, 56963.162151932, 55844.054256521},
    {0, 179.99, 0.01, -179.99, 2226.389736967, 1105.742752715},  // across the antimeridian
};

TEST(ConversionHelper, IntoThePlaneAgreesWithGeographicLib) {
  for (const ForwardCase& c : kForward) {
    SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon << " about " << c.refLat << ", " << c.refLon);
    const __KVRPoint point = __KVRConversionHelper::toInternalCoordinates(__KVRGeoPoint(c.lat, c.lon),
                                                                          __KVRGeoPoint(c.refLat, c.refLon));
    EXPECT_NEAR(point.x, c.east, 1e-6);
    EXPECT_NEAR(point.y, c.north, 1e-6);
  }
}

struct ReverseCase {
  double refLat, refLon, east, north;
  double lat, lon;  // degrees of the plane point itself (its height above the ellipsoid dropped)
};

const ReverseCase kReverse[] = {
    {47.3769, 8.5417, 10, -20, 47.37672010852313, 8.54183241566919},
    {47.3769, 8.5417, 1500, 2500, 47.39938465709781, 8.56157086504138},
    {47.3769, 8.5417, -3000, -2800, 47.35170827328626, 8.50199407675227},
    {47.3769, 8.5417, 40000, -30000, 47.10584635680869, 9.06866115460389},
    {0, 0, 111.3, -55.6, -0.00050282942915, 0.00099982491112},
    {-33.86, 151.21, -2500, 800, -33.85278462148162, 151.18298578111438},
    {89.5, 0, -300, 1200, 89.51073627650359, -0.31454201481064},
    {0, 179.99, 2000, 1000, 0.00904369424703, -179.99203369490647},
};

TEST(ConversionHelper, OutOfThePlaneAgreesWithGeographicLib) {
  for (const ReverseCase& c : kReverse) {
    SCOPED_TRACE(testing::Message() << c.east << ", " << c.north << " about " << c.refLat << ", "
                                    << c.refLon);
    const __KVRGeoPoint point = __KVRConversionHelper::toExternalCoordinates(
        __KVRPoint{c.east, c.north}, __KVRGeoPoint(c.refLat, c.refLon));
    EXPECT_NEAR(point._lat, c.lat, 1e-11);  // about a micrometre
    EXPECT_NEAR(point._lon, c.lon, 1e-11);
  }
}

TEST(ConversionHelper, RoundTripWithinFourKilometresIsBetterThanAMillimetre) {
  const __KVRGeoPoint reference(47.3769, 8.5417);
  for (double east = -4000; east <= 4000; east += 500) {
    for (double north = -4000; north <= 4000; north += 500) {
      if (std::hypot(east, north) > 4000) continue;
      const __KVRGeoPoint out =
          __KVRConversionHelper::toExternalCoordinates(__KVRPoint{east, north}, reference);
      const __KVRPoint back = __KVRConversionHelper::toInternalCoordinates(out, reference);
      EXPECT_LT(std::hypot(back.x - east, back.y - north), 1e-3) << east << " " << north;
    }
  }
}

TEST(ConversionHelper, InvalidReferenceOrPointGivesTheInvalidPoint) {
  LogCapture log;
  const __KVRGeoPoint valid(10, 20);
  EXPECT_EQ(__KVRConversionHelper::toInternalCoordinates(valid, __KVRGeoPoint(91, 0)), __KVRPoint::invalid());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "Conversion reference is invalid, will return invalid coordinates"));
  EXPECT_EQ(__KVRConversionHelper::toInternalCoordinates(__KVRGeoPoint(), valid), __KVRPoint::invalid());
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Verbose, "Input geo-point is invalid, will return invalid coordinates"));

  log.clear();
  const __KVRGeoPoint unset =
      __KVRConversionHelper::toExternalCoordinates(__KVRPoint{1, 2}, __KVRGeoPoint(0, 181));
  EXPECT_EQ(unset._lat, -999999.0);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "Conversion reference is invalid, will return invalid coordinates"));
  const __KVRGeoPoint fromInvalid =
      __KVRConversionHelper::toExternalCoordinates(__KVRPoint{5, -999999}, valid);
  EXPECT_EQ(fromInvalid._lon, -999999.0);
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Verbose, "Input point is invalid, will return invalid coordinates"));
}

}  // namespace
