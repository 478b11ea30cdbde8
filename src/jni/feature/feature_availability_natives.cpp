// Natives of com.kavlorsys.core.feature.FeatureAvailabilityCoordinator: device feature states as the
// platform reports them, read back, and the listeners of state changes. Features and states cross as
// their numbers, unchanged. Each takes the coordinator's handle and runs on the Java caller's thread.
#include <jni.h>

#include "content/feature_availability_coordinator.h"
#include "jni/feature/feature_availability_coordinator_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

#define KVR_FEATURE_NATIVE(name) Java_com_kavlorsys_core_feature_FeatureAvailabilityCoordinator_##name

extern "C" JNIEXPORT void JNICALL KVR_FEATURE_NATIVE(updateNativeFeatureStateChanged0)(JNIEnv* env, jobject,
                                                                                       jobject handle, jint feature,
                                                                                       jint state) {
  KVR::guardNative("updateNativeFeatureStateChanged0", [&] {
    if (auto coordinator = KVR::readHandle<__KVRFeatureAvailabilityCoordinator>(env, handle))
      coordinator->updateNativeFeatureState(static_cast<__KVRNativeFeature>(feature),
                                            static_cast<__KVRNativeFeatureState>(state));
  });
}

extern "C" JNIEXPORT jint JNICALL KVR_FEATURE_NATIVE(isFeatureAvailable0)(JNIEnv* env, jobject, jobject handle,
                                                                         jint feature) {
  return KVR::guardNative("isFeatureAvailable0", jint(0), [&]() -> jint {
    auto coordinator = KVR::readHandle<__KVRFeatureAvailabilityCoordinator>(env, handle);
    return coordinator ? static_cast<jint>(coordinator->isFeatureAvailable(static_cast<__KVRNativeFeature>(feature)))
                       : 0;
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_feature_FeatureAvailabilityCoordinator_,
                     __KVRFeatureAvailabilityCoordinator, FeatureAvailabilityCoordinatorListenerWrapper)
