#include "core/network_settings_relay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "configuration/configuration.h"

namespace {

constexpr int kDispatchPeriod = 3;
constexpr int kCountPackageSlots = 4;
constexpr int kFlushingPeriod = 5;
constexpr int kGoodStreakThreshold = 6;
constexpr int kBadStreakThreshold = 7;
constexpr int kStatusReportPeriod = 8;

int32_t integerItem(const __KVRConfigurationSection& section, int key, int32_t fallback) {
  long long value = section.get<long long, __KVRInteger>(key, fallback);
  return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

__KVRNetworkSettingsRelay::__KVRNetworkSettingsRelay(std::weak_ptr<__KVRNetworkCoordinator> networkCoordinator,
                                                     std::weak_ptr<__KVRConfigurationManager> configurationManager)
    : _networkCoordinator(std::move(networkCoordinator)), _configurationManager(std::move(configurationManager)) {}

void __KVRNetworkSettingsRelay::onConfigurationManagerChangedGlobalConfiguration() {
  std::shared_ptr<__KVRNetworkCoordinator> coordinator = _networkCoordinator.lock();
  std::shared_ptr<__KVRConfigurationManager> configurationManager = _configurationManager.lock();
  if (!coordinator || !configurationManager) return;
  std::shared_ptr<__KVRConfiguration> global = configurationManager->getGlobalConfiguration();
  if (!global || !global->_dataManager) return;
  coordinator->updateConfiguration(settingsFrom(*global->_dataManager));
}

__KVRNetworkCoordinatorSettings __KVRNetworkSettingsRelay::settingsFrom(const __KVRConfigurationSection& section) {
  __KVRNetworkCoordinatorSettings settings;
  settings._networkCoordinatorDispatchPeriod =
      section.get<double, __KVRFloat>(kDispatchPeriod, settings._networkCoordinatorDispatchPeriod);
  settings._networkCoordinatorCountPackageSlots =
      integerItem(section, kCountPackageSlots, settings._networkCoordinatorCountPackageSlots);
  settings._networkCoordinatorFlushingPeriod =
      section.get<double, __KVRFloat>(kFlushingPeriod, settings._networkCoordinatorFlushingPeriod);
  settings._networkCoordinatorGoodStreakThreshold =
      integerItem(section, kGoodStreakThreshold, settings._networkCoordinatorGoodStreakThreshold);
  settings._networkCoordinatorBadStreakThreshold =
      integerItem(section, kBadStreakThreshold, settings._networkCoordinatorBadStreakThreshold);
  settings._networkCoordinatorStatusReportPeriod =
      section.get<double, __KVRFloat>(kStatusReportPeriod, settings._networkCoordinatorStatusReportPeriod);
  return settings;
}
