// Natives of com.kavlorsys.core.management.ConfigurationManagerImpl: the configuration of a building,
// the global configuration, the runtime configuration to overlay and the configuration listeners. Each
// takes the manager's handle and runs on the Java caller's thread; the manager synchronises inside.
#include <jni.h>

#include <memory>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "jni/configuration/configuration_manager_listener_wrapper.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace {

std::shared_ptr<__KVRConfigurationManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRConfigurationManager>(env, handle);
}

// The configuration that the object's own "cppConfiguration" field holds; empty for a null field.
std::shared_ptr<__KVRConfiguration> heldConfiguration(JNIEnv* env, jobject holder) {
  if (!holder) return nullptr;
  jclass type = env->GetObjectClass(holder);
  jfieldID field = env->GetFieldID(type, "cppConfiguration", "Lcom/kavlorsys/core/util/CppSharedPtr;");
  env->DeleteLocalRef(type);
  if (KVR::clearJavaException(env, "GetFieldID cppConfiguration") || !field) return nullptr;
  jobject handle = env->GetObjectField(holder, field);
  if (!handle) return nullptr;
  std::shared_ptr<__KVRConfiguration> configuration = KVR::readHandle<__KVRConfiguration>(env, handle);
  env->DeleteLocalRef(handle);
  return configuration;
}

}  // namespace

#define KVR_CONFIGURATION_MANAGER_NATIVE(name) Java_com_kavlorsys_core_management_ConfigurationManagerImpl_##name

extern "C" JNIEXPORT jobject JNICALL KVR_CONFIGURATION_MANAGER_NATIVE(getConfiguration0)(JNIEnv* env, jobject,
                                                                                         jobject handle,
                                                                                         jint buildingId) {
  return KVR::guardNative("getConfiguration0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    return manager ? KVR::makeHandle(env, manager->getConfiguration(buildingId)) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_CONFIGURATION_MANAGER_NATIVE(getGlobalConfiguration0)(JNIEnv* env, jobject,
                                                                                               jobject handle) {
  return KVR::guardNative("getGlobalConfiguration0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    return manager ? KVR::makeHandle(env, manager->getGlobalConfiguration()) : nullptr;
  });
}

extern "C" JNIEXPORT void JNICALL KVR_CONFIGURATION_MANAGER_NATIVE(updateRuntimeConfiguration0)(JNIEnv* env,
                                                                                                jobject,
                                                                                                jobject handle,
                                                                                                jobject holder) {
  KVR::guardNative("updateRuntimeConfiguration0", [&] {
    auto manager = managerOf(env, handle);
    // A null field reaches the manager, which refuses it with its own warning.
    if (manager) manager->updateRuntimeConfiguration(heldConfiguration(env, holder));
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_management_ConfigurationManagerImpl_, __KVRConfigurationManager,
                     ConfigurationManagerListenerWrapper)
