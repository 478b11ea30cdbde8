// TestAppStateManager: a simulated app-state manager that the Java layer can ask for. Its reports are
// stored at once, without its queue and without advertising, and its answers are those values (the
// app state through a table of its own). Built on a plain configuration manager of its own; nothing in
// the library uses it. Made by its native with std::make_shared and owned by the Java handle; any
// thread.
#pragma once

#include <atomic>
#include <memory>

#include "core/app_state_manager.h"

class TestAppStateManager : public __KVRAppStateManager {
 public:
  TestAppStateManager();

  void onAppStateChanged(__KVRNativeAppState nativeAppState) override;
  void onChargingStatusChanged(__KVRChargingState chargingState) override;
  // Stored whatever the value.
  void onBatteryLevelChanged(double batteryLevel) override;
  // The stored native state through this manager's table; 0 outside 1 to 8.
  __KVRAppState getAppState() const override;
  __KVRChargingState getChargingState() const override;
  float getBatteryLevel() const override;

 private:
  std::atomic<int> _reportedNativeAppState{0};
  std::atomic<int> _reportedChargingState{0};
  std::atomic<double> _reportedBatteryLevel{0.0};
};
