// The two listener natives every manager with Java listeners offers: addListener0 makes a wrapper of
// the Java listener, registers it with the manager without a queue (so it is called on the global
// queue) and lends it to Java, which owns it through that handle alone (the manager holds it weakly);
// removeListener0 takes it off the manager again. A null manager or wrapper handle changes nothing.
// On the Java caller's thread.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/native_guard.h"

namespace KVR {

template <typename Manager, typename Wrapper>
jobject addJavaListener(JNIEnv* env, jobject managerHandle, jobject listener) {
  return guardNative("addListener0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<Manager> manager = readHandle<Manager>(env, managerHandle);
    if (!manager) return nullptr;
    auto wrapper = std::make_shared<Wrapper>(env, listener);
    manager->addListener(wrapper, nullptr);
    return makeHandle(env, wrapper);
  });
}

template <typename Manager, typename Wrapper>
void removeJavaListener(JNIEnv* env, jobject managerHandle, jobject wrapperHandle) {
  guardNative("removeListener0", [&] {
    std::shared_ptr<Manager> manager = readHandle<Manager>(env, managerHandle);
    if (!manager) return;
    std::shared_ptr<Wrapper> wrapper = readHandle<Wrapper>(env, wrapperHandle);
    if (wrapper) manager->removeListener(wrapper);
  });
}

}  // namespace KVR

// Exports the pair for a Java class: KVR_LISTENER_NATIVES(prefix, Manager, Wrapper) with prefix the
// JNI name up to the method, as in Java_com_kavlorsys_core_site_SiteManagerImpl_.
#define KVR_LISTENER_NATIVES(prefix, Manager, Wrapper)                                                      \
  extern "C" JNIEXPORT jobject JNICALL prefix##addListener0(JNIEnv* env, jobject, jobject handle,           \
                                                            jobject listener) {                            \
    return KVR::addJavaListener<Manager, Wrapper>(env, handle, listener);                                  \
  }                                                                                                        \
  extern "C" JNIEXPORT void JNICALL prefix##removeListener0(JNIEnv* env, jobject, jobject handle,           \
                                                            jobject wrapperHandle) {                       \
    KVR::removeJavaListener<Manager, Wrapper>(env, handle, wrapperHandle);                                 \
  }
