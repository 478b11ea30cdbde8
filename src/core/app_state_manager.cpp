/*
 * Reports are posted to the manager's queue, where a table maps native app states and battery
 * levels are turned into a performance mode. A new level and a new configuration take the same
 * path: computePerformanceMode chooses, setPerformanceMode drops an unchanged result, and
 * advertiseStateChange tells the listeners. An app-state change joins at that last step, so
 * listeners get both values whichever one changed.
 */
#include "core/app_state_manager.h"

#include <cmath>
#include <unordered_map>

#include "configuration/app_state_manager_configuration.h"
#include "configuration/configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"

namespace {

using Setting = __KVRAppStateManagerConfiguration::Item;

constexpr double kUnknownLevel = KVR::kUnsetDouble;

// The app state for each native state the Java layer reports; null for a value outside the table.
const __KVRAppState* mappedAppState(__KVRNativeAppState nativeAppState) {
  // Several native states share one app state: going from 4 to 5 stays at 2, so listeners hear
  // nothing. The map is static, which keeps the returned pointer valid.
  static const std::unordered_map<__KVRNativeAppState, __KVRAppState> kAppStates = {
      {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 2}, {6, 4}, {7, 2}, {8, 2},
  };
  auto found = kAppStates.find(nativeAppState);
  return found == kAppStates.end() ? nullptr : &found->second;
}

std::shared_ptr<__KVRConfigurationSection> appStateSection(const __KVRConfigurationManager& manager) {
  std::shared_ptr<__KVRConfiguration> global = manager.getGlobalConfiguration();
  return global ? global->_appStateManager : nullptr;
}

}  // namespace

__KVRAppStateManager::__KVRAppStateManager(const std::shared_ptr<__KVRConfigurationManager>& configurationManager)
    : __KVRManagerBase("AppStateManager"), _configurationManager(configurationManager) {
  if (_configurationManager) _configuration = appStateSection(*_configurationManager);
}

// Posted tasks capture a plain this, so the queue is stopped here, while the members they use
// still exist.
__KVRAppStateManager::~__KVRAppStateManager() { _queue->stop(); }

template <typename T, typename Read>
T __KVRAppStateManager::readOnQueue(T none, Read read) const {
  T value = none;
  // The task writes to a local by reference, which works because dispatchSync waits for it; when
  // the task is refused, the caller gets none.
  if (!_queue->dispatchSync([&] { value = read(); })) return none;
  return value;
}

void __KVRAppStateManager::onAppStateChanged(__KVRNativeAppState nativeAppState) {
  _queue->dispatchAsync([this, nativeAppState] {
    // Recorded even when the table has no entry: a report of 9 is kept here but leaves _appState
    // alone.
    _nativeAppState = nativeAppState;
    const __KVRAppState* appState = mappedAppState(nativeAppState);
    if (!appState || *appState == _appState) return;
    _appState = *appState;
    advertiseStateChange(_appState, _performanceMode);
  });
}

void __KVRAppStateManager::onChargingStatusChanged(__KVRChargingState chargingState) {
  _queue->dispatchAsync([this, chargingState] { _chargingState = chargingState; });
}

void __KVRAppStateManager::onBatteryLevelChanged(double batteryLevel) {
  _queue->dispatchAsync([this, batteryLevel] {
    // A level that is not a number passes, as the comparisons are false.
    if (batteryLevel < 0 || batteryLevel > 1) {
      KVR_LOG_WARNING("Invalid battery reading %f, expected range is [0, 1.0] mapped to (0-100%%)",
                      static_cast<double>(static_cast<float>(batteryLevel)));
      return;
    }
    // Stored before the mode is set, because setPerformanceMode logs _batteryLevel.
    _batteryLevel = static_cast<float>(batteryLevel);
    setPerformanceMode(computePerformanceMode(batteryLevel));
  });
}

__KVRAppState __KVRAppStateManager::getAppState() const {
  return readOnQueue<__KVRAppState>(0, [this] { return _appState; });
}

__KVRPerformanceMode __KVRAppStateManager::getPerformanceMode() const {
  return readOnQueue(__KVRPerformanceMode::Unknown, [this] { return _performanceMode; });
}

__KVRChargingState __KVRAppStateManager::getChargingState() const {
  return readOnQueue<__KVRChargingState>(0, [this] { return _chargingState; });
}

float __KVRAppStateManager::getBatteryLevel() const {
  return readOnQueue(0.0f, [this] { return _batteryLevel; });
}

// A recognised forced mode wins over everything, the default mode serves when the level is
// unusable, and otherwise the threshold decides. With a threshold of 0.2, a level of 0.5 gives
// HighPerformance and 0.2 itself gives BatterySaving.
__KVRPerformanceMode __KVRAppStateManager::computePerformanceMode(double batteryLevel) const {
  if (!_configuration) return __KVRPerformanceMode::Unknown;
  const __KVRConfigurationSection& section = *_configuration;
  __KVRPerformanceMode defaultMode =
      __KVRPerformanceModeFromString(section.get<std::string, __KVRString>(Setting::kPerformanceModeDefault, ""));
  std::string forcedText = section.get<std::string, __KVRString>(Setting::kPerformanceModeForced, "");
  if (!forcedText.empty()) {
    __KVRPerformanceMode forced = __KVRPerformanceModeFromString(forcedText);
    // A forced text that reads as Unknown counts as no forcing, so the level still decides.
    if (forced != __KVRPerformanceMode::Unknown) return forced;
  }
  // Covers the time before the first accepted level, and the not-a-number level that
  // onBatteryLevelChanged lets through.
  if (batteryLevel > 1 || batteryLevel == kUnknownLevel || batteryLevel < 0 || std::isnan(batteryLevel)) {
    return defaultMode;
  }
  // The fallback threshold is negative, so with it each level from 0 to 1 gives HighPerformance.
  double threshold = section.get<double, __KVRFloat>(Setting::kPerformanceModeBatterySavingThreshold, kUnknownLevel);
  return batteryLevel > threshold ? __KVRPerformanceMode::HighPerformance : __KVRPerformanceMode::BatterySaving;
}

// The mode starts as HighPerformance, so a first result of HighPerformance is not advertised.
void __KVRAppStateManager::setPerformanceMode(__KVRPerformanceMode mode) {
  if (mode == _performanceMode) {
    KVR_LOG_VERBOSE("App mode is the same as before, not updating, mode=%d, level=%f", static_cast<int>(mode),
                    static_cast<double>(_batteryLevel));
    return;
  }
  KVR_LOG_INFO("App mode change detected from mode=%s to mode=%s, battery level=%f",
               KVR::performanceModeName(_performanceMode), KVR::performanceModeName(mode),
               static_cast<double>(_batteryLevel));
  _performanceMode = mode;
  advertiseStateChange(_appState, mode);
}

void __KVRAppStateManager::advertiseStateChange(__KVRAppState appState, __KVRPerformanceMode mode) {
  advertiseToAllListeners(std::function<void(__KVRAppStateManagerListener*)>(
      [appState, mode](__KVRAppStateManagerListener* listener) {
        listener->onAppStateManagerChangeState(appState, mode);
      }));
}

void __KVRAppStateManager::onConfigurationManagerChangedGlobalConfiguration() {
  // The section is fetched anew because the global configuration may have been replaced; if there
  // is none, the mode becomes Unknown.
  if (_configurationManager) _configuration = appStateSection(*_configurationManager);
  setPerformanceMode(computePerformanceMode(static_cast<double>(_batteryLevel)));
}

void __KVRAppStateManager::start() {
  _queue->dispatchSync([this] {
    if (_isStarted) {
      KVR_LOG_INFO("Already started, skipping start");
      return;
    }
    _isStarted = true;
    if (_configurationManager) {
      // shared_from_this needs an owning shared_ptr, which does not exist yet in the constructor,
      // so registration has to wait for start.
      _configurationManager->addListener(std::shared_ptr<__KVRConfigurationManagerListener>(shared_from_this()),
                                         _queue);
    }
    // Catches up with changes made between construction and start. Running it after addListener
    // leaves no gap in which a change could be missed.
    onConfigurationManagerChangedGlobalConfiguration();
    KVR_LOG_VERBOSE("AppStateManager initialized");
  });
}

void __KVRAppStateManager::stop() {
  _queue->dispatchSync([this] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("Not started, skipping stop");
      return;
    }
    // Only the registration ends here; the queue keeps running, so reports and getters still work
    // and start can register again.
    _isStarted = false;
    if (_configurationManager) {
      _configurationManager->removeListener(
          std::shared_ptr<__KVRConfigurationManagerListener>(shared_from_this()));
    }
    KVR_LOG_VERBOSE("AppStateManager stopped");
  });
}
