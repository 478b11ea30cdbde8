#include "jni/feature/feature_availability_coordinator_listener_wrapper.h"

FeatureAvailabilityCoordinatorListenerWrapper::FeatureAvailabilityCoordinatorListenerWrapper(JNIEnv* env,
                                                                                             jobject listener)
    : _listener(env, listener),
      _onFeatureStateChanged(_listener.method(env, "onFeatureAvailabilityCoordinatorFeatureStateChanged", "(II)V")) {}

void FeatureAvailabilityCoordinatorListenerWrapper::onFeatureAvailabilityCoordinatorFeatureStateChanged(
    __KVRNativeFeature feature, __KVRNativeFeatureState state) {
  _listener.deliver(_onFeatureStateChanged, "onFeatureAvailabilityCoordinatorFeatureStateChanged",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onFeatureStateChanged, static_cast<jint>(feature),
                                          static_cast<jint>(state));
                    });
}
