// Natives of com.kavlorsys.core.management.DataManagerImpl: whether a site's content is ready, the
// content load of a site, whether loads are running, the wait until content updates are done, and the
// progress listeners. Each takes the data manager's handle and runs on the Java caller's thread:
// isRunning0 waits for the manager's queue, loadDataForSite0 only posts, waitUntilDone0 sleeps.
#include <jni.h>

#include <chrono>
#include <memory>
#include <thread>

#include "content/data_manager.h"
#include "jni/datamanager/data_manager_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"

namespace {

std::shared_ptr<__KVRDataManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRDataManager>(env, handle);
}

}  // namespace

#define KVR_DATA_MANAGER_NATIVE(name) Java_com_kavlorsys_core_management_DataManagerImpl_##name

extern "C" JNIEXPORT jboolean JNICALL KVR_DATA_MANAGER_NATIVE(isContentForSiteReady0)(JNIEnv* env, jobject,
                                                                                      jobject handle, jint siteId) {
  return KVR::guardNative("isContentForSiteReady0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto manager = managerOf(env, handle);
    return manager && manager->isContentForSiteReady(siteId) ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_DATA_MANAGER_NATIVE(isRunning0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("isRunning0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto manager = managerOf(env, handle);
    return manager && manager->isRunning() ? JNI_TRUE : JNI_FALSE;
  });
}

// force is passed through as the data manager's cache-age flag.
extern "C" JNIEXPORT void JNICALL KVR_DATA_MANAGER_NATIVE(loadDataForSite0)(JNIEnv* env, jobject, jobject handle,
                                                                           jint siteId, jboolean force) {
  KVR::guardNative("loadDataForSite0", [&] {
    if (auto manager = managerOf(env, handle)) manager->loadDataForSite(siteId, force == JNI_TRUE);
  });
}

// Returns once no content update is in progress; the count is the updater's atomic.
extern "C" JNIEXPORT void JNICALL KVR_DATA_MANAGER_NATIVE(waitUntilDone0)(JNIEnv* env, jobject, jobject handle) {
  KVR::guardNative("waitUntilDone0", [&] {
    auto manager = managerOf(env, handle);
    if (!manager) return;
    while (manager->updatesInProgress() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_management_DataManagerImpl_, __KVRDataManager,
                     DataManagerListenerWrapper)
