// Natives of com.kavlorsys.core.featuretype.FeatureTypeCoordinator: feature types by type code, the
// class test and the listeners of feature-type changes. Each takes the coordinator's handle and runs on
// the Java caller's thread; the coordinator's look-ups (which load the stored feature types while it
// has none) hold its lock, so they never overlap its own reload.
#include <jni.h>

#include <memory>

#include "content/feature_type.h"
#include "content/feature_type_coordinator.h"
#include "jni/featuretype/feature_type_coordinator_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/java_string.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace {

std::shared_ptr<__KVRFeatureTypeCoordinator> coordinatorOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRFeatureTypeCoordinator>(env, handle);
}

}  // namespace

#define KVR_FEATURE_TYPE_COORDINATOR_NATIVE(name) Java_com_kavlorsys_core_featuretype_FeatureTypeCoordinator_##name

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_TYPE_COORDINATOR_NATIVE(getFeatureType0)(JNIEnv* env, jobject,
                                                                                          jobject handle,
                                                                                          jstring typeCode) {
  return KVR::guardNative("getFeatureType0", jobject(nullptr), [&]() -> jobject {
    auto coordinator = coordinatorOf(env, handle);
    if (!coordinator) return nullptr;
    return KVR::makeHandle(env, coordinator->getFeatureType(KVR::jstringToString(env, typeCode)));
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_FEATURE_TYPE_COORDINATOR_NATIVE(isOfClass0)(JNIEnv* env, jobject,
                                                                                      jobject handle, jstring typeCode,
                                                                                      jint featureClass) {
  return KVR::guardNative("isOfClass0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto coordinator = coordinatorOf(env, handle);
    if (!coordinator) return JNI_FALSE;
    return coordinator->isOfClass(KVR::jstringToString(env, typeCode), featureClass) ? JNI_TRUE : JNI_FALSE;
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_featuretype_FeatureTypeCoordinator_, __KVRFeatureTypeCoordinator,
                     FeatureTypeCoordinatorListenerWrapper)
