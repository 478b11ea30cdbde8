// The native of com.kavlorsys.unit.appstate.AppStateManagerWrapperTest: a handle of a new simulated
// app-state manager, on the Java caller's thread. Built only into the tests' copy of libvelmora.so.
#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "test_app_state_manager.h"

extern "C" JNIEXPORT jobject JNICALL
Java_com_kavlorsys_unit_appstate_AppStateManagerWrapperTest_getTestAppStateManager0(JNIEnv* env, jobject) {
  return KVR::guardNative("getTestAppStateManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestAppStateManager>()); });
}
