/*
 * Translates the "DataManager" section of the global configuration into a settings object and
 * hands it to the network coordinator. The change callback fetches the current configuration
 * itself, converts it through settingsFrom and passes the result on in one call. The conversion
 * touches no member state, so it can be used without a relay object.
 */
#include "core/network_settings_relay.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "configuration/bounded_item.h"
#include "configuration/configuration.h"
#include "configuration/data_manager_configuration.h"

namespace {

using Item = __KVRDataManagerConfiguration::Item;

// Every request waits for a tick: past a few seconds the backend would seem gone, below the shortest
// tick an idle coordinator only burns the processor.
constexpr double kLongestDispatchPeriodSeconds = 5.0;
// The back-off per failed attempt: a failed request is tried again within the hour.
constexpr double kLongestFlushingPeriodSeconds = 3600.0;

double realItem(const __KVRConfigurationSection& section, int key, double fallback) {
  return section.get<double, __KVRFloat>(key, fallback);
}

// Reads the item in a wider type and clamps it, because a plain cast could turn a large value
// negative: 3000000000 becomes 2147483647.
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
  // Both locks are held until the callback returns, so neither component can be destroyed halfway
  // through; if either is already gone there is nothing to relay.
  std::shared_ptr<__KVRNetworkCoordinator> coordinator = _networkCoordinator.lock();
  std::shared_ptr<__KVRConfigurationManager> configurationManager = _configurationManager.lock();
  if (!coordinator || !configurationManager) return;
  std::shared_ptr<__KVRConfiguration> global = configurationManager->getGlobalConfiguration();
  // Without a section no update is sent, and the coordinator keeps the settings it has.
  if (!global || !global->_dataManager) return;
  coordinator->updateConfiguration(settingsFrom(*global->_dataManager));
}

__KVRNetworkCoordinatorSettings __KVRNetworkSettingsRelay::settingsFrom(const __KVRConfigurationSection& section) {
  // Starts from the defaults. Each read below passes the field's own default as the fallback, so
  // that default is defined in the settings type alone.
  __KVRNetworkCoordinatorSettings settings;
  settings._networkCoordinatorDispatchPeriod =
      KVR::boundedRealItem(section, Item::kNetworkCoordinatorDispatchPeriod, settings._networkCoordinatorDispatchPeriod,
                           KVR::kShortestTickSeconds, kLongestDispatchPeriodSeconds);
  settings._networkCoordinatorCountPackageSlots =
      integerItem(section, Item::kNetworkCoordinatorCountPackageSlots, settings._networkCoordinatorCountPackageSlots);
  settings._networkCoordinatorFlushingPeriod =
      KVR::boundedRealItem(section, Item::kNetworkCoordinatorFlushingPeriod, settings._networkCoordinatorFlushingPeriod,
                           KVR::kShortestTickSeconds, kLongestFlushingPeriodSeconds);
  settings._networkCoordinatorGoodStreakThreshold =
      integerItem(section, Item::kNetworkCoordinatorGoodStreakThreshold,
                  settings._networkCoordinatorGoodStreakThreshold);
  settings._networkCoordinatorBadStreakThreshold =
      integerItem(section, Item::kNetworkCoordinatorBadStreakThreshold, settings._networkCoordinatorBadStreakThreshold);
  // Read without limits, unlike the dispatch and flushing periods.
  settings._networkCoordinatorStatusReportPeriod =
      realItem(section, Item::kNetworkCoordinatorStatusReportPeriod, settings._networkCoordinatorStatusReportPeriod);
  return settings;
}
