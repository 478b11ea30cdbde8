// TestConfigurationManager: a simulated configuration manager that the Java layer can ask for. It has
// no storage, no site directory and no base file; its configurations are made fresh on every call with
// one item set, and the runtime configuration it is given is only kept, to be read back. Nothing in the
// library uses it. Made by its native with std::make_shared and owned by the Java handle; any thread.
#pragma once

#include <memory>
#include <mutex>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"

class TestConfigurationManager : public __KVRConfigurationManager {
 public:
  TestConfigurationManager();

  // A new mutable configuration whose user-interface section is asked to set the boolean
  // "shouldShowSimulationJoystick", which it does not define (so the lookup warns and nothing is set).
  std::shared_ptr<__KVRConfiguration> getGlobalConfiguration() const override;
  // A new mutable configuration with beaconPowerLevel (position manager, key 91) set to 4.
  std::shared_ptr<__KVRConfiguration> getConfiguration(int buildingId) const override;
  // Kept as given; nothing is layered, stored or announced.
  void updateRuntimeConfiguration(std::shared_ptr<__KVRConfiguration> configuration) override;

  // The configuration last given to updateRuntimeConfiguration; null before.
  std::shared_ptr<__KVRConfiguration> configuration() const;

 private:
  mutable std::mutex _configurationMutex;
  std::shared_ptr<__KVRConfiguration> _configuration;
};
