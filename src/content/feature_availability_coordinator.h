// __KVRFeatureAvailabilityCoordinator: the last reported state of each native feature (location,
// Bluetooth, their permissions, notifications, augmented-reality support), in memory and in the data
// storage's key-value table so that it survives a restart. Every change is announced, and, when the
// configuration switches the upload on, the states of all known features are sent to the backend
// through the data manager's request builder. Owns no queue; any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "content/feature_availability_coordinator_listener.h"
#include "foundation/advertiser.h"
#include "network/native_feature.h"

class __KVRConfigurationManager;
class __KVRDataManager;
class __KVRDataStorage;

class __KVRFeatureAvailabilityCoordinator : public __KVRAdvertiser<__KVRFeatureAvailabilityCoordinatorListener> {
 public:
  __KVRFeatureAvailabilityCoordinator(std::shared_ptr<__KVRDataManager> dataManager,
                                      std::shared_ptr<__KVRDataStorage> dataStorage,
                                      std::shared_ptr<__KVRConfigurationManager> configurationManager);
  ~__KVRFeatureAvailabilityCoordinator() override = default;

  // Records a reported state: stored, announced and (when switched on) uploaded, unless unchanged.
  virtual void updateNativeFeatureState(__KVRNativeFeature feature, __KVRNativeFeatureState state);
  // The current state; 0 when none is known.
  virtual __KVRNativeFeatureState isFeatureAvailable(__KVRNativeFeature feature);

 private:
  // With _featureStatesMutex held: the cached state, else the stored one (then cached), else 0.
  __KVRNativeFeatureState getFeatureState(__KVRNativeFeature feature);
  void advertiseFeatureStateChanged(__KVRNativeFeature feature, __KVRNativeFeatureState state);
  bool isUploadEnabled() const;

  std::shared_ptr<__KVRDataManager> _dataManager;
  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::map<__KVRNativeFeature, __KVRNativeFeatureState> _featureStates;
  std::mutex _featureStatesMutex;
};
