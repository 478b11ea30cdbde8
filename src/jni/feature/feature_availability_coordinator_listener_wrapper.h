// FeatureAvailabilityCoordinatorListenerWrapper: a Java listener of the feature-availability
// coordinator; each changed device feature state calls its
// "onFeatureAvailabilityCoordinatorFeatureStateChanged" (II)V with the feature and the state.
//
// Made by the registration native and owned by the handle it returns; the coordinator holds it weakly
// and calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "content/feature_availability_coordinator_listener.h"
#include "jni/java_listener.h"

class FeatureAvailabilityCoordinatorListenerWrapper : public __KVRFeatureAvailabilityCoordinatorListener {
 public:
  FeatureAvailabilityCoordinatorListenerWrapper(JNIEnv* env, jobject listener);

  void onFeatureAvailabilityCoordinatorFeatureStateChanged(__KVRNativeFeature feature,
                                                           __KVRNativeFeatureState state) override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onFeatureStateChanged;
};
