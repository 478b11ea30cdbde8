// The natives of com.kavlorsys.unit.configuration.ConfigurationManagerWrapperTest: a handle of a new
// simulated configuration manager, and the runtime configuration one was given. On the Java caller's
// thread. Built only into the tests' copy of libvelmora.so.
#include <jni.h>

#include <memory>

#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "test_configuration_manager.h"

#define KVR_CONFIGURATION_TEST_NATIVE(name) Java_com_kavlorsys_unit_configuration_ConfigurationManagerWrapperTest_##name

extern "C" JNIEXPORT jobject JNICALL KVR_CONFIGURATION_TEST_NATIVE(getTestConfigurationManager0)(JNIEnv* env, jobject) {
  return KVR::guardNative("getTestConfigurationManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestConfigurationManager>()); });
}

// The runtime configuration the simulated manager behind holder.nativeRef was given, or null.
extern "C" JNIEXPORT jobject JNICALL KVR_CONFIGURATION_TEST_NATIVE(getUpdatedConfig0)(JNIEnv* env, jobject,
                                                                                      jobject holder) {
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
