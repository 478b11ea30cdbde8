/*
 * Answers configuration requests with prepared objects, whatever building is asked for and
 * whatever runtime configuration was stored. As each call builds its own object, one caller's
 * changes do not reach another; only _configuration is shared, under its mutex.
 */
#include "simulated/simulated_configuration_manager.h"

#include <utility>

#include "configuration/position_manager_configuration.h"

TestConfigurationManager::TestConfigurationManager() : __KVRConfigurationManager(nullptr, nullptr, "") {}

std::shared_ptr<__KVRConfiguration> TestConfigurationManager::getGlobalConfiguration() const {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_userInterface->setBoolean("shouldShowSimulationJoystick", true, true);
  return configuration;
}

std::shared_ptr<__KVRConfiguration> TestConfigurationManager::getConfiguration(int) const {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_positionManager->setInteger(__KVRPositionManagerConfiguration::kBeaconPowerLevel, 4, true);
  return configuration;
}

void TestConfigurationManager::updateRuntimeConfiguration(std::shared_ptr<__KVRConfiguration> configuration) {
  std::lock_guard<std::mutex> lock(_configurationMutex);
  _configuration = std::move(configuration);
}

std::shared_ptr<__KVRConfiguration> TestConfigurationManager::configuration() const {
  std::lock_guard<std::mutex> lock(_configurationMutex);
  // The shared_ptr is copied under the lock, so the caller's configuration stays alive when a
  // later update replaces the member.
  return _configuration;
}
