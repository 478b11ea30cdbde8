// The natives of com.kavlorsys.unit.appstate that drive a Java listener's wrapper: one registered
// nowhere, and a state change handed to it; none needs a core object. On the Java caller's thread.
#include <jni.h>

#include <memory>

#include "jni/app_state_manager_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"

#define KVR_UNIT_NATIVE(name) Java_com_kavlorsys_unit_##name

extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(appstate_AppStateManagerListenerWrapperTest_getTestAppStateManagerListenerWrapper0)(
    JNIEnv* env, jobject, jobject listener) {
  return KVR::guardNative("getTestAppStateManagerListenerWrapper0", jobject(nullptr), [&] {
    return KVR::makeHandle(env, std::make_shared<AppStateManagerListenerWrapper>(env, listener));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_UNIT_NATIVE(appstate_AppStateManagerListenerWrapperTest_triggerAppStateChange0)(
    JNIEnv* env, jobject, jobject handle, jint appState, jint performanceMode) {
  KVR::guardNative("triggerAppStateChange0", [&] {
    if (!handle) return;
    if (auto wrapper = KVR::readHandle<AppStateManagerListenerWrapper>(env, handle)) {
      wrapper->onAppStateManagerChangeState(appState, static_cast<__KVRPerformanceMode>(performanceMode));
    }
  });
}
