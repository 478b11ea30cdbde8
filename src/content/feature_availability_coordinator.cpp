/*
 * Keeps a write-through cache of feature states: an update is compared, cached and stored under
 * one lock, then announced and uploaded after that lock is released. Updates and lookups both go
 * through getFeatureState, which may itself write to the map, so even a plain lookup takes
 * _featureStatesMutex. Storage, data manager and configuration may each be null; the step that
 * needs the absent one is then skipped.
 */
#include "content/feature_availability_coordinator.h"

#include <string>
#include <utility>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/data_manager_configuration.h"
#include "content/data_manager.h"
#include "foundation/number_conversion.h"
#include "storage/data_storage.h"

namespace {

std::string storageKey(__KVRNativeFeature feature) {
  // The text is the key in storage: a different prefix or feature name would leave states stored
  // earlier unfound.
  return std::string("featureAvailability-") + KVR::toString(feature);
}

}  // namespace

__KVRFeatureAvailabilityCoordinator::__KVRFeatureAvailabilityCoordinator(
    std::shared_ptr<__KVRDataManager> dataManager, std::shared_ptr<__KVRDataStorage> dataStorage,
    std::shared_ptr<__KVRConfigurationManager> configurationManager)
    : _dataManager(std::move(dataManager)),
      _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)) {}

void __KVRFeatureAvailabilityCoordinator::updateNativeFeatureState(__KVRNativeFeature feature,
                                                                   __KVRNativeFeatureState state) {
  {
    std::lock_guard<std::mutex> lock(_featureStatesMutex);
    // The comparison reaches the stored state too, so a report repeating the value from before a
    // restart ends here. An unknown feature counts as 0, so a first report of 0 is neither stored
    // nor announced.
    if (getFeatureState(feature) == state) return;
    _featureStates[feature] = state;
    if (_dataStorage) _dataStorage->setKeyValueStoreNumber(storageKey(feature), static_cast<double>(state));
  }
  advertiseFeatureStateChanged(feature, state);
  if (!isUploadEnabled() || !_dataManager) return;
  std::map<__KVRNativeFeature, __KVRNativeFeatureState> states;
  {
    // Copied under the lock so that the request is made without holding it. The map holds just the
    // features updated or found in storage since construction.
    std::lock_guard<std::mutex> lock(_featureStatesMutex);
    states = _featureStates;
  }
  _dataManager->nonVersionedRequests().postNativeFeaturesState(states);
}

__KVRNativeFeatureState __KVRFeatureAvailabilityCoordinator::isFeatureAvailable(__KVRNativeFeature feature) {
  std::lock_guard<std::mutex> lock(_featureStatesMutex);
  return getFeatureState(feature);
}

__KVRNativeFeatureState __KVRFeatureAvailabilityCoordinator::getFeatureState(__KVRNativeFeature feature) {
  const auto cached = _featureStates.find(feature);
  if (cached != _featureStates.end()) return cached->second;
  const double stored = _dataStorage ? _dataStorage->getKeyValueStoreNumber(storageKey(feature)) : KVR::kUnsetInteger;
  // This 0 is not cached, so the next call for the feature asks the storage again.
  if (stored == KVR::kUnsetInteger) return static_cast<__KVRNativeFeatureState>(0);
  const auto state = static_cast<__KVRNativeFeatureState>(static_cast<int>(stored));
  _featureStates[feature] = state;
  return state;
}

void __KVRFeatureAvailabilityCoordinator::advertiseFeatureStateChanged(__KVRNativeFeature feature,
                                                                       __KVRNativeFeatureState state) {
  advertiseToAllListeners(std::function<void(__KVRFeatureAvailabilityCoordinatorListener*)>(
      [feature, state](__KVRFeatureAvailabilityCoordinatorListener* listener) {
        listener->onFeatureAvailabilityCoordinatorFeatureStateChanged(feature, state);
      }));
}

bool __KVRFeatureAvailabilityCoordinator::isUploadEnabled() const {
  if (!_configurationManager) return false;
  auto global = _configurationManager->getGlobalConfiguration();
  if (!global || !global->_dataManager) return false;
  return global->_dataManager->get<bool, __KVRBoolean>(
      __KVRDataManagerConfiguration::kIsNativeFeatureAvailabilityUploadEnabled, false);
}
