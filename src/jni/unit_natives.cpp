// Natives of the Java layer's own tests under com.kavlorsys.unit: each builds a simulated manager (or
// a listener wrapper registered nowhere) and returns a handle of it; none needs a core object. On the
// Java caller's thread.
#include <jni.h>

#include <memory>

#include "jni/app_state_manager_listener_wrapper.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "jni/test_configuration_manager.h"
#include "jni/test_graph_manager.h"
#include "jni/test_obstacle_manager.h"

// The prefix ends at the package, so the argument carries the subpackage and class too:
// graph_GraphManagerWrapperTest_getTestGraphManager0 is a method of
// com.kavlorsys.unit.graph.GraphManagerWrapperTest.
#define KVR_UNIT_NATIVE(name) Java_com_kavlorsys_unit_##name

extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(appstate_AppStateManagerListenerWrapperTest_getTestAppStateManagerListenerWrapper0)(
    JNIEnv* env, jobject, jobject listener) {
  return KVR::guardNative("getTestAppStateManagerListenerWrapper0", jobject(nullptr), [&] {
    // With no manager holding the wrapper, it is the handle that keeps it alive until
    // triggerAppStateChange0 is called.
    return KVR::makeHandle(env, std::make_shared<AppStateManagerListenerWrapper>(env, listener));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_UNIT_NATIVE(appstate_AppStateManagerListenerWrapperTest_triggerAppStateChange0)(
    JNIEnv* env, jobject, jobject handle, jint appState, jint performanceMode) {
  KVR::guardNative("triggerAppStateChange0", [&] {
    if (!handle) return;
    // The shared_ptr lives for the whole if block, so the wrapper survives the call into Java even
    // if its handle is released meanwhile.
    if (auto wrapper = KVR::readHandle<AppStateManagerListenerWrapper>(env, handle)) {
      // The cast does no range check, so the Java side has to pass the numeric values of
      // __KVRPerformanceMode.
      wrapper->onAppStateManagerChangeState(appState, static_cast<__KVRPerformanceMode>(performanceMode));
    }
  });
}

extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(configuration_ConfigurationManagerWrapperTest_getTestConfigurationManager0)(JNIEnv* env, jobject) {
  // Each call makes an independent manager, so a configuration given to one does not show up in
  // another.
  return KVR::guardNative("getTestConfigurationManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestConfigurationManager>()); });
}

// The runtime configuration the simulated manager behind holder.nativeRef was given, or null.
extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(configuration_ConfigurationManagerWrapperTest_getUpdatedConfig0)(JNIEnv* env, jobject,
                                                                                jobject holder) {
  return KVR::guardNative("getUpdatedConfig0", jobject(nullptr), [&]() -> jobject {
    if (!holder) return nullptr;
    jclass type = env->GetObjectClass(holder);
    jfieldID field = env->GetFieldID(type, "nativeRef", "Lcom/kavlorsys/core/util/CppSharedPtr;");
    // The field id stays valid without this reference, because holder keeps its class loaded.
    // DeleteLocalRef is also one of the few JNI calls allowed while an exception is pending, so it
    // can come before the check.
    env->DeleteLocalRef(type);
    if (!field) {
      // A failed GetFieldID leaves a NoSuchFieldError pending; it is cleared so that the caller
      // simply gets null.
      KVR::clearJavaException(env, "GetFieldID nativeRef");
      return nullptr;
    }
    jobject handle = env->GetObjectField(holder, field);
    if (!handle) return nullptr;
    std::shared_ptr<TestConfigurationManager> manager = KVR::readHandle<TestConfigurationManager>(env, handle);
    // manager now owns its own share, so the Java handle is no longer needed for reading the
    // configuration.
    env->DeleteLocalRef(handle);
    return manager ? KVR::makeHandle(env, manager->configuration()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_UNIT_NATIVE(graph_GraphManagerWrapperTest_getTestGraphManager0)(JNIEnv* env,
                                                                                                       jobject) {
  return KVR::guardNative("getTestGraphManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestGraphManager>()); });
}

extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(obstacle_ObstacleManagerWrapperTest_getTestObstacleManager0)(JNIEnv* env, jobject) {
  return KVR::guardNative("getTestObstacleManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestObstacleManager>()); });
}
