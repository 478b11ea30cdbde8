// Natives of the site content classes of com.kavlorsys.core.management.models: Site, Building, Level
// and MappedBeacon, and the invalid site, building and level of their companion objects. They read the
// manager's cached model objects directly, on the Java caller's thread and without a lock: the manager
// completes them while loading and never changes them afterwards (a reload makes new ones).
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/number_conversion.h"
#include "geometry/building.h"
#include "geometry/geo_polygon.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "input_model/mapped_beacon.h"
#include "jni/geometry/geometry_objects.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"

namespace {

// Class paths in JNI's slash form, passed to childList as the element class of a site's buildings
// and of a building's levels. If the Java classes move to another package or are renamed, these
// strings must follow.
constexpr const char* kBuildingClass = "com/kavlorsys/core/management/models/Building";
constexpr const char* kLevelClass = "com/kavlorsys/core/management/models/Level";

// Reads one integer of the object behind a handle. The reader is a plain function pointer, so only
// lambdas without captures convert to it, and callers name T themselves (readInteger<__KVRSite>)
// because it cannot be deduced from a lambda.
template <typename T>
jint readInteger(JNIEnv* env, jobject handle, const char* native, int (*read)(const T&)) {
  return KVR::guardNative(native, jint(KVR::kUnsetInteger), [&]() -> jint {
    std::shared_ptr<T> object = KVR::readHandle<T>(env, handle);
    // A handle without an object gives the same number that getInvalidSite0 stores as its
    // identifier, so Java sees one "unset" value in both cases.
    return object ? read(*object) : KVR::kUnsetInteger;
  });
}

// Text counterpart of readInteger. The reader returns its string by value, so the conversion works
// on a copy that lives until stringToJstring has returned, and the cached text is never handed out
// itself.
template <typename T>
jstring readText(JNIEnv* env, jobject handle, const char* native, std::string (*read)(const T&)) {
  return KVR::guardNative(native, jstring(nullptr), [&]() -> jstring {
    std::shared_ptr<T> object = KVR::readHandle<T>(env, handle);
    // Null means that there was no object; a title that is merely empty still goes through
    // stringToJstring.
    return object ? KVR::stringToJstring(env, read(*object)) : nullptr;
  });
}

// Works for any model type with a _boundingBox member. No argument mentions T, so each caller has
// to name it.
template <typename T>
jobject readBoundingBox(JNIEnv* env, jobject handle, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    // This local shared_ptr is an owner of its own: the object outlives the read even if the
    // cleaner deletes the handle's holder or a reload drops the cached object in the meantime. The
    // other readers here rely on the same thing.
    std::shared_ptr<T> object = KVR::readHandle<T>(env, handle);
    return object ? KVR::javaBoundingBox(env, object->_boundingBox) : nullptr;
  });
}

// A new list of Java model objects sharing the children, made from a copy of the vector; an empty entry
// gives an object around a null handle.
template <typename T>
jobject childList(JNIEnv* env, std::vector<std::shared_ptr<T>> children, const char* classPath) {
  jobject list = KVR::newJavaList(env);
  if (!list) return nullptr;
  for (const std::shared_ptr<T>& child : children) {
    jobject handle = KVR::makeHandle(env, child);
    jobject element = KVR::newJavaModelObject(env, classPath, handle);
    // Drops the local reference in each pass. Otherwise one per child would stay until the native
    // returns, and a long list could fill the local reference table.
    if (handle) env->DeleteLocalRef(handle);
    // A failure ends the loop but keeps what was added: if no element can be made for the third of
    // five children, Java gets a list of two, not null.
    if (!element || !KVR::addToJavaList(env, list, element)) break;
  }
  return list;
}

// A handle of the parent while it lives; null once it is gone or when there never was one.
template <typename Child, typename Parent>
jobject parentHandle(JNIEnv* env, jobject handle, const char* native, std::weak_ptr<Parent> Child::*parent) {
  // Child and Parent are both deduced from the member pointer: &__KVRBuilding::_site makes them
  // __KVRBuilding and __KVRSite. Parents own their children through shared_ptr, so the way back is
  // weak; a strong one would form a cycle that never frees either side.
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<Child> child = KVR::readHandle<Child>(env, handle);
    // lock() takes a share of the parent or gives an empty pointer in one step, so the parent
    // cannot vanish between a test and its use. A handle of the child alone does not keep the
    // parent alive, but the handle made here does.
    return child ? KVR::makeHandle(env, ((*child).*parent).lock()) : nullptr;
  });
}

}  // namespace

// These macros paste the method name onto JNI's mangled class name: KVR_SITE_NATIVE(getTitle0)
// becomes Java_com_kavlorsys_core_management_models_Site_getTitle0. The virtual machine finds the
// functions by these exact names, so a method renamed on one side only fails with
// UnsatisfiedLinkError when Java first calls it.
#define KVR_SITE_NATIVE(name) Java_com_kavlorsys_core_management_models_Site_##name
#define KVR_BUILDING_NATIVE(name) Java_com_kavlorsys_core_management_models_Building_##name
#define KVR_LEVEL_NATIVE(name) Java_com_kavlorsys_core_management_models_Level_##name
#define KVR_BEACON_NATIVE(name) Java_com_kavlorsys_core_management_models_MappedBeacon_##name

// Site

extern "C" JNIEXPORT jint JNICALL KVR_SITE_NATIVE(getInternalIdentifier0)(JNIEnv* env, jobject, jobject handle) {
  return readInteger<__KVRSite>(env, handle, "getInternalIdentifier0",
                                [](const __KVRSite& site) { return site._internalIdentifier; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_SITE_NATIVE(getExternalIdentifier0)(JNIEnv* env, jobject, jobject handle) {
  return readText<__KVRSite>(env, handle, "getExternalIdentifier0",
                             [](const __KVRSite& site) { return site._externalIdentifier; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_SITE_NATIVE(getTitle0)(JNIEnv* env, jobject, jobject handle) {
  return readText<__KVRSite>(env, handle, "getTitle0", [](const __KVRSite& site) { return site._title; });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_NATIVE(getBuildings0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getBuildings0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRSite> site = KVR::readHandle<__KVRSite>(env, handle);
    // A site without buildings gives an empty list; null is left for a missing site or a list that
    // could not be created. Each call builds a new list, so Java may change it without touching
    // _buildings.
    return site ? childList(env, site->_buildings, kBuildingClass) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SITE_NATIVE(getBoundingBox0)(JNIEnv* env, jobject, jobject handle) {
  return readBoundingBox<__KVRSite>(env, handle, "getBoundingBox0");
}

// _00024 is JNI's escape for the dollar sign, so this name belongs to the nested class
// Site$Companion and not to Site.
extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_core_management_models_Site_00024Companion_getInvalidSite0(
    JNIEnv* env, jobject) {
  return KVR::guardNative("getInvalidSite0", jobject(nullptr), [&] {
    // Each call makes a new site, so two invalid sites are different objects and can be recognised
    // by their identifier, not by their address.
    auto site = std::make_shared<__KVRSite>();
    // Set before the handle is made, because the readers take no lock and count on a finished
    // object.
    site->_internalIdentifier = KVR::kUnsetInteger;
    return KVR::makeHandle(env, site);
  });
}

// Building

extern "C" JNIEXPORT jint JNICALL KVR_BUILDING_NATIVE(getInternalIdentifier0)(JNIEnv* env, jobject,
                                                                             jobject handle) {
  return readInteger<__KVRBuilding>(env, handle, "getInternalIdentifier0",
                                    [](const __KVRBuilding& building) { return building._internalIdentifier; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_BUILDING_NATIVE(getExternalIdentifier0)(JNIEnv* env, jobject,
                                                                                jobject handle) {
  return readText<__KVRBuilding>(env, handle, "getExternalIdentifier0",
                                 [](const __KVRBuilding& building) { return building._externalIdentifier; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_BUILDING_NATIVE(getTitle0)(JNIEnv* env, jobject, jobject handle) {
  return readText<__KVRBuilding>(env, handle, "getTitle0",
                                 [](const __KVRBuilding& building) { return building._title; });
}

extern "C" JNIEXPORT jobject JNICALL KVR_BUILDING_NATIVE(getSite0)(JNIEnv* env, jobject, jobject handle) {
  return parentHandle(env, handle, "getSite0", &__KVRBuilding::_site);
}

extern "C" JNIEXPORT jobject JNICALL KVR_BUILDING_NATIVE(getLevels0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getLevels0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRBuilding> building = KVR::readHandle<__KVRBuilding>(env, handle);
    // The elements share the cached levels and keep the order of _levels, since childList appends
    // them one by one.
    return building ? childList(env, building->_levels, kLevelClass) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_BUILDING_NATIVE(getBoundingBox0)(JNIEnv* env, jobject, jobject handle) {
  return readBoundingBox<__KVRBuilding>(env, handle, "getBoundingBox0");
}

// A copy of the outline, so Java never shares the cached one.
extern "C" JNIEXPORT jobject JNICALL KVR_BUILDING_NATIVE(getGeometry0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getGeometry0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRBuilding> building = KVR::readHandle<__KVRBuilding>(env, handle);
    if (!building) return nullptr;
    // The copied polygon has an owner of its own, so its handle stays usable after the building
    // itself is gone.
    return KVR::makeGeometryHandle(env, std::make_shared<__KVRGeoPolygon>(building->_geometry));
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_kavlorsys_core_management_models_Building_00024Companion_getInvalidBuilding0(JNIEnv* env, jobject) {
  return KVR::guardNative("getInvalidBuilding0", jobject(nullptr), [&] {
    // The empty weak_ptr stands for "no site": getSite0 on this building gives null, just as it
    // does for a building whose site has been dropped.
    return KVR::makeHandle(env, std::make_shared<__KVRBuilding>(KVR::kUnsetInteger, "", "", std::weak_ptr<__KVRSite>()));
  });
}

// Level

extern "C" JNIEXPORT jint JNICALL KVR_LEVEL_NATIVE(getIndex0)(JNIEnv* env, jobject, jobject handle) {
  return readInteger<__KVRLevel>(env, handle, "getIndex0", [](const __KVRLevel& level) { return level._index; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_LEVEL_NATIVE(getTitle0)(JNIEnv* env, jobject, jobject handle) {
  // A level has no plain title: what Java calls the title is the long one, while getShortTitle0
  // reads the short one.
  return readText<__KVRLevel>(env, handle, "getTitle0", [](const __KVRLevel& level) { return level._longTitle; });
}

extern "C" JNIEXPORT jstring JNICALL KVR_LEVEL_NATIVE(getShortTitle0)(JNIEnv* env, jobject, jobject handle) {
  return readText<__KVRLevel>(env, handle, "getShortTitle0",
                              [](const __KVRLevel& level) { return level._shortTitle; });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LEVEL_NATIVE(getBuilding0)(JNIEnv* env, jobject, jobject handle) {
  return parentHandle(env, handle, "getBuilding0", &__KVRLevel::_building);
}

extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_core_management_models_Level_00024Companion_getInvalidLevel0(
    JNIEnv* env, jobject) {
  return KVR::guardNative("getInvalidLevel0", jobject(nullptr), [&] {
    // As with the invalid building, the empty parent pointer makes getBuilding0 give null.
    return KVR::makeHandle(env, std::make_shared<__KVRLevel>(KVR::kUnsetInteger, "", "", std::weak_ptr<__KVRBuilding>(), ""));
  });
}

// Mapped beacon: its handle may hold it as a beacon or as any location-aware object.

namespace {

// The cast checks the real type at run time and shares ownership with the pointer it was given. It
// gives null when the handle holds some other location-aware object, so the beacon natives then
// answer with their neutral value.
std::shared_ptr<__KVRMappedBeacon> beaconOf(JNIEnv* env, jobject handle) {
  return std::dynamic_pointer_cast<__KVRMappedBeacon>(KVR::readLocationAware(env, handle));
}

// Unlike readInteger and readText, this takes any callable, so a reader may capture env to build a
// Java string. Result is deduced from neutral alone, which is why callers write jstring(nullptr):
// a bare nullptr would deduce the wrong type.
template <typename Result, typename Read>
Result readBeacon(JNIEnv* env, jobject handle, const char* native, Result neutral, Read read) {
  return KVR::guardNative(native, neutral, [&]() -> Result {
    std::shared_ptr<__KVRMappedBeacon> beacon = beaconOf(env, handle);
    return beacon ? read(*beacon) : neutral;
  });
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL KVR_BEACON_NATIVE(getMajor0)(JNIEnv* env, jobject, jobject handle) {
  // The neutral value and the reader's result are both cast to jint, so the two branches of the
  // conditional in readBeacon have one type.
  return readBeacon(env, handle, "getMajor0", jint(KVR::kUnsetInteger),
                    [](const __KVRMappedBeacon& beacon) { return jint(beacon.getMajor()); });
}

extern "C" JNIEXPORT jint JNICALL KVR_BEACON_NATIVE(getMinor0)(JNIEnv* env, jobject, jobject handle) {
  return readBeacon(env, handle, "getMinor0", jint(KVR::kUnsetInteger),
                    [](const __KVRMappedBeacon& beacon) { return jint(beacon.getMinor()); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_BEACON_NATIVE(getUuid0)(JNIEnv* env, jobject, jobject handle) {
  return readBeacon(env, handle, "getUuid0", jstring(nullptr), [&](const __KVRMappedBeacon& beacon) {
    return KVR::stringToJstring(env, beacon.getUuid().toString());
  });
}

// The text of the "name" property; empty without one.
extern "C" JNIEXPORT jstring JNICALL KVR_BEACON_NATIVE(getName0)(JNIEnv* env, jobject, jobject handle) {
  return readBeacon(env, handle, "getName0", jstring(nullptr), [&](const __KVRMappedBeacon& beacon) {
    // The iterator is compared with end() from a second getProperties() call and read after it,
    // which holds only while that getter returns a reference to one stored container.
    auto found = beacon.getProperties().find("name");
    // A beacon without the property gives an empty text, whereas a handle that holds no beacon
    // gives null, so the two cases stay apart.
    return KVR::stringToJstring(env, found == beacon.getProperties().end() ? std::string() : found->second.getData());
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_BEACON_NATIVE(isEnabled0)(JNIEnv* env, jobject, jobject handle) {
  return readBeacon(env, handle, "isEnabled0", jboolean(JNI_FALSE), [](const __KVRMappedBeacon& beacon) {
    // A disabled beacon and a missing one read alike in Java: both give JNI_FALSE.
    return beacon.isEnabled() ? jboolean(JNI_TRUE) : jboolean(JNI_FALSE);
  });
}
