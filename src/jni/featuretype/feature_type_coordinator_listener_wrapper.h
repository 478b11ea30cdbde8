// FeatureTypeCoordinatorListenerWrapper: a Java listener of the feature-type coordinator; each change of
// the feature types calls its "onFeatureTypeCoordinatorFeatureTypesChanged" (II)V with 0 and 0 (the
// notification carries no values).
//
// Made by the registration native and owned by the handle it returns; the coordinator holds it weakly
// and calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "content/feature_type_coordinator_listener.h"
#include "jni/java_listener.h"

class FeatureTypeCoordinatorListenerWrapper : public __KVRFeatureTypeCoordinatorListener {
 public:
  FeatureTypeCoordinatorListenerWrapper(JNIEnv* env, jobject listener);

  void onFeatureTypeCoordinatorFeatureTypesChanged() override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onFeatureTypesChanged;
};
