// Natives of the path model's Java classes Path, PathNode, PathDirection and GraphNode
// (com.kavlorsys.core.pathfinding.model): getters, node and direction lists, unit conversions,
// equality, binary forms and the direction factory. All run on the Java caller's thread without a lock:
// every node, direction and location handed to Java is a new copy, so Java never shares one with the
// path it came from.
#include <jni.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "graph_model/graph_node.h"
#include "graph_model/type_code_display_name.h"
#include "jni/java_bytes.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_lists.h"
#include "jni/java_object.h"
#include "jni/java_serialized_node.h"
#include "jni/java_string.h"
#include "jni/model_natives.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "pathfinding/live_direction.h"
#include "pathfinding_model/path.h"
#include "pathfinding_model/path_direction.h"
#include "pathfinding_model/path_node.h"

namespace {

// Path and PathDirection both convert with these factors, so the same metres give the same figure
// on either class: 1000 m is 0.621371 miles and 3280.84 feet.
constexpr double kMilesPerMetre = 0.000621371;
constexpr double kFeetPerMetre = 3.28084;
constexpr const char* kPathNodeClass = "com/kavlorsys/core/pathfinding/model/PathNode";
constexpr const char* kPathDirectionClass = "com/kavlorsys/core/pathfinding/model/PathDirection";
constexpr const char* kLocationClass = "com/kavlorsys/core/positioning/model/Location";

// The shared pointer returned keeps the path alive for the rest of the native that holds it. It
// can be empty, so callers test it before reading a member.
std::shared_ptr<__KVRPath> pathOf(JNIEnv* env, jobject handle) { return KVR::readHandle<__KVRPath>(env, handle); }

// Lent as a path node of a list, or as a path's end (a location-aware handle).
std::shared_ptr<__KVRPathNode> nodeOf(JNIEnv* env, jobject handle) {
  return KVR::readLocationAwareKind<__KVRPathNode>(env, handle);
}

std::shared_ptr<__KVRPathDirection> directionOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRPathDirection>(env, handle);
}

// One body for the four list getters of Path: the pointer to member picks the vector, and Element
// is deduced from it. classPath has to be matched to Element by hand, because pairing a vector of
// nodes with the direction class would still compile.
template <typename Element>
jobject pathList(JNIEnv* env, jobject handle, const char* native, std::vector<Element> __KVRPath::*member,
                 const char* classPath) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    auto path = pathOf(env, handle);
    return path ? KVR::copiesToJavaList(env, (*path).*member, classPath) : nullptr;
  });
}

// The value of one of the enum classes of the path model, by its stored code.
jobject javaEnumOf(JNIEnv* env, const char* classPath, const char* signature, jint code) {
  jclass type = env->FindClass(classPath);
  // The clear stands first in the condition so that it runs after every lookup: with an exception
  // left pending, most of the JNI calls that follow would not be allowed.
  if (KVR::clearJavaException(env, classPath) || !type) return nullptr;
  // Every Java enum has valueOf(String). The signature given by the caller selects an overload
  // that takes an int and returns the enum, which the Java class has to declare itself.
  jmethodID valueOf = env->GetStaticMethodID(type, "valueOf", signature);
  jobject value = nullptr;
  if (!KVR::clearJavaException(env, "GetStaticMethodID valueOf") && valueOf) {
    value = env->CallStaticObjectMethod(type, valueOf, code);
    // After a throw the returned reference means nothing, so a code that valueOf rejects with an
    // exception ends as null and not as a Java exception in the caller.
    if (KVR::clearJavaException(env, "valueOf")) value = nullptr;
  }
  env->DeleteLocalRef(type);
  return value;
}

// Chooses the message type that createCppPathDirection stores beside a direction type. The two
// codes follow no common offset: 0 gives 6, 3 gives 4 and 12 gives 5. Types 4, 5 and 6, negative
// ones and those above 12 fall to the default, 0.
int32_t messageTypeOfDirection(int32_t directionType) {
  switch (directionType) {
    case 0: return 6;
    case 1: return 3;
    case 2: return 7;
    case 3: return 4;
    case 7: return 8;
    case 8: return 10;
    case 9: return 9;
    case 10: return 11;
    case 11: return 13;
    case 12: return 5;
    default: return 0;
  }
}

}  // namespace

// The VM links a native by its exported name, built here by token pasting:
// KVR_PATH_NATIVE(getNodes0) becomes Java_com_kavlorsys_core_pathfinding_model_Path_getNodes0.
// Renaming the Java package, class or method without changing these names leaves the native
// unresolved, which shows only as an UnsatisfiedLinkError when Java calls it.
#define KVR_PATH_NATIVE(name) Java_com_kavlorsys_core_pathfinding_model_Path_##name
#define KVR_PATH_NODE_NATIVE(name) Java_com_kavlorsys_core_pathfinding_model_PathNode_##name
#define KVR_PATH_DIRECTION_NATIVE(name) Java_com_kavlorsys_core_pathfinding_model_PathDirection_##name
#define KVR_LIVE_DIRECTION_NATIVE(name) Java_com_kavlorsys_core_pathfinding_model_LiveDirection_##name
#define KVR_GRAPH_NODE_NATIVE(name) Java_com_kavlorsys_core_pathfinding_model_GraphNode_##name

// Path

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getSource0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getSource0", jobject(nullptr), [&]() -> jobject {
    auto path = pathOf(env, handle);
    return path ? KVR::javaObjectFromLocationAware(env, path->_source) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getDestination0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDestination0", jobject(nullptr), [&]() -> jobject {
    auto path = pathOf(env, handle);
    return path ? KVR::javaObjectFromLocationAware(env, path->_destination) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getNodes0)(JNIEnv* env, jclass, jobject handle) {
  return pathList(env, handle, "getNodes0", &__KVRPath::_nodes, kPathNodeClass);
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getMetroNodes0)(JNIEnv* env, jclass, jobject handle) {
  return pathList(env, handle, "getMetroNodes0", &__KVRPath::_metroNodes, kPathNodeClass);
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getDirectionNodes0)(JNIEnv* env, jclass, jobject handle) {
  return pathList(env, handle, "getDirectionNodes0", &__KVRPath::_directionalNodes, kPathNodeClass);
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_NATIVE(getDirections0)(JNIEnv* env, jclass, jobject handle) {
  return pathList(env, handle, "getDirections0", &__KVRPath::_directions, kPathDirectionClass);
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NATIVE(getWalkingDistance0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getWalkingDistance0", jdouble(0), [&]() -> jdouble {
    auto path = pathOf(env, handle);
    return path ? path->_walkingDistance : 0.0;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NATIVE(getTravelTime0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getTravelTime0", jdouble(0), [&]() -> jdouble {
    auto path = pathOf(env, handle);
    return path ? path->_travelTime : 0.0;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NATIVE(getTravelTimeInMinutes0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getTravelTimeInMinutes0", jdouble(0), [&]() -> jdouble {
    auto path = pathOf(env, handle);
    if (!path) return 0.0;
    // std::round takes halves away from zero: 150 s is 2.5 and gives 3, 89 s is about 1.48 and
    // gives 1, and 29 s gives 0.
    const double minutes = std::round(path->_travelTime / 60.0);
    // A time beyond the 32-bit range (none a real route takes) stays as rounded.
    if (!(std::fabs(minutes) < 2147483647.0)) return minutes;
    // The range test above is written as a negation so that NaN, for which the < is false, also
    // returns early; converting NaN or an out-of-range double to int32_t would be undefined
    // behaviour. The trip through the integer leaves whole values as they are and turns a negative
    // zero into 0.
    return static_cast<double>(static_cast<int32_t>(minutes));
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NATIVE(getDistanceInMiles0)(JNIEnv*, jclass, jdouble metres) {
  return metres * kMilesPerMetre;
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NATIVE(getDistanceInFeet0)(JNIEnv*, jclass, jdouble metres) {
  return metres * kFeetPerMetre;
}

KVR_RECORD_FORM_NATIVES(KVR_PATH_NATIVE, __KVRPath, pathOf)

extern "C" JNIEXPORT jboolean JNICALL KVR_PATH_NATIVE(isEqual0)(JNIEnv* env, jclass, jobject a, jobject b) {
  return KVR::guardNative("isEqual0", jboolean(JNI_FALSE), [&]() -> jboolean {
    // The same native path, not equal contents; two missing paths are the same.
    std::shared_ptr<__KVRPath> first = a ? pathOf(env, a) : nullptr;
    // A Java null skips the read, so null against null compares two empty pointers and gives true,
    // while null against a readable path gives false. Two different handles of one __KVRPath also
    // give true.
    std::shared_ptr<__KVRPath> second = b ? pathOf(env, b) : nullptr;
    return first == second ? JNI_TRUE : JNI_FALSE;
  });
}

// PathNode

extern "C" JNIEXPORT jstring JNICALL KVR_PATH_NODE_NATIVE(getPortalGroupId0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getPortalGroupId0", jstring(nullptr), [&]() -> jstring {
    auto node = nodeOf(env, handle);
    return node ? KVR::stringToJstring(env, node->_portalInfo._groupId.toString()) : nullptr;
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_PATH_NODE_NATIVE(getTypeCode0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getTypeCode0", jstring(nullptr), [&]() -> jstring {
    auto node = nodeOf(env, handle);
    if (!node) return nullptr;
    // A node that is not a portal answers graph-node whatever its portal info contains; the stored
    // code is used for portals only.
    return KVR::stringToJstring(env, node->isPortal() ? node->_portalInfo._typeCode : std::string("graph-node"));
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_PATH_NODE_NATIVE(isPortal0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("isPortal0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto node = nodeOf(env, handle);
    return node && node->isPortal() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_NODE_NATIVE(getTravelTime0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getTravelTime0", jdouble(0), [&]() -> jdouble {
    auto node = nodeOf(env, handle);
    return node ? node->_portalInfo._travelTime : 0.0;
  });
}

// The last argument is the comparison: std::equal_to<>() applies operator==, while GraphNode below
// hands over its isEqual method and Path compares pointers. A change to what counts as equal has
// to be made for each class.
KVR_MODEL_EQUALITY_NATIVE(KVR_PATH_NODE_NATIVE, nodeOf, std::equal_to<>())

KVR_NODE_FORM_NATIVES(KVR_PATH_NODE_NATIVE, __KVRPathNode, nodeOf)

// PathDirection

extern "C" JNIEXPORT jstring JNICALL KVR_PATH_DIRECTION_NATIVE(getNodeType0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getNodeType0", jstring(nullptr), [&]() -> jstring {
    auto direction = directionOf(env, handle);
    // The stored type code as it is, with no graph-node substitute as in PathNode's getTypeCode0.
    // For a direction made by createCppPathDirection it is the code built from the nodeType given
    // there.
    return direction ? KVR::stringToJstring(env, direction->_portalInfo._typeCode) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_DIRECTION_NATIVE(getDirectionType0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDirectionType0", jobject(nullptr), [&]() -> jobject {
    auto direction = directionOf(env, handle);
    if (!direction) return nullptr;
    return javaEnumOf(env, "com/kavlorsys/core/pathfinding/model/PathDirectionType",
                      "(I)Lcom/kavlorsys/core/pathfinding/model/PathDirectionType;", direction->_directionType);
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_PATH_DIRECTION_NATIVE(getMessage0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getMessage0", jstring(nullptr), [&]() -> jstring {
    auto direction = directionOf(env, handle);
    return direction ? KVR::stringToJstring(env, direction->_message) : nullptr;
  });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_PATH_DIRECTION_NATIVE(getOrientation0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getOrientation0", jfloat(0), [&]() -> jfloat {
    auto direction = directionOf(env, handle);
    // Java gets single precision here, about seven significant digits, as for distance and
    // duration below; LiveDirection hands out its distance and time as doubles.
    return direction ? static_cast<jfloat>(direction->_orientation) : 0.0f;
  });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_PATH_DIRECTION_NATIVE(getDistance0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDistance0", jfloat(0), [&]() -> jfloat {
    auto direction = directionOf(env, handle);
    return direction ? static_cast<jfloat>(direction->_distance) : 0.0f;
  });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_PATH_DIRECTION_NATIVE(getDuration0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getDuration0", jfloat(0), [&]() -> jfloat {
    auto direction = directionOf(env, handle);
    return direction ? static_cast<jfloat>(direction->_duration) : 0.0f;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_DIRECTION_NATIVE(getDistanceInMiles0)(JNIEnv*, jclass, jdouble metres) {
  return metres * kMilesPerMetre;
}

extern "C" JNIEXPORT jdouble JNICALL KVR_PATH_DIRECTION_NATIVE(getDistanceInFeet0)(JNIEnv*, jclass, jdouble metres) {
  return metres * kFeetPerMetre;
}

extern "C" JNIEXPORT jobject JNICALL KVR_PATH_DIRECTION_NATIVE(getLocation0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getLocation0", jobject(nullptr), [&]() -> jobject {
    auto direction = directionOf(env, handle);
    if (!direction) return nullptr;
    // The location is a member of the direction, so it is copied into a shared object of its own,
    // which stays valid after the direction is released.
    return KVR::newJavaModelObjectOf(env, kLocationClass, std::make_shared<__KVRLocation>(direction->_location));
  });
}

// Builds a direction from Java values and returns a handle, not a PathDirection object. The
// location is read first because no direction can be made without one: if it cannot be read, the
// result is null and the other arguments are never looked at.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_DIRECTION_NATIVE(createCppPathDirection)(
    JNIEnv* env, jclass, jobject location, jstring nodeType, jint directionType, jstring message, jfloat orientation,
    jfloat distance, jfloat duration) {
  return KVR::guardNative("createCppPathDirection", jobject(nullptr), [&]() -> jobject {
    jobject locationHandle = KVR::modelObjectHandle(env, location, kLocationClass);
    std::shared_ptr<__KVRLocation> point = KVR::readLocation(env, locationHandle);
    // The reference to the handle can go as soon as the read is done, since point holds the native
    // location from then on. Deleting it before the null test covers both outcomes.
    if (locationHandle) env->DeleteLocalRef(locationHandle);
    if (!point) return nullptr;
    const std::string type = KVR::jstringToString(env, nodeType);
    // Only the type code comes from the caller, and the display name is derived from it. The
    // remaining arguments are fixed, so every direction made here carries a default-constructed
    // __KVRUuid, a zero and two false flags.
    const __KVRTransitionInfo portal(type, KVR::typeCodeDisplayName(type), __KVRUuid(), 0.0, false, false);
    // directionType goes in twice, as given and mapped: 8 is stored as 8 with message type 10,
    // whereas 5 is stored as 5 with message type 0.
    return KVR::makeHandle(env, std::make_shared<__KVRPathDirection>(
                                    *point, directionType, KVR::jstringToString(env, message),
                                    messageTypeOfDirection(directionType), orientation, distance, duration, portal));
  });
}

// LiveDirection

namespace {

std::shared_ptr<__KVRLiveDirection> liveDirectionOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRLiveDirection>(env, handle);
}

// Shared body of the LiveDirection getters. Result is deduced from neutral, which is why callers
// write jobject(nullptr) or jdouble(0): a bare nullptr or 0 would deduce another type. neutral is
// handed to the guard and is also the answer for a missing direction; read runs only on an
// existing one.
template <typename Result, typename Read>
Result liveDirectionValue(JNIEnv* env, jobject handle, const char* native, Result neutral, Read read) {
  return KVR::guardNative(native, neutral, [&]() -> Result {
    auto direction = liveDirectionOf(env, handle);
    return direction ? read(env, *direction) : neutral;
  });
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL KVR_LIVE_DIRECTION_NATIVE(getLiveDirectionType0)(JNIEnv* env, jclass,
                                                                                      jobject handle) {
  return liveDirectionValue(env, handle, "getLiveDirectionType0", jobject(nullptr),
                            [](JNIEnv* e, const __KVRLiveDirection& d) {
                              return javaEnumOf(e, "com/kavlorsys/core/pathfinding/model/LiveDirectionType",
                                                "(I)Lcom/kavlorsys/core/pathfinding/model/LiveDirectionType;", d._type);
                            });
}

extern "C" JNIEXPORT jstring JNICALL KVR_LIVE_DIRECTION_NATIVE(getLiveDirectionMessage0)(JNIEnv* env, jclass,
                                                                                         jobject handle) {
  return liveDirectionValue(env, handle, "getLiveDirectionMessage0", jstring(nullptr),
                            [](JNIEnv* e, const __KVRLiveDirection& d) { return KVR::stringToJstring(e, d._message); });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LIVE_DIRECTION_NATIVE(getLiveDirectionMessageType0)(JNIEnv* env, jclass,
                                                                                             jobject handle) {
  return liveDirectionValue(
      env, handle, "getLiveDirectionMessageType0", jobject(nullptr), [](JNIEnv* e, const __KVRLiveDirection& d) {
        // The message type is a code of its own with its own Java enum. It is read from
        // _messageType here, not worked out from the direction type as createCppPathDirection does
        // for a path direction.
        return javaEnumOf(e, "com/kavlorsys/core/pathfinding/model/LiveDirectionMessageType",
                          "(I)Lcom/kavlorsys/core/pathfinding/model/LiveDirectionMessageType;", d._messageType);
      });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_LIVE_DIRECTION_NATIVE(getLiveDirectionDistance0)(JNIEnv* env, jclass,
                                                                                          jobject handle) {
  return liveDirectionValue(env, handle, "getLiveDirectionDistance0", jdouble(0),
                            [](JNIEnv*, const __KVRLiveDirection& d) { return d._distance; });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_LIVE_DIRECTION_NATIVE(getLiveDirectionTime0)(JNIEnv* env, jclass,
                                                                                      jobject handle) {
  return liveDirectionValue(env, handle, "getLiveDirectionTime0", jdouble(0),
                            [](JNIEnv*, const __KVRLiveDirection& d) { return d._duration; });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_LIVE_DIRECTION_NATIVE(getShouldDisplayDistance0)(JNIEnv* env, jclass,
                                                                                           jobject handle) {
  return liveDirectionValue(
      env, handle, "getShouldDisplayDistance0", jboolean(JNI_FALSE),
      [](JNIEnv*, const __KVRLiveDirection& d) -> jboolean { return d._shouldDisplayDistance ? JNI_TRUE : JNI_FALSE; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_LIVE_DIRECTION_NATIVE(getTransitionType0)(JNIEnv* env, jclass,
                                                                                   jobject handle) {
  // Same source as PathDirection's getNodeType0, the type code in the portal info, under another
  // Java name.
  return liveDirectionValue(
      env, handle, "getTransitionType0", jstring(nullptr),
      [](JNIEnv* e, const __KVRLiveDirection& d) { return KVR::stringToJstring(e, d._portalInfo._typeCode); });
}

// GraphNode

extern "C" JNIEXPORT jstring JNICALL KVR_GRAPH_NODE_NATIVE(getPortalGroupId0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getPortalGroupId0", jstring(nullptr), [&]() -> jstring {
    auto node = KVR::readLocationAwareKind<__KVRGraphNode>(env, handle);
    return node ? KVR::stringToJstring(env, node->getPortalGroupId().toString()) : nullptr;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_GRAPH_NODE_NATIVE(isPortal0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("isPortal0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto node = KVR::readLocationAwareKind<__KVRGraphNode>(env, handle);
    return node && node->isPortal() ? JNI_TRUE : JNI_FALSE;
  });
}

// The reader is passed as macro text, where a comma outside parentheses starts a new argument; it
// works unwrapped because the template is given a single type.
KVR_MODEL_EQUALITY_NATIVE(KVR_GRAPH_NODE_NATIVE, KVR::readLocationAwareKind<__KVRGraphNode>, &__KVRGraphNode::isEqual)

KVR_NODE_FORM_NATIVES(KVR_GRAPH_NODE_NATIVE, __KVRGraphNode, KVR::readLocationAwareKind<__KVRGraphNode>)
