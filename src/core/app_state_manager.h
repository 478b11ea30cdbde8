// __KVRAppStateManager: what the library knows of the host app's situation (foreground or background,
// charging, battery level) and the performance mode derived from the battery level and the app-state
// section of the global configuration. It tells its listeners when the app state or the mode changes.
//
// Made with std::make_shared and owned by the core object, which starts and stops it with the other
// managers. Every member is read and written only by tasks on "AppStateManagerQueue": the three reports
// post and return at once, the getters, start and stop wait for their task. Configuration changes
// arrive on the same queue, since the manager registers with it.
#pragma once

#include <atomic>
#include <memory>

#include "configuration/configuration_manager.h"
#include "configuration/configuration_manager_listener.h"
#include "configuration/configuration_section.h"
#include "core/app_state.h"
#include "core/app_state_manager_listener.h"
#include "foundation/manager_base.h"
#include "foundation/number_conversion.h"

class __KVRAppStateManager : public __KVRManagerBase<__KVRAppStateManager, __KVRAppStateManagerListener>,
                             public __KVRConfigurationManagerListener {
 public:
  // Takes the app-state section of the current global configuration; registers with the configuration
  // manager only when started.
  explicit __KVRAppStateManager(const std::shared_ptr<__KVRConfigurationManager>& configurationManager);
  ~__KVRAppStateManager() override;

  // Reports from the Java layer; accepted whether started or not.
  virtual void onAppStateChanged(__KVRNativeAppState nativeAppState);
  virtual void onChargingStatusChanged(__KVRChargingState chargingState);
  // A level outside [0, 1] is refused with a warning.
  virtual void onBatteryLevelChanged(double batteryLevel);

  // 0 (0.0 for the level) once the queue has stopped.
  virtual __KVRAppState getAppState() const;
  virtual __KVRPerformanceMode getPerformanceMode() const;
  virtual __KVRChargingState getChargingState() const;
  // -999999 while no level was accepted.
  virtual float getBatteryLevel() const;

  // Takes the new app-state section and recomputes the mode; on this manager's queue.
  void onConfigurationManagerChangedGlobalConfiguration() override;

  void start();
  void stop();

 protected:
  // On the queue.
  void setPerformanceMode(__KVRPerformanceMode mode);
  void advertiseStateChange(__KVRAppState appState, __KVRPerformanceMode mode);
  __KVRPerformanceMode computePerformanceMode(double batteryLevel) const;

  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  __KVRAppState _appState = 0;
  __KVRPerformanceMode _performanceMode = __KVRPerformanceMode::HighPerformance;
  __KVRChargingState _chargingState = 0;
  __KVRNativeAppState _nativeAppState = 0;
  float _batteryLevel = static_cast<float>(KVR::kUnsetDouble);
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  std::atomic<bool> _isStarted{false};

 private:
  // The value a getter reads on the queue; `none` when the queue no longer runs.
  template <typename T, typename Read>
  T readOnQueue(T none, Read read) const;
};
