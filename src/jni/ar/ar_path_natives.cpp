// Natives of com.kavlorsys.core.augmentedreality.model.ARPath and ARPathNode: the destination,
// directions and AR nodes of an AR path, the angle from its first leg to the user's heading, equality
// and binary forms. All run on the Java caller's thread without a lock: an announced AR path never
// changes, and every node, direction and location handed to Java is a new copy.
#include <jni.h>

#include <memory>
#include <string>

#include "ar_model/ar_path.h"
#include "foundation/serialization.h"
#include "jni/java_bytes.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_lists.h"
#include "jni/java_object.h"
#include "jni/java_serialized_node.h"
#include "jni/model_natives.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"

namespace {

constexpr const char* kARPathNodeClass = "com/kavlorsys/core/augmentedreality/model/ARPathNode";
constexpr const char* kPathDirectionClass = "com/kavlorsys/core/pathfinding/model/PathDirection";
constexpr const char* kARLocationClass = "com/kavlorsys/core/positioning/model/ARLocation";

std::shared_ptr<__KVRARPath> arPathOf(JNIEnv* env, jobject handle) { return KVR::readHandle<__KVRARPath>(env, handle); }

// Lent as a node of the AR path's list, or as a path's end (a location-aware handle).
std::shared_ptr<__KVRARPathNode> arNodeOf(JNIEnv* env, jobject handle) {
  return KVR::readLocationAwareKind<__KVRARPathNode>(env, handle);
}

}  // namespace

#define KVR_AR_PATH_NATIVE(name) Java_com_kavlorsys_core_augmentedreality_model_ARPath_##name
#define KVR_AR_PATH_NODE_NATIVE(name) Java_com_kavlorsys_core_augmentedreality_model_ARPathNode_##name

// ARPath

extern "C" JNIEXPORT jobject JNICALL KVR_AR_PATH_NATIVE(getDestination0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDestination0", jobject(nullptr), [&]() -> jobject {
    auto arPath = arPathOf(env, handle);
    if (!arPath || !arPath->_originalPath) return nullptr;
    return KVR::javaObjectFromLocationAware(env, arPath->_originalPath->_destination);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_AR_PATH_NATIVE(getDirections0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDirections0", jobject(nullptr), [&]() -> jobject {
    auto arPath = arPathOf(env, handle);
    if (!arPath) return nullptr;
    const std::vector<__KVRPathDirection> directions =
        arPath->_originalPath ? arPath->_originalPath->_directions : std::vector<__KVRPathDirection>();
    return KVR::copiesToJavaList(env, directions, kPathDirectionClass);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_AR_PATH_NATIVE(getNodes0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getNodes0", jobject(nullptr), [&]() -> jobject {
    auto arPath = arPathOf(env, handle);
    return arPath ? KVR::copiesToJavaList(env, arPath->_nodes, kARPathNodeClass) : nullptr;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_AR_PATH_NATIVE(getUserToPathDirection0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getUserToPathDirection0", jdouble(KVR::kUnsetCoordinate), [&]() -> jdouble {
    auto arPath = arPathOf(env, handle);
    return arPath ? arPath->getUserToPathDirection() : KVR::kUnsetCoordinate;
  });
}

KVR_RECORD_FORM_NATIVES(KVR_AR_PATH_NATIVE, __KVRARPath, arPathOf)

// ARPathNode

extern "C" JNIEXPORT jobject JNICALL KVR_AR_PATH_NODE_NATIVE(getARLocation0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getARLocation0", jobject(nullptr), [&]() -> jobject {
    auto node = arNodeOf(env, handle);
    if (!node) return nullptr;
    jobject location = KVR::makeHandle(env, std::make_shared<__KVRARLocation>(node->_arLocation));
    jobject object = KVR::newJavaModelObject(env, kARLocationClass, location);
    if (location) env->DeleteLocalRef(location);
    return object;
  });
}

KVR_MODEL_EQUALITY_NATIVE(KVR_AR_PATH_NODE_NATIVE, arNodeOf, std::equal_to<>())

KVR_NODE_FORM_NATIVES(KVR_AR_PATH_NODE_NATIVE, __KVRARPathNode, arNodeOf)
