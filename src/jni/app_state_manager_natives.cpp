// Natives of com.kavlorsys.core.management.AppStateManagerImpl, the Java face of the app-state
// manager: the app's lifecycle, charging and battery reports, the three getters and the registration
// of Java listeners. Each takes the manager's handle (a null handle does nothing) and runs on the Java
// caller's thread; the reports return at once, the getters wait for the manager's queue.
#include <jni.h>

#include <memory>

#include "core/app_state_manager.h"
#include "jni/app_state_manager_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace {

// Gives the caller a shared pointer that it holds for the length of its call, so the manager stays
// alive even if another owner lets go meanwhile. The result can be empty, which is why the callers
// test it before use.
std::shared_ptr<__KVRAppStateManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRAppStateManager>(env, handle);
}

}  // namespace

// The Java runtime finds these functions by name: package, class and method joined by underscores.
// For example, getAppState0 becomes
// Java_com_kavlorsys_core_management_AppStateManagerImpl_getAppState0. Renaming the Java class,
// its package or a native method means changing the name here as well.
#define KVR_APP_STATE_NATIVE(name) Java_com_kavlorsys_core_management_AppStateManagerImpl_##name

// The returned handle owns the wrapper while the manager refers to it only weakly, so the Java
// side must keep the handle for as long as it wants callbacks.
extern "C" JNIEXPORT jobject JNICALL KVR_APP_STATE_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                        jobject listener) {
  return KVR::addJavaListener<__KVRAppStateManager, AppStateManagerListenerWrapper>(env, handle, listener);
}

// Takes the handle that addListener0 returned, not the Java listener itself.
extern "C" JNIEXPORT void JNICALL KVR_APP_STATE_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                        jobject wrapperHandle) {
  KVR::removeJavaListener<__KVRAppStateManager, AppStateManagerListenerWrapper>(env, handle, wrapperHandle);
}

extern "C" JNIEXPORT void JNICALL KVR_APP_STATE_NATIVE(onAppStateChanged0)(JNIEnv* env, jobject, jobject handle,
                                                                           jint nativeAppState) {
  // The body runs inside the guard because a C++ exception must not unwind into the Java frames
  // that called this function.
  KVR::guardNative("onAppStateChanged0", [&] {
    if (auto manager = managerOf(env, handle)) manager->onAppStateChanged(nativeAppState);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_APP_STATE_NATIVE(onBatteryLevelChanged0)(JNIEnv* env, jobject, jobject handle,
                                                                               jfloat level) {
  KVR::guardNative("onBatteryLevelChanged0", [&] {
    // Widening float to double is exact, so the float's rounding travels along: 0.8f arrives as
    // about 0.80000001.
    if (auto manager = managerOf(env, handle)) manager->onBatteryLevelChanged(static_cast<double>(level));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_APP_STATE_NATIVE(onChargingStatusChanged0)(JNIEnv* env, jobject, jobject handle,
                                                                                 jint chargingState) {
  KVR::guardNative("onChargingStatusChanged0", [&] {
    if (auto manager = managerOf(env, handle)) manager->onChargingStatusChanged(chargingState);
  });
}

extern "C" JNIEXPORT jint JNICALL KVR_APP_STATE_NATIVE(getAppState0)(JNIEnv* env, jobject, jobject handle) {
  // Zero is both the guard's fallback argument and the answer for an empty manager, so the Java
  // caller cannot tell either from a manager that reports 0.
  return KVR::guardNative("getAppState0", jint(0), [&]() -> jint {
    auto manager = managerOf(env, handle);
    return manager ? manager->getAppState() : 0;
  });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_APP_STATE_NATIVE(getBatteryLevel0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getBatteryLevel0", jfloat(0), [&]() -> jfloat {
    auto manager = managerOf(env, handle);
    // A missing manager reads the same as a reported level of 0.
    return manager ? manager->getBatteryLevel() : 0.0f;
  });
}

extern "C" JNIEXPORT jint JNICALL KVR_APP_STATE_NATIVE(getChargingState0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getChargingState0", jint(0), [&]() -> jint {
    auto manager = managerOf(env, handle);
    return manager ? manager->getChargingState() : 0;
  });
}
