// Natives of the Java model classes Poi, PoiContainer and PoiGroup (com.kavlorsys.core.poi.models):
// the translated texts, properties, equality and binary form of a point of interest, the lists of a
// container and the texts of a group. All run on the Java caller's thread without the manager's queue;
// points of interest are read-only once loaded, and the two lazy fills (a group's order, a container's
// list) take the object's own mutex.
#include <jni.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "jni/java_bytes.h"
#include "jni/java_handle.h"
#include "jni/java_lists.h"
#include "jni/java_string.h"
#include "jni/model_natives.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"

namespace {

// Points are read through the location-aware helpers and not with readHandle<__KVRPoi>, as
// containers and groups are with their own types. A new native of Poi has to use this function
// too, so that it agrees with the others on what the handle holds.
std::shared_ptr<__KVRPoi> poiOf(JNIEnv* env, jobject handle) {
  return KVR::readLocationAwareKind<__KVRPoi>(env, handle);
}

// Common body of the natives that return one text. The reader is a plain function pointer, so only
// a lambda without captures can be passed; one that captured env, say, would not compile. Java
// gets null when there is no point, which differs from an empty text of an existing point.
jstring poiText(JNIEnv* env, jobject handle, const char* native, std::string (*read)(const __KVRPoi& poi)) {
  return KVR::guardNative(native, jstring(nullptr), [&]() -> jstring {
    auto poi = poiOf(env, handle);
    return poi ? KVR::stringToJstring(env, read(*poi)) : nullptr;
  });
}

// The text of a plain property; "" when the point has none.
std::string propertyText(const __KVRPoi& poi, const std::string& key) {
  // The map is const, so the lookup goes through find: operator[] is not available on a const map,
  // and on a mutable one it would insert the missing key into a point that is meant to stay
  // unchanged.
  const auto& properties = poi.getProperties();
  auto found = properties.find(key);
  return found == properties.end() ? std::string() : found->second.getData();
}

// Takes a pointer to a const member function, so title, type and description share one body. The
// reference that the member returns stays valid during the conversion because the local shared
// pointer holds the group.
jstring groupText(JNIEnv* env, jobject handle, const char* native, const std::string& (__KVRPoiGroup::*text)() const) {
  return KVR::guardNative(native, jstring(nullptr), [&]() -> jstring {
    auto group = KVR::readHandle<__KVRPoiGroup>(env, handle);
    // The inner parentheses are required, as a call binds tighter than .*, and the group is
    // dereferenced first because shared_ptr offers no ->*.
    return group ? KVR::stringToJstring(env, ((*group).*text)()) : nullptr;
  });
}

}  // namespace

// One prefix for each Java class keeps equal method names apart: getTitle0 exists for Poi and for
// PoiGroup, and getPoiList0 for PoiContainer and for PoiGroup, each under its own symbol.
#define KVR_POI_NATIVE(name) Java_com_kavlorsys_core_poi_models_Poi_##name
#define KVR_POI_CONTAINER_NATIVE(name) Java_com_kavlorsys_core_poi_models_PoiContainer_##name
#define KVR_POI_GROUP_NATIVE(name) Java_com_kavlorsys_core_poi_models_PoiGroup_##name

extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(getTitle0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "getTitle0", [](const __KVRPoi& poi) { return poi.getTitle(true); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(getDescription0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "getDescription0", [](const __KVRPoi& poi) { return poi.getDescription(true); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(getSearchType0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "getSearchType0", [](const __KVRPoi& poi) { return poi.getSearchType(true); });
}

// The key is matched exactly, including case. A point without this property gives "", while a
// handle without a point gives null; the same holds for the icon below.
extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(getImageUrl0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "getImageUrl0", [](const __KVRPoi& poi) { return propertyText(poi, "imageUrl"); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(getIconUrl0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "getIconUrl0", [](const __KVRPoi& poi) { return propertyText(poi, "iconUrl"); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_NATIVE(toString0)(JNIEnv* env, jclass, jobject handle) {
  return poiText(env, handle, "toString0", [](const __KVRPoi& poi) { return poi.toString(); });
}

// Returns a Java list, so it cannot go through poiText and repeats its null handling.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_NATIVE(getKeywords0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getKeywords0", jobject(nullptr), [&]() -> jobject {
    auto poi = poiOf(env, handle);
    return poi ? KVR::stringVectorToJavaList(env, poi->getKeywords(true)) : nullptr;
  });
}

// Generates the equality native under the Poi prefix; both the reader and the comparison are given
// here, so it accepts the same handles as the natives above.
KVR_MODEL_EQUALITY_NATIVE(KVR_POI_NATIVE, poiOf, &__KVRPoi::isEqual)

extern "C" JNIEXPORT jboolean JNICALL KVR_POI_NATIVE(isPoi0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("isPoi0", jboolean(JNI_FALSE), [&]() -> jboolean {
    // The handle is read as the general location-aware type, and the cast then tests the real type
    // of the object. Casting a null pointer gives null, so a missing object answers JNI_FALSE,
    // while a class derived from __KVRPoi would answer JNI_TRUE.
    return std::dynamic_pointer_cast<__KVRPoi>(KVR::readLocationAware(env, handle)) ? JNI_TRUE : JNI_FALSE;
  });
}

KVR_NODE_FORM_NATIVES(KVR_POI_NATIVE, __KVRPoi, poiOf)

extern "C" JNIEXPORT jobject JNICALL KVR_POI_CONTAINER_NATIVE(getPoiList0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getPoiList0", jobject(nullptr), [&]() -> jobject {
    auto container = KVR::readHandle<__KVRPoiContainer>(env, handle);
    // The flat list may first have to be filled from the groups, so this call can do more than a
    // plain read; getPoiGroupList0 hands out the groups as they are.
    return container ? KVR::handlesToJavaList(env, container->getPoisFilledFromGroups()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_CONTAINER_NATIVE(getPoiGroupList0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getPoiGroupList0", jobject(nullptr), [&]() -> jobject {
    auto container = KVR::readHandle<__KVRPoiContainer>(env, handle);
    return container ? KVR::handlesToJavaList(env, container->_groups) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_CONTAINER_NATIVE(createPoiContainerFromPoiGroup0)(JNIEnv* env, jclass,
                                                                                               jobject handle) {
  // The result is a container even when there is no group or the group has no points; it then
  // simply has no groups. A group of three points gives one entry in _groups, not three.
  return KVR::guardNative("createPoiContainerFromPoiGroup0", jobject(nullptr), [&]() -> jobject {
    auto container = std::make_shared<__KVRPoiContainer>();
    auto group = KVR::readHandle<__KVRPoiGroup>(env, handle);
    // Only the shared pointer is stored, so the new container and the Java group refer to the same
    // object. The flat list is not touched here and is left to getPoisFilledFromGroups.
    if (group && !group->getPois().empty()) container->_groups.push_back(group);
    return KVR::makeHandle(env, container);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_CONTAINER_NATIVE(createPoiContainerFromPoi0)(JNIEnv* env, jclass,
                                                                                          jobject handle) {
  return KVR::guardNative("createPoiContainerFromPoi0", jobject(nullptr), [&]() -> jobject {
    auto poi = poiOf(env, handle);
    // No point makes an empty container: a group of a missing point would have nothing to name it.
    return KVR::makeHandle(env, poi ? std::make_shared<__KVRPoiContainer>(poi) : std::make_shared<__KVRPoiContainer>());
  });
}

// Asks the group itself, so the points come in the group's own order.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_GROUP_NATIVE(getPoiList0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getPoiList0", jobject(nullptr), [&]() -> jobject {
    auto group = KVR::readHandle<__KVRPoiGroup>(env, handle);
    return group ? KVR::handlesToJavaList(env, group->getPois()) : nullptr;
  });
}

// The member pointer alone decides which text is read in this native and the two after it.
extern "C" JNIEXPORT jstring JNICALL KVR_POI_GROUP_NATIVE(getTitle0)(JNIEnv* env, jclass, jobject handle) {
  return groupText(env, handle, "getTitle0", &__KVRPoiGroup::title);
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_GROUP_NATIVE(getType0)(JNIEnv* env, jclass, jobject handle) {
  return groupText(env, handle, "getType0", &__KVRPoiGroup::type);
}

extern "C" JNIEXPORT jstring JNICALL KVR_POI_GROUP_NATIVE(getDescription0)(JNIEnv* env, jclass, jobject handle) {
  return groupText(env, handle, "getDescription0", &__KVRPoiGroup::description);
}
