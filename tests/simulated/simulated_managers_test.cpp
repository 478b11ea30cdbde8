/*
 * Checks how the simulated app state manager maps native state numbers, and that the simulated
 * configuration manager builds configurations on request but keeps just the one handed to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "configuration/configuration.h"
#include "log_capture.h"
#include "simulated/simulated_app_state_manager.h"
#include "simulated/simulated_configuration_manager.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

TEST(TestAppStateManager, MapsNativeStatesThroughItsOwnTable) {
  auto manager = std::make_shared<TestAppStateManager>();
  // The index is the native state: 3 maps to 3, while 7 and 8 both map to 2 and 9 falls back to 0.
  const int expected[] = {0, 1, 2, 3, 0, 0, 0, 2, 2, 0};  // native states 0 to 9
  for (int native = 0; native <= 9; ++native) {
    manager->onAppStateChanged(native);
    EXPECT_EQ(manager->getAppState(), expected[native]) << native;
  }
  manager->onBatteryLevelChanged(1.5);
  EXPECT_EQ(manager->getBatteryLevel(), 1.5f);
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::HighPerformance) << "the base's, untouched";
}

TEST(TestConfigurationManager, GivesFreshConfigurationsAndKeepsTheRuntimeOne) {
  auto manager = std::make_shared<TestConfigurationManager>();
  LogCapture log;
  EXPECT_NE(manager->getGlobalConfiguration(), manager->getGlobalConfiguration());
  // One warning comes from each of the two calls above.
  EXPECT_EQ(log.count(LogLevel::Warning, "Config item shouldShowSimulationJoystick does not exist"), 2u);

  std::shared_ptr<__KVRConfiguration> first = manager->getConfiguration(3);
  std::shared_ptr<__KVRConfiguration> second = manager->getConfiguration(-999999);
  EXPECT_NE(first, second);
  EXPECT_EQ((first->_positionManager->get<long long, __KVRInteger>(91, -999999)), 4);

  // The configurations handed out above were not stored, so this stays null until a runtime one
  // arrives.
  EXPECT_EQ(manager->configuration(), nullptr);
  auto runtime = std::make_shared<__KVRConfiguration>(true);
  manager->updateRuntimeConfiguration(runtime);
  EXPECT_EQ(manager->configuration(), runtime);
}

}  // namespace
