#include "jni/featuretype/feature_type_coordinator_listener_wrapper.h"

FeatureTypeCoordinatorListenerWrapper::FeatureTypeCoordinatorListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _onFeatureTypesChanged(_listener.method(env, "onFeatureTypeCoordinatorFeatureTypesChanged", "(II)V")) {}

void FeatureTypeCoordinatorListenerWrapper::onFeatureTypeCoordinatorFeatureTypesChanged() {
  _listener.deliver(_onFeatureTypesChanged, "onFeatureTypeCoordinatorFeatureTypesChanged",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onFeatureTypesChanged, jint(0), jint(0));
                    });
}
