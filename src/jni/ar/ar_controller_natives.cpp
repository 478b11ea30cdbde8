// Natives of com.kavlorsys.core.augmentedreality.ARControllerImpl: listeners, readiness and AR
// support, and the camera poses and AR session states that the Java layer feeds in. All run on the Java
// caller's thread and take no lock of their own; the announcements run inline, so a Java listener
// registered here is called before the native returns.
#include <jni.h>

#include <memory>
#include <vector>

#include "ar/ar_controller.h"
#include "jni/ar/ar_controller_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace {

std::shared_ptr<__KVRARController> controllerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRARController>(env, handle);
}

}  // namespace

#define KVR_AR_CONTROLLER_NATIVE(name) Java_com_kavlorsys_core_augmentedreality_ARControllerImpl_##name

extern "C" JNIEXPORT jobject JNICALL KVR_AR_CONTROLLER_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                           jobject listener) {
  return KVR::addJavaListener<__KVRARController, ARControllerListenerWrapper>(env, handle, listener);
}

extern "C" JNIEXPORT void JNICALL KVR_AR_CONTROLLER_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                           jobject wrapper) {
  KVR::removeJavaListener<__KVRARController, ARControllerListenerWrapper>(env, handle, wrapper);
}

extern "C" JNIEXPORT jboolean JNICALL KVR_AR_CONTROLLER_NATIVE(isARReady0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("isARReady0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto controller = controllerOf(env, handle);
    return controller && controller->isARReady() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_AR_CONTROLLER_NATIVE(isARSupported0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("isARSupported0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto controller = controllerOf(env, handle);
    return controller && controller->isARSupported() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT void JNICALL KVR_AR_CONTROLLER_NATIVE(advertiseARCameraTransform0)(
    JNIEnv* env, jobject, jobject handle, jdouble m0, jdouble m1, jdouble m2, jdouble m3, jdouble m4, jdouble m5,
    jdouble m6, jdouble m7, jdouble m8, jdouble m9, jdouble m10, jdouble m11, jdouble m12, jdouble m13, jdouble m14,
    jdouble m15, jdouble timestamp, jint trackingState, jint reason) {
  KVR::guardNative("advertiseARCameraTransform0", [&] {
    auto controller = controllerOf(env, handle);
    if (!controller) return;
    // Row by row, as the Java layer passes them.
    const __KVRARCameraTransform transform(
        __KVRMatrix(4, 4, {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}));
    controller->advertiseARCameraTransform(transform, timestamp, trackingState, reason);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_AR_CONTROLLER_NATIVE(advertiseARControllerState0)(JNIEnv* env, jobject,
                                                                                       jobject handle, jint state) {
  KVR::guardNative("advertiseARControllerState0", [&] {
    auto controller = controllerOf(env, handle);
    if (controller) controller->advertiseARControllerState(state);
  });
}
