// The library's load and unload entry points, called by the Java virtual machine on the thread that
// loads or unloads the library.
#include <jni.h>

#include "foundation/log.h"
#include "jni/jni_cache.h"
#include "jni/native_guard.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  return KVR::guardNative("JNI_OnLoad", jint(JNI_ERR), [vm]() -> jint {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    if (!KVR::jniCache().load(vm, env)) return JNI_ERR;
    KVR_LOG_INFO("JNI Loaded");
    return JNI_VERSION_1_6;
  });
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* /*reserved*/) {
  KVR::guardNative("JNI_OnUnload", [vm] {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    KVR::jniCache().unload(env);
  });
}
