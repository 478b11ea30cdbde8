// Natives of com.kavlorsys.core.geofence.Geofence and GeofenceEvent (title, state, kind of event) and
// of com.kavlorsys.core.management.internal.GeofenceManagerImpl (listeners and the three geofence
// lists). All run on the Java caller's thread: the entered geofences wait for the checker's queue, the
// stored ones are read from the database there.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "geofence/geofence_manager.h"
#include "geofence_model/geofence.h"
#include "geofence_model/geofence_event.h"
#include "geometry/site.h"
#include "jni/geofence/geofence_manager_listener_wrapper.h"
#include "jni/java_handle.h"
#include "jni/java_lists.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"

namespace {

constexpr const char* kGeofenceClass = "com/kavlorsys/core/geofence/Geofence";

std::shared_ptr<__KVRGeofence> geofenceOf(JNIEnv* env, jobject handle) {
  return KVR::readLocationAwareKind<__KVRGeofence>(env, handle);
}

std::shared_ptr<__KVRGeofenceManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRGeofenceManager>(env, handle);
}

}  // namespace

#define KVR_GEOFENCE_NATIVE(name) Java_com_kavlorsys_core_geofence_Geofence_##name
#define KVR_GEOFENCE_EVENT_NATIVE(name) Java_com_kavlorsys_core_geofence_GeofenceEvent_##name
#define KVR_GEOFENCE_MANAGER_NATIVE(name) Java_com_kavlorsys_core_management_internal_GeofenceManagerImpl_##name

extern "C" JNIEXPORT jstring JNICALL KVR_GEOFENCE_NATIVE(getTitle0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getTitle0", jstring(nullptr), [&]() -> jstring {
    auto geofence = geofenceOf(env, handle);
    return geofence ? KVR::stringToJstring(env, geofence->getTitle()) : nullptr;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_GEOFENCE_NATIVE(isInside0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("isInside0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto geofence = geofenceOf(env, handle);
    return geofence && geofence->isInside() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_GEOFENCE_NATIVE(isGlobal0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("isGlobal0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto geofence = geofenceOf(env, handle);
    return geofence && geofence->isGlobal() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jint JNICALL KVR_GEOFENCE_EVENT_NATIVE(getType0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getType0", jint(0), [&]() -> jint {
    auto event = KVR::readHandle<__KVRGeofenceEvent>(env, handle);
    return event ? static_cast<jint>(event->type) : 0;
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_GEOFENCE_EVENT_NATIVE(toString0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("toString0", jstring(nullptr), [&]() -> jstring {
    auto event = KVR::readHandle<__KVRGeofenceEvent>(env, handle);
    return event ? KVR::stringToJstring(env, event->toString()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOFENCE_EVENT_NATIVE(getGeofence0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getGeofence0", jobject(nullptr), [&]() -> jobject {
    auto event = KVR::readHandle<__KVRGeofenceEvent>(env, handle);
    return event ? KVR::makeHandle(env, event->geofence) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOFENCE_MANAGER_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                               jobject listener) {
  return KVR::addJavaListener<__KVRGeofenceManager, GeofenceManagerListenerWrapper>(env, handle, listener);
}

extern "C" JNIEXPORT void JNICALL KVR_GEOFENCE_MANAGER_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                               jobject wrapperHandle) {
  KVR::removeJavaListener<__KVRGeofenceManager, GeofenceManagerListenerWrapper>(env, handle, wrapperHandle);
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOFENCE_MANAGER_NATIVE(getInsideGeofences0)(JNIEnv* env, jobject,
                                                                                      jobject handle) {
  return KVR::guardNative("getInsideGeofences0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    return manager ? KVR::modelObjectsToJavaList(env, kGeofenceClass, manager->getInsideGeofences()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOFENCE_MANAGER_NATIVE(getGlobalGeofences0)(JNIEnv* env, jobject,
                                                                                      jobject handle) {
  return KVR::guardNative("getGlobalGeofences0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    return manager ? KVR::modelObjectsToJavaList(env, kGeofenceClass, manager->getGlobalGeofences()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOFENCE_MANAGER_NATIVE(getLevelGeofences0)(JNIEnv* env, jobject,
                                                                                     jobject handle, jobject site) {
  return KVR::guardNative("getLevelGeofences0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    auto place = KVR::readHandle<__KVRSite>(env, site);
    if (!manager || !place) return nullptr;
    return KVR::modelObjectsToJavaList(env, kGeofenceClass, manager->getLevelGeofences(*place));
  });
}
