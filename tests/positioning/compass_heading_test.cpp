#include "positioning/compass_heading.h"

#include <gtest/gtest.h>

namespace {

// One reflection both ways: north is the mathematical quarter turn, east is zero, and an unset heading
// (the AR session's and the raw engine's "no heading") is never turned into an angle.
TEST(CompassHeading, ConvertsBothWaysAndKeepsAnUnsetHeading) {
  constexpr double kPi = KVR::kPi;
  struct Case {
    double heading;
    double angle;
  };
  const Case cases[] = {
      {0.0, kPi / 2}, {kPi / 2, 0.0}, {kPi, -kPi / 2}, {-kPi / 2, kPi}, {3 * kPi, -kPi / 2}, {-kPi, -kPi / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(KVR::convertHeading(c.heading), c.angle, 1e-12) << c.heading;
  EXPECT_EQ(KVR::convertHeading(KVR::kUnsetCoordinate), KVR::kUnsetCoordinate);
  for (double heading = -kPi + 0.01; heading <= kPi; heading += 0.05) {
    const double angle = KVR::convertHeading(heading);
    EXPECT_GT(angle, -kPi);
    EXPECT_LE(angle, kPi);
    EXPECT_NEAR(KVR::convertHeading(angle), heading, 1e-12) << heading;
  }
}

}  // namespace
