// Natives of com.kavlorsys.core.obstacle.impl.ObstacleManagerImpl: whether a site's obstacles are
// stored, and the listeners of obstacle changes. Each takes the obstacle manager's handle and runs on
// the Java caller's thread; the content question waits for the manager's queue.
#include <jni.h>

#include <memory>

#include "graph/obstacle_manager.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/obstacle/obstacle_manager_listener_wrapper.h"

extern "C" JNIEXPORT jboolean JNICALL Java_com_kavlorsys_core_obstacle_impl_ObstacleManagerImpl_hasContentForSite0(
    JNIEnv* env, jobject, jobject handle, jint siteId) {
  return KVR::guardNative("hasContentForSite0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto manager = KVR::readHandle<__KVRObstacleManager>(env, handle);
    return manager && manager->hasContentForSite(siteId) ? JNI_TRUE : JNI_FALSE;
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_obstacle_impl_ObstacleManagerImpl_, __KVRObstacleManager,
                     ObstacleManagerListenerWrapper)
