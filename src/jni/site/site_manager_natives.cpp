// Natives of com.kavlorsys.core.site.SiteManagerImpl: look-ups of the cached sites and buildings (as
// handles of the manager's own objects, which Java reads with the site model natives), the stored
// mapped beacons of a level, and the listeners of site reloads. Each takes the manager's handle and
// runs on the Java caller's thread; the look-ups wait for the manager's queue, the beacons are read
// from the storage directly.
#include <jni.h>

#include <memory>
#include <vector>

#include "content/beacon_storage.h"
#include "content/site_building_manager.h"
#include "geometry/building.h"
#include "geometry/site.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/site/site_manager_listener_wrapper.h"

namespace {

std::shared_ptr<__KVRSiteBuildingManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRSiteBuildingManager>(env, handle);
}

// One handle per object, in order (null for an empty entry); null, not an empty array, for none.
template <typename T>
jobjectArray handleArray(JNIEnv* env, const std::vector<std::shared_ptr<T>>& objects) {
  if (objects.empty()) return nullptr;
  jobjectArray array =
      env->NewObjectArray(static_cast<jsize>(objects.size()), KVR::jniCache()._cppSharedPtrClass, nullptr);
  if (KVR::clearJavaException(env, "NewObjectArray") || !array) return nullptr;
  for (size_t index = 0; index < objects.size(); ++index) {
    jobject handle = KVR::makeHandle(env, objects[index]);
    env->SetObjectArrayElement(array, static_cast<jsize>(index), handle);
    if (handle) env->DeleteLocalRef(handle);
  }
  return array;
}

// A handle of what the look-up finds on the manager; null without a manager or a result.
template <typename Lookup>
jobject lookUp(JNIEnv* env, jobject handle, const char* native, Lookup lookup) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRSiteBuildingManager> manager = managerOf(env, handle);
    return manager ? KVR::makeHandle(env, lookup(*manager)) : nullptr;
  });
}

}  // namespace

#define KVR_SITE_MANAGER_NATIVE(name) Java_com_kavlorsys_core_site_SiteManagerImpl_##name

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_MANAGER_NATIVE(getSiteFromInternalIdentifier0)(JNIEnv* env, jobject,
                                                                                             jobject handle,
                                                                                             jint siteId) {
  return lookUp(env, handle, "getSiteFromInternalIdentifier0",
                [&](const __KVRSiteBuildingManager& manager) { return manager.getSite(siteId); });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_MANAGER_NATIVE(getSiteFromExternalIdentifier0)(JNIEnv* env, jobject,
                                                                                             jobject handle,
                                                                                             jstring siteId) {
  return lookUp(env, handle, "getSiteFromExternalIdentifier0", [&](const __KVRSiteBuildingManager& manager) {
    return manager.getSite(KVR::jstringToString(env, siteId));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_MANAGER_NATIVE(getBuildingFromInternalIdentifier0)(
    JNIEnv* env, jobject, jobject handle, jint buildingId) {
  return lookUp(env, handle, "getBuildingFromInternalIdentifier0",
                [&](const __KVRSiteBuildingManager& manager) { return manager.getBuilding(buildingId); });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_MANAGER_NATIVE(getBuildingFromExternalIdentifier0)(
    JNIEnv* env, jobject, jobject handle, jstring buildingId) {
  return lookUp(env, handle, "getBuildingFromExternalIdentifier0", [&](const __KVRSiteBuildingManager& manager) {
    return manager.getBuilding(KVR::jstringToString(env, buildingId));
  });
}

extern "C" JNIEXPORT jobjectArray JNICALL KVR_SITE_MANAGER_NATIVE(getSites0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getSites0", jobjectArray(nullptr), [&]() -> jobjectArray {
    std::shared_ptr<__KVRSiteBuildingManager> manager = managerOf(env, handle);
    return manager ? handleArray(env, manager->getSites()) : nullptr;
  });
}

extern "C" JNIEXPORT jobjectArray JNICALL KVR_SITE_MANAGER_NATIVE(getMappedBeacons0)(JNIEnv* env, jobject,
                                                                                     jobject handle, jint siteId,
                                                                                     jint buildingId, jint level) {
  return KVR::guardNative("getMappedBeacons0", jobjectArray(nullptr), [&]() -> jobjectArray {
    std::shared_ptr<__KVRSiteBuildingManager> manager = managerOf(env, handle);
    if (!manager || !manager->getBeaconStorage()) return nullptr;
    return handleArray(env, manager->getBeaconStorage()->getMappedBeacons(siteId, buildingId, level));
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_site_SiteManagerImpl_, __KVRSiteBuildingManager,
                     SiteManagerListenerWrapper)
