// Natives of com.kavlorsys.core.graph.impl.GraphManagerImpl: whether a site's routing graph is stored,
// and the listeners of graph changes. Each takes the graph manager's handle and runs on the Java
// caller's thread; the content question waits for the manager's queue.
#include <jni.h>

#include <memory>

#include "graph/graph_manager.h"
#include "jni/graph/graph_manager_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

extern "C" JNIEXPORT jboolean JNICALL Java_com_kavlorsys_core_graph_impl_GraphManagerImpl_hasContentForSite0(
    JNIEnv* env, jobject, jobject handle, jint siteId) {
  return KVR::guardNative("hasContentForSite0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto manager = KVR::readHandle<__KVRGraphManager>(env, handle);
    return manager && manager->hasContentForSite(siteId) ? JNI_TRUE : JNI_FALSE;
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_graph_impl_GraphManagerImpl_, __KVRGraphManager,
                     GraphManagerListenerWrapper)
