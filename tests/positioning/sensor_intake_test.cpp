/*
 * Checks how raw phone readings become the values positioning works with: wrapped angles, sampling
 * rate classes, a satellite fix as a location or raw position, and a heading. Most tests call free
 * functions on hand-made input, with a fake clock where the current time enters the result. The
 * heading test instead passes one estimator through several calls. A last test reads back the
 * configuration that turns fusion off.
 */
#include "positioning/sensor_intake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "configuration/position_manager_configuration.h"
#include "fake_clock.h"
#include "fusion/mahony_attitude_estimator.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Stands for a missing accuracy, compass heading, offset or previous heading.
constexpr double kNoReading = -999999;

TEST(SensorIntakeTest, WrapIntoHalfOpenCircle) {
  // The range is (-pi, pi], so -pi comes back as pi. Angles past a turn are brought in by 2 pi: -5
  // pi / 2 + 2 pi = -pi / 2.
  const struct {
    double angle, wrapped;
  } cases[] = {{0, 0}, {kPi, kPi}, {-kPi, kPi}, {3 * kPi / 2, -kPi / 2}, {-5 * kPi / 2, -kPi / 2}};
  for (const auto& c : cases) EXPECT_NEAR(KVR::wrapAngle(c.angle), c.wrapped, 1e-12) << c.angle;
}

TEST(SensorIntakeTest, SamplingRateAgainstThePeriod) {
  const auto last = __KVRTime::fromMicroseconds(1700000000000000);
  // Against the 20 ms period, 14 ms (0.7 of it) and 30 ms (1.5) still count as expected; one
  // millisecond beyond either changes the class.
  const struct {
    int milliseconds;
    KVR::SensorRate rate;
  } cases[] = {{13, KVR::SensorRate::Faster},
               {14, KVR::SensorRate::Expected},
               {30, KVR::SensorRate::Expected},
               {31, KVR::SensorRate::Slower}};
  for (const auto& c : cases) {
    EXPECT_EQ(KVR::checkSensorRate(last + std::chrono::milliseconds(c.milliseconds), last, 0.02), c.rate)
        << c.milliseconds;
  }
}

TEST(SensorIntakeTest, OutdoorLocationAndGpsRawPositionOfAFix) {
  KVR::test::FakeClock clock;
  // The fix is a second old, which tells the two results apart: the outdoor location is stamped
  // with the current time, the raw position keeps the fix's own.
  const __KVRGpsLocation fix(clock.now() - std::chrono::seconds(1), 47.0, 8.001, 12);
  const __KVRCalculatedLocation outdoor = KVR::makeOutdoorLocation(fix, 0.5);
  EXPECT_EQ(outdoor.getType(), __KVRLocationType::Outdoor);
  EXPECT_EQ(outdoor.getState(), __KVRLocationState::Active);
  EXPECT_EQ(outdoor.getAccuracy(), 12);
  EXPECT_EQ(outdoor.getHeading(), 0.5);
  // A quarter turn, pi / 2, which falls in the low accuracy class.
  EXPECT_EQ(outdoor.getHeadingAccuracy(), 1.5707963267948966);
  EXPECT_EQ(outdoor.getHeadingAccuracyClass(), __KVRHeadingAccuracyClass::Low);
  EXPECT_EQ(outdoor.getBuildingId(), KVR::kUnsetInteger);
  EXPECT_EQ(outdoor.getTimestamp(), clock.now());

  // Good coordinates alone are not enough: without an accuracy the fix is invalid, and the
  // location made from it is Lost instead of Active.
  const __KVRGpsLocation unknownAccuracy(clock.now(), 47.0, 8.0, kNoReading);
  EXPECT_FALSE(KVR::isGpsFixValid(unknownAccuracy));
  EXPECT_EQ(KVR::makeOutdoorLocation(unknownAccuracy, 0).getState(), __KVRLocationState::Lost);
  EXPECT_FALSE(KVR::isGpsFixValid(__KVRGpsLocation(clock.now(), 90.5, 8.0, 5)));

  const __KVRGeoPoint centre(47.0, 8.0);
  const __KVRRawPosition raw = KVR::makeGpsRawPosition(fix, centre, 2);
  EXPECT_EQ(raw._type, KVR::kGpsRawPosition);
  EXPECT_NEAR(raw._x, 76.0, 0.5);  // 0.001 degrees of longitude at 47 degrees north
  EXPECT_NEAR(raw._y, 0, 0.01);
  EXPECT_EQ(raw._levelIndex, 2);
  EXPECT_EQ(raw._accuracy, 12);
  EXPECT_EQ(raw._timestamp, fix.getTimestamp());
  EXPECT_TRUE(KVR::isGpsFixNearSite(fix, centre, 20000));
  // 0.2 degrees of latitude is about 22 km, just past the 20 km limit.
  EXPECT_FALSE(KVR::isGpsFixNearSite(__KVRGpsLocation(clock.now(), 47.2, 8.0, 5), centre, 20000));
}

class HeadingTest : public ::testing::Test {
 protected:
  // Flat, screen up; the field's horizontal part along the device's top edge when north is 0.
  __KVRInertialData sample(int source, double gravity, double north = 0) const {
    // Gravity lies on the device's z axis. The field is 20 horizontally, turned by north, and 40
    // downwards; the last two readings stay null.
    return __KVRInertialData(
        source, __KVRTime::fromMicroseconds(1), std::make_shared<__KVRVector3D>(__KVRVector3D{0, 0, gravity}),
        std::make_shared<__KVRVector3D>(__KVRVector3D{-20 * std::sin(north), 20 * std::cos(north), -40}), nullptr,
        nullptr);
  }
  __KVRMahonyAttitudeEstimator estimator;
};

TEST_F(HeadingTest, HeadingFromCompassOrAbsoluteAttitude) {
  // Source 0 with a compass heading takes it, offset by 90 degrees.
  EXPECT_NEAR(KVR::headingAfterSample(sample(0, 9.81), 0.3, 1.0, 90, estimator), 0.3 + kPi / 2, 1e-12);
  // Otherwise the absolute attitude: top edge north.
  EXPECT_NEAR(KVR::headingAfterSample(sample(1, 9.81), 0.3, 1.0, kNoReading, estimator), 0, 1e-6);
  // Free fall gives no new heading, and the offset is not applied to the kept one.
  EXPECT_EQ(KVR::headingAfterSample(sample(1, 0.5), 0.3, 1.0, 90, estimator), 1.0);
  // No magnetic field reading either.
  __KVRInertialData noField = sample(1, 9.81);
  noField._magneticField.reset();
  // With no previous heading to keep, the missing mark itself is returned.
  EXPECT_EQ(KVR::headingAfterSample(noField, kNoReading, kNoReading, kNoReading, estimator), kNoReading);
  EXPECT_FALSE(KVR::hasCriticalSensors(noField));
}

TEST(SensorIntakeTest, RuntimeConfigurationSwitchesFusionOff) {
  const auto configuration = KVR::makeFusionDisabledConfiguration();
  // The fallback is true, so false can only come from a value the configuration really holds.
  const bool enabled = configuration->_positionManager->get<bool, __KVRBoolean>(
      __KVRPositionManagerConfiguration::kIsFusionEnabled, true);
  EXPECT_FALSE(enabled);
}

}  // namespace
