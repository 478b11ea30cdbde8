/*
 * Checks the two functions that read the fusion recovery time and distance factor from a position
 * manager section and bring them into a usable range. A table gives the stored value, the value
 * expected back and whether a warning is due. For every row a fresh section takes the stored
 * value, the matching reader is called, and result and log are compared.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "configuration/position_manager_configuration.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using Item = __KVRPositionManagerConfiguration::Item;

// Not a number fails every ordered comparison, so a plain clamp against two bounds may let it
// through; it needs its own case.
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinite = std::numeric_limits<double>::infinity();

// Downloaded values outside what the recovery check can use: a factor of 0 or less would restart the
// filter at every disagreement, NaN would turn recovery off unnoticed, a time of 0 or less would judge
// on a single correction.
TEST(FusionRecoverySettingsTest, OutOfRangeValuesGiveTheNearerBoundAndNotANumberTheDefault) {
  struct Case {
    int key;
    double value;
    double expected;
    bool warns;
  };
  // The time is kept within 1 to 3600 with a default of 10, the factor within 0.5 to 100 with a
  // default of 1.
  const std::vector<Case> cases = {
      {Item::kFusionRecoveryTimeInSeconds, 10.0, 10.0, false},
      {Item::kFusionRecoveryTimeInSeconds, 30.0, 30.0, false},
      {Item::kFusionRecoveryTimeInSeconds, 0.0, 1.0, true},
      {Item::kFusionRecoveryTimeInSeconds, -5.0, 1.0, true},
      {Item::kFusionRecoveryTimeInSeconds, 1e12, 3600.0, true},
      {Item::kFusionRecoveryTimeInSeconds, kInfinite, 3600.0, true},
      {Item::kFusionRecoveryTimeInSeconds, kNotANumber, 10.0, true},
      {Item::kFusionRecoveryDistanceFactor, 1.0, 1.0, false},
      {Item::kFusionRecoveryDistanceFactor, 1.5, 1.5, false},
      {Item::kFusionRecoveryDistanceFactor, 0.0, 0.5, true},
      {Item::kFusionRecoveryDistanceFactor, -1.0, 0.5, true},
      {Item::kFusionRecoveryDistanceFactor, 1e9, 100.0, true},
      {Item::kFusionRecoveryDistanceFactor, kNotANumber, 1.0, true},
  };
  for (const Case& c : cases) {
    __KVRPositionManagerConfiguration section(true);
    LogCapture log;
    // Both items are read-only; the false lets the write through all the same, and the value is
    // stored unclamped.
    ASSERT_TRUE(section.set(section._floatValues, c.key, c.value, false));
    const double read = c.key == Item::kFusionRecoveryTimeInSeconds ? KVR::fusionRecoveryTimeInSeconds(section)
                                                                    : KVR::fusionRecoveryDistanceFactor(section);
    EXPECT_EQ(read, c.expected) << c.key << " " << c.value;
    // The searched text is the common start of both item names. Values within the range must stay
    // silent, so the check works in both directions.
    EXPECT_EQ(log.contains(LogLevel::Warning, "fusionRecovery"), c.warns) << c.key << " " << c.value;
  }
}

}  // namespace
