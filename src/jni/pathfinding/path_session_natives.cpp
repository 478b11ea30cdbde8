// Natives of com.kavlorsys.core.pathfinding.session.PathSession: abort, the current path, source,
// destination, live direction, state and failure message of a navigation session, and its Java
// listeners. On the Java caller's thread; each read copies what it needs under the session's lock and
// builds the Java objects after it.
#include <jni.h>

#include <memory>
#include <string>

#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/pathfinding/path_session_listener_wrapper.h"
#include "jni/positioning/location_aware_objects.h"
#include "pathfinding_model/path.h"
#include "pathfinding/path_session.h"
#include "poi_model/poi.h"

namespace {

constexpr const char* kLocationClass = "com/kavlorsys/core/positioning/model/Location";

std::shared_ptr<__KVRPathSession> sessionOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRPathSession>(env, handle);
}

}  // namespace

#define KVR_PATH_SESSION_NATIVE(name) Java_com_kavlorsys_core_pathfinding_session_PathSession_##name

extern "C" JNIEXPORT void JNICALL KVR_PATH_SESSION_NATIVE(abort0)(JNIEnv* env, jobject, jobject handle) {
  KVR::guardNative("abort0", [&] {
    if (auto session = sessionOf(env, handle)) session->abort();
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_SESSION_NATIVE(getCurrentPath0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getCurrentPath0", jobject(nullptr), [&]() -> jobject {
    auto session = sessionOf(env, handle);
    std::shared_ptr<__KVRPath> path = session ? session->getCurrentPath() : nullptr;
    return path ? KVR::newJavaModelObjectOf(env, "com/kavlorsys/core/pathfinding/model/Path", path) : nullptr;
  });
}

// A point of interest comes as a Poi, anything else as a Location; no source as a Location without handle.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_SESSION_NATIVE(getSource0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getSource0", jobject(nullptr), [&]() -> jobject {
    auto session = sessionOf(env, handle);
    std::shared_ptr<__KVRLocationAware> source = session ? session->getSource() : nullptr;
    if (auto poi = std::dynamic_pointer_cast<__KVRPoi>(source)) {
      return KVR::newJavaModelObjectOf(env, "com/kavlorsys/core/poi/models/Poi", poi);
    }
    return KVR::newJavaModelObjectOf(env, kLocationClass, source);
  });
}

// The Java class of the destination's own kind, so that a plain location is never read as a feature.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_SESSION_NATIVE(getDestination0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getDestination0", jobject(nullptr), [&]() -> jobject {
    auto session = sessionOf(env, handle);
    std::shared_ptr<__KVRLocationAware> destination = session ? session->getDestination() : nullptr;
    if (!destination) return KVR::newJavaModelObject(env, kLocationClass, nullptr);
    return KVR::javaObjectFromLocationAware(env, destination);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_SESSION_NATIVE(getLiveDirection0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getLiveDirection0", jobject(nullptr), [&]() -> jobject {
    auto session = sessionOf(env, handle);
    if (!session) return nullptr;
    auto direction = std::make_shared<__KVRLiveDirection>(session->getLiveDirection());
    return KVR::newJavaModelObjectOf(env, "com/kavlorsys/core/pathfinding/model/LiveDirection", direction);
  });
}

extern "C" JNIEXPORT jint JNICALL KVR_PATH_SESSION_NATIVE(getState0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getState0", jint(0), [&]() -> jint {
    auto session = sessionOf(env, handle);
    return session ? static_cast<jint>(session->getState()) : 0;
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_PATH_SESSION_NATIVE(getFailureMessage0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getFailureMessage0", jstring(nullptr), [&]() -> jstring {
    auto session = sessionOf(env, handle);
    return session ? KVR::stringToJstring(env, session->getFailureMessage()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_SESSION_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                           jobject listener) {
  return KVR::addJavaListener<__KVRPathSession, PathSessionListenerWrapper>(env, handle, listener);
}

extern "C" JNIEXPORT void JNICALL KVR_PATH_SESSION_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                           jobject wrapperHandle) {
  KVR::removeJavaListener<__KVRPathSession, PathSessionListenerWrapper>(env, handle, wrapperHandle);
}
