// What the feature-availability coordinator tells its listeners: a native feature changed its state.
#pragma once

#include "network/native_feature.h"

class __KVRFeatureAvailabilityCoordinatorListener {
 public:
  virtual ~__KVRFeatureAvailabilityCoordinatorListener() = default;

  virtual void onFeatureAvailabilityCoordinatorFeatureStateChanged(__KVRNativeFeature feature,
                                                                   __KVRNativeFeatureState state) = 0;
};
