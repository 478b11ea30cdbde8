// The natives of com.kavlorsys.unit that build the simulated managers (a handle of a new one each
// call) and read back the runtime configuration a simulated configuration manager was given. None
// needs a core object. On the Java caller's thread.
#include <jni.h>

#include <memory>

#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "jni/shared_ptr_wrapper.h"
#include "simulated/simulated_app_state_manager.h"
#include "simulated/simulated_configuration_manager.h"
#include "simulated/simulated_graph_manager.h"
#include "simulated/simulated_obstacle_manager.h"

// The real managers' natives accept the simulated managers' handles.
namespace SharedPtr {
template <>
struct ReadableAs<TestAppStateManager> {
  using type = __KVRAppStateManager;
};
template <>
struct ReadableAs<TestConfigurationManager> {
  using type = __KVRConfigurationManager;
};
template <>
struct ReadableAs<TestGraphManager> {
  using type = __KVRGraphManager;
};
template <>
struct ReadableAs<TestObstacleManager> {
  using type = __KVRObstacleManager;
};
}  // namespace SharedPtr

#define KVR_UNIT_NATIVE(name) Java_com_kavlorsys_unit_##name

namespace {

template <typename Manager>
jobject handleOfNew(JNIEnv* env, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&] { return KVR::makeHandle(env, std::make_shared<Manager>()); });
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL KVR_UNIT_NATIVE(appstate_AppStateManagerWrapperTest_getTestAppStateManager0)(JNIEnv* env,
                                                                                                               jobject) {
  return handleOfNew<TestAppStateManager>(env, "getTestAppStateManager0");
}

extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(configuration_ConfigurationManagerWrapperTest_getTestConfigurationManager0)(JNIEnv* env, jobject) {
  return handleOfNew<TestConfigurationManager>(env, "getTestConfigurationManager0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_UNIT_NATIVE(graph_GraphManagerWrapperTest_getTestGraphManager0)(JNIEnv* env,
                                                                                                      jobject) {
  return handleOfNew<TestGraphManager>(env, "getTestGraphManager0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_UNIT_NATIVE(obstacle_ObstacleManagerWrapperTest_getTestObstacleManager0)(JNIEnv* env,
                                                                                                               jobject) {
  return handleOfNew<TestObstacleManager>(env, "getTestObstacleManager0");
}

// The runtime configuration the simulated manager behind holder.nativeRef was given, or null.
extern "C" JNIEXPORT jobject JNICALL
KVR_UNIT_NATIVE(configuration_ConfigurationManagerWrapperTest_getUpdatedConfig0)(JNIEnv* env, jobject, jobject holder) {
  return KVR::guardNative("getUpdatedConfig0", jobject(nullptr), [&]() -> jobject {
    if (!holder) return nullptr;
    jclass type = env->GetObjectClass(holder);
    jfieldID field = env->GetFieldID(type, "nativeRef", "Lcom/kavlorsys/core/util/CppSharedPtr;");
    env->DeleteLocalRef(type);
    if (!field) {
      KVR::clearJavaException(env, "GetFieldID nativeRef");
      return nullptr;
    }
    jobject handle = env->GetObjectField(holder, field);
    if (!handle) return nullptr;
    std::shared_ptr<TestConfigurationManager> manager = KVR::readHandle<TestConfigurationManager>(env, handle);
    env->DeleteLocalRef(handle);
    return manager ? KVR::makeHandle(env, manager->configuration()) : nullptr;
  });
}
