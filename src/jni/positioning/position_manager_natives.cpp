// Natives of com.kavlorsys.core.management.internal.PositionManagerImpl: the current and the last
// valid calculated location as snapshots, a calculated location fed from outside, the service state
// and the registration of Java position listeners. Each takes the manager's handle (a null handle
// gives the neutral value) and runs on the Java caller's thread; only getServiceState0 waits for the
// manager's queue.
#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/java_lookup.h"
#include "jni/java_object.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "jni/positioning/position_manager_listener_wrapper.h"
#include "jni/positioning/positioning_service_state_objects.h"
#include "positioning/position_manager.h"

namespace {

constexpr const char* kJavaCalculatedLocationClass = "com/kavlorsys/core/positioning/model/CalculatedLocation";

// The returned pointer shares ownership, so the manager stays alive for the whole native call even
// if Java gives up its handle meanwhile.
std::shared_ptr<__KVRPositionManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRPositionManager>(env, handle);
}

// A new Java CalculatedLocation around its own copy of the location.
jobject javaCalculatedLocation(JNIEnv* env, const __KVRCalculatedLocation& location) {
  // Each call makes a separate copy, so a Java object from an earlier call keeps its old values
  // when the manager moves on.
  jobject handle = KVR::makeHandle(env, std::make_shared<__KVRCalculatedLocation>(location));
  if (!handle) return nullptr;
  jobject object = KVR::newJavaModelObject(env, kJavaCalculatedLocationClass, handle);
  env->DeleteLocalRef(handle);
  return object;
}

}  // namespace

// Builds the exported name for PositionManagerImpl. These are instance methods in Java, so the
// second parameter is the object rather than its class; it is not used, because the manager comes
// from the handle.
#define KVR_POSITION_MANAGER_NATIVE(name) Java_com_kavlorsys_core_management_internal_PositionManagerImpl_##name

extern "C" JNIEXPORT jobject JNICALL KVR_POSITION_MANAGER_NATIVE(getCurrentLocation0)(JNIEnv* env, jobject,
                                                                                     jobject handle) {
  return KVR::guardNative("getCurrentLocation0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    // A null result means that there was no manager or that the Java object could not be made; an
    // invalid location still comes back as an object.
    return manager ? javaCalculatedLocation(env, manager->getCurrentLocation()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POSITION_MANAGER_NATIVE(getLastValidLocation0)(JNIEnv* env, jobject,
                                                                                       jobject handle) {
  return KVR::guardNative("getLastValidLocation0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    return manager ? javaCalculatedLocation(env, manager->getLastValidLocation()) : nullptr;
  });
}

// Takes the Java model object itself, not its handle, and feeds the manager only if the native
// object behind it is a calculated location. A plain location is logged by the reader and dropped.
extern "C" JNIEXPORT void JNICALL KVR_POSITION_MANAGER_NATIVE(feedExternalCalculatedLocation0)(JNIEnv* env, jobject,
                                                                                              jobject handle,
                                                                                              jobject location) {
  KVR::guardNative("feedExternalCalculatedLocation0", [&] {
    std::shared_ptr<__KVRPositionManager> manager = managerOf(env, handle);
    if (!manager) return;
    jobject locationHandle = KVR::modelObjectHandle(env, location, KVR::kJavaLocationAwareClass);
    std::shared_ptr<__KVRCalculatedLocation> calculated = KVR::readCalculatedLocation(env, locationHandle);
    // Deleting the reference before the feed is fine, because calculated already shares ownership
    // of the object.
    if (locationHandle) env->DeleteLocalRef(locationHandle);
    if (calculated) manager->feedExternalCalculatedLocation(*calculated);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POSITION_MANAGER_NATIVE(getServiceState0)(JNIEnv* env, jobject,
                                                                                  jobject handle) {
  // The return type is spelled out because the lambda returns both nullptr and a jobject, from
  // which it could not be deduced.
  return KVR::guardNative("getServiceState0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    // Unknown when the manager's queue has stopped and the reading task never runs.
    __KVRPositioningServiceState state = manager->getServiceState();
    // The class is looked up for this call alone, which works because the thread comes from Java;
    // the listener wrapper has to keep a global reference instead. The local class must last until
    // the constant has been read.
    __KVRJavaLocalClass type(env, KVR::kJavaServiceStateClass);
    return KVR::javaServiceState(env, type.get(), state);
  });
}

// Wraps the Java listener, registers the wrapper and returns a handle that owns it. Java has to
// keep that handle: the manager holds the wrapper only weakly, so callbacks stop once the last
// owner is gone. Adding the same listener twice makes two wrappers, each with its own handle.
extern "C" JNIEXPORT jobject JNICALL KVR_POSITION_MANAGER_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                              jobject listener) {
  return KVR::guardNative("addListener0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRPositionManager> manager = managerOf(env, handle);
    if (!manager) return nullptr;
    auto wrapper = std::make_shared<PositionManagerListenerWrapper>(env, listener);
    manager->addListener(wrapper, nullptr);
    // If no handle can be made, the wrapper loses its last owner on return and the registration
    // lapses with it.
    return KVR::makeHandle(env, wrapper);
  });
}

// Expects the handle from addListener0, not the listener, since the manager knows the wrapper and
// not the Java object inside it.
extern "C" JNIEXPORT void JNICALL KVR_POSITION_MANAGER_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                              jobject wrapperHandle) {
  KVR::guardNative("removeListener0", [&] {
    std::shared_ptr<__KVRPositionManager> manager = managerOf(env, handle);
    if (!manager) return;
    // A null wrapper handle is passed over quietly and never reaches the reader; there is then
    // nothing to remove.
    std::shared_ptr<PositionManagerListenerWrapper> wrapper =
        wrapperHandle ? KVR::readHandle<PositionManagerListenerWrapper>(env, wrapperHandle) : nullptr;
    if (wrapper) manager->removeListener(wrapper);
  });
}
