// Natives of com.kavlorsys.core.pathfinding.PathManagerImpl: the portal mode, the approximate distance
// between two locations, a path to the best of several destinations (from a given source or from the
// latest calculated location) and the start of a navigation session. On the Java caller's thread; the
// path requests and the session start wait for the path manager's queue.
#include <jni.h>

#include <memory>
#include <vector>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "pathfinding_model/path.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"

namespace {

constexpr const char* kLocationAwareClass = "com/kavlorsys/core/positioning/model/LocationAware";

std::shared_ptr<__KVRPathManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRPathManager>(env, handle);
}

// The object behind a Java location object; empty when its handle is null.
std::shared_ptr<__KVRLocationAware> placeOf(JNIEnv* env, jobject object) {
  jobject handle = KVR::modelObjectHandle(env, object, kLocationAwareClass);
  if (!handle) return nullptr;
  std::shared_ptr<__KVRLocationAware> place = KVR::readLocationAware(env, handle);
  env->DeleteLocalRef(handle);
  return place;
}

// The destinations in list order, an empty entry for an object without handle; false, logged, for an
// empty list.
bool destinationsOf(JNIEnv* env, jobject list, const char* native, __KVRPathManager::Destinations& destinations) {
  KVR::forEachJavaListElement(env, list, [&](jobject element) {
    destinations.push_back(placeOf(env, element));
    return true;
  });
  if (destinations.empty()) {
    KVR_LOG_WARNING("%s: Empty destination list. Can't start path session", native);
    return false;
  }
  return true;
}

__KVRPathfindingMode modeOf(jint mode) {
  if (mode == kPathfindingModeComfortablePortalsOnly) return kPathfindingModeComfortablePortalsOnly;
  if (mode == kPathfindingModeAccessiblePortalsOnly) return kPathfindingModeAccessiblePortalsOnly;
  return kPathfindingModeAllPortals;
}

jobject javaPathOf(JNIEnv* env, const std::shared_ptr<__KVRPath>& path) {
  return path ? KVR::newJavaModelObjectOf(env, "com/kavlorsys/core/pathfinding/model/Path", path) : nullptr;
}

}  // namespace

#define KVR_PATH_MANAGER_NATIVE(name) Java_com_kavlorsys_core_pathfinding_PathManagerImpl_##name

extern "C" JNIEXPORT void JNICALL KVR_PATH_MANAGER_NATIVE(setCurrentMode0)(JNIEnv* env, jobject, jobject handle,
                                                                           jint mode) {
  KVR::guardNative("setCurrentMode0", [&] {
    if (auto manager = managerOf(env, handle)) manager->setCurrentMode(modeOf(mode));
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_MANAGER_NATIVE(getApproximateDistance0)(JNIEnv* env, jobject,
                                                                                      jobject handle, jobject from,
                                                                                      jobject to) {
  return KVR::guardNative("getApproximateDistance0", jdouble(KVR::kUnsetDouble), [&]() -> jdouble {
    auto manager = managerOf(env, handle);
    auto first = KVR::readLocationAwareObject(env, from);
    auto second = KVR::readLocationAwareObject(env, to);
    if (!manager || !first || !second) return KVR::kUnsetDouble;
    return manager->getApproximateDistance(first->getLocation(), second->getLocation());
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_MANAGER_NATIVE(calculatePath0)(JNIEnv* env, jobject, jobject handle,
                                                                             jobject source, jobject destinations) {
  return KVR::guardNative("calculatePath0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRLocationAware> from = placeOf(env, source);
    __KVRPathManager::Destinations to;
    if (!destinationsOf(env, destinations, "calculatePath0", to)) return nullptr;
    auto manager = managerOf(env, handle);
    return manager ? javaPathOf(env, manager->calculatePath(from, to)) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_MANAGER_NATIVE(calculatePathWithoutSource0)(JNIEnv* env, jobject,
                                                                                          jobject handle,
                                                                                          jobject destinations) {
  return KVR::guardNative("calculatePathWithoutSource0", jobject(nullptr), [&]() -> jobject {
    __KVRPathManager::Destinations to;
    if (!destinationsOf(env, destinations, "calculatePathWithoutSource0", to)) return nullptr;
    auto manager = managerOf(env, handle);
    return manager ? javaPathOf(env, manager->calculatePath(to)) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_MANAGER_NATIVE(startPathSession0)(JNIEnv* env, jobject, jobject handle,
                                                                                jobject destinations) {
  return KVR::guardNative("startPathSession0", jobject(nullptr), [&]() -> jobject {
    __KVRPathManager::Destinations to;
    if (!destinationsOf(env, destinations, "startPathSession0", to)) return nullptr;
    auto manager = managerOf(env, handle);
    std::shared_ptr<__KVRPathSession> session = manager ? manager->startPathSession(to) : nullptr;
    if (!session) return nullptr;
    jobject sessionHandle = KVR::makeHandle(env, session);
    jobject object = KVR::newJavaModelObject(env, "com/kavlorsys/core/pathfinding/session/PathSession", sessionHandle);
    if (sessionHandle) env->DeleteLocalRef(sessionHandle);
    return object;
  });
}
