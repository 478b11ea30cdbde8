/*
 * Keeps each reported value in its own atomic and answers from there, so a reader may see a new
 * app state beside an older battery level.
 */
#include "simulated/simulated_app_state_manager.h"

#include "configuration/configuration_manager.h"

namespace {

// Differs from the real manager's table for 4, 5 and 6.
constexpr __KVRAppState kAppStates[] = {1, 2, 3, 0, 0, 0, 2, 2};

}  // namespace

TestAppStateManager::TestAppStateManager()
    : __KVRAppStateManager(std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "")) {}

void TestAppStateManager::onAppStateChanged(__KVRNativeAppState nativeAppState) {
  _reportedNativeAppState = nativeAppState;
}

void TestAppStateManager::onChargingStatusChanged(__KVRChargingState chargingState) {
  _reportedChargingState = chargingState;
}

void TestAppStateManager::onBatteryLevelChanged(double batteryLevel) { _reportedBatteryLevel = batteryLevel; }

__KVRAppState TestAppStateManager::getAppState() const {
  // Read once, so the range check and the index use the same value even if a report arrives
  // meanwhile. Native state 7 reads index 6 and gives 2; 4 gives 0.
  int native = _reportedNativeAppState;
  return native >= 1 && native <= 8 ? kAppStates[native - 1] : 0;
}

__KVRChargingState TestAppStateManager::getChargingState() const { return _reportedChargingState; }

float TestAppStateManager::getBatteryLevel() const { return static_cast<float>(_reportedBatteryLevel.load()); }
