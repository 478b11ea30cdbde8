// The natives every Java class of a site cache manager (graphs, obstacles) offers: hasContentForSite0
// (false for a null handle) and the listener pair. Each takes the manager's handle and runs on the Java
// caller's thread; the content question waits for the manager's queue.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace KVR {

template <typename Manager>
jboolean hasSiteContent(JNIEnv* env, jobject handle, jint siteId) {
  return guardNative("hasContentForSite0", jboolean(JNI_FALSE), [&]() -> jboolean {
    std::shared_ptr<Manager> manager = readHandle<Manager>(env, handle);
    return manager && manager->hasContentForSite(siteId) ? JNI_TRUE : JNI_FALSE;
  });
}

}  // namespace KVR

// Exports them for a Java class: KVR_SITE_CACHE_NATIVES(prefix, Manager, Wrapper) with prefix the JNI
// name up to the method, as in Java_com_kavlorsys_core_graph_impl_GraphManagerImpl_.
#define KVR_SITE_CACHE_NATIVES(prefix, Manager, Wrapper)                                                 \
  extern "C" JNIEXPORT jboolean JNICALL prefix##hasContentForSite0(JNIEnv* env, jobject, jobject handle, \
                                                                   jint siteId) {                        \
    return KVR::hasSiteContent<Manager>(env, handle, siteId);                                            \
  }                                                                                                      \
  KVR_LISTENER_NATIVES(prefix, Manager, Wrapper)
