// Carries the network coordinator's tunables (items 3 to 8 of the "DataManager" section of the global
// configuration) from the configuration manager to the coordinator: once when the core object wires
// them together, and again whenever the global configuration changes. The networking folder knows no
// configuration, so the core object makes this link.
//
// Owned by the core object; the configuration manager holds it weakly as a listener without a queue,
// so its callback runs on the global queue. Holds both components weakly.
#pragma once

#include <memory>

#include "configuration/configuration_manager.h"
#include "configuration/configuration_manager_listener.h"
#include "network/network_coordinator.h"
#include "network/network_coordinator_settings.h"

class __KVRNetworkSettingsRelay : public __KVRConfigurationManagerListener {
 public:
  __KVRNetworkSettingsRelay(std::weak_ptr<__KVRNetworkCoordinator> networkCoordinator,
                            std::weak_ptr<__KVRConfigurationManager> configurationManager);

  // Hands the coordinator the settings of the current global configuration.
  void onConfigurationManagerChangedGlobalConfiguration() override;

  // The settings a "DataManager" section gives; an item that cannot be read keeps its default. The
  // dispatch and flushing periods are held within ranges that keep traffic flowing (bounded_item.h).
  static __KVRNetworkCoordinatorSettings settingsFrom(const __KVRConfigurationSection& dataManagerSection);

 private:
  std::weak_ptr<__KVRNetworkCoordinator> _networkCoordinator;
  std::weak_ptr<__KVRConfigurationManager> _configurationManager;
};
