// The coordinator's periods as the relay reads them from a "DataManager" section, as a downloaded
// configuration gives them: a value outside the range that keeps traffic flowing gives the nearer
// bound, one that is not a number the default. (The warning is the bounded items' own, given once
// per value in the process, and tested with them.)
#include "core/network_settings_relay.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/data_manager_configuration.h"

namespace {

using RelayItem = __KVRDataManagerConfiguration::Item;

TEST(NetworkSettingsRelay, BothPeriodsStayWithinTheRangeThatKeepsTrafficFlowing) {
  struct Case {
    double value;
    double dispatchPeriod;
    double flushingPeriod;
  };
  const std::vector<Case> cases = {
      {0.25, 0.25, 0.25},
      {5.0, 5.0, 5.0},
      {0.05, 0.05, 0.05},
      {2147483647.0, 5.0, 3600.0},
      {1e-6, 0.05, 0.05},
      {0.0, 0.05, 0.05},
      {-1.0, 0.05, 0.05},
      {1e308, 5.0, 3600.0},
      {std::numeric_limits<double>::infinity(), 5.0, 3600.0},
      {std::numeric_limits<double>::quiet_NaN(), 0.1, 5.0},
  };
  for (const Case& c : cases) {
    __KVRConfiguration configuration(true);
    __KVRConfigurationSection& section = *configuration._dataManager;
    ASSERT_TRUE(section.set(section._floatValues, RelayItem::kNetworkCoordinatorDispatchPeriod, c.value, false));
    ASSERT_TRUE(section.set(section._floatValues, RelayItem::kNetworkCoordinatorFlushingPeriod, c.value, false));
    const __KVRNetworkCoordinatorSettings settings = __KVRNetworkSettingsRelay::settingsFrom(section);
    EXPECT_EQ(settings._networkCoordinatorDispatchPeriod, c.dispatchPeriod) << c.value;
    EXPECT_EQ(settings._networkCoordinatorFlushingPeriod, c.flushingPeriod) << c.value;
  }
}

}  // namespace
