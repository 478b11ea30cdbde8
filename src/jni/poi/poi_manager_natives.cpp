// Natives of com.kavlorsys.core.management.PoiManagerImpl, the Java face of the point-of-interest
// manager: listeners, content availability, the queries by place, name and identifier, the text
// searches and the type list. Each takes the manager's handle first; results go back as bare handles
// (null for no result) that the Java layer wraps. Site, building and level arguments are handles whose
// null means "no place": the manager answers that itself. All run on the Java caller's thread and wait
// for the manager's queue, except the listener natives.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/uuid.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "jni/java_handle.h"
#include "jni/java_lists.h"
#include "jni/java_string.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/poi/poi_manager_listener_wrapper.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi/poi_manager.h"

namespace {

// Callers test the result for null before use. The shared pointer they hold keeps the manager
// alive until the native returns, even if Java lets go of its own handle meanwhile.
std::shared_ptr<__KVRPoiManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRPoiManager>(env, handle);
}

// A place argument: a null handle is no place, and no warning.
template <typename Place>
std::shared_ptr<Place> placeOf(JNIEnv* env, jobject handle) {
  return handle ? KVR::readHandle<Place>(env, handle) : nullptr;
}

// Common body of the six natives that list points by place and type. Place has to match what the
// Java handle holds, and it also selects the getPois overload, so a new kind of place needs an
// overload in the manager and a native that names it. The native's own name is passed along for
// guardNative.
template <typename Place>
jobject poisOf(JNIEnv* env, jobject handle, jobject place, jobject types, bool sort, const char* native) {
  // The explicit return type is needed here and in the helpers below: the lambda returns both
  // nullptr and a jobject, from which the compiler cannot deduce one type. The neutral value is
  // written jobject(nullptr) so that it has that type too.
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    // The Java list becomes plain C++ strings on this thread, because env and its local references
    // must not be used on any other thread, such as one that serves the manager's queue.
    const std::vector<std::string> filter = KVR::javaListToStringVector(env, types);
    return KVR::makeHandle(env, manager->getPois(placeOf<Place>(env, place), filter, sort));
  });
}

// Same path as poisOf, but a name takes the place of the type filter and there is no choice of
// order.
template <typename Place>
jobject poisWithName(JNIEnv* env, jobject handle, jobject place, jstring name, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    const std::string text = KVR::jstringToString(env, name);
    return KVR::makeHandle(env, manager->getPoisWithName(placeOf<Place>(env, place), text));
  });
}

// Used for sites and buildings. The text and the type list are both converted before the manager
// is called, so the query itself touches no Java object apart from the place handle, which is read
// while the arguments are built.
template <typename Place>
jobject search(JNIEnv* env, jobject handle, jobject place, jstring text, jobject types, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    const std::string query = KVR::jstringToString(env, text);
    const std::vector<std::string> filter = KVR::javaListToStringVector(env, types);
    // The last argument is fixed to false and is not offered to Java.
    return KVR::makeHandle(env, manager->searchPois(placeOf<Place>(env, place), query, filter, false));
  });
}

}  // namespace

// Builds the symbol by which the JVM finds a native: Java_, the package and class with underscores
// for dots, then the method. addListener0 becomes
// Java_com_kavlorsys_core_management_PoiManagerImpl_addListener0. Renaming the Java method, class
// or package without this end gives an UnsatisfiedLinkError at the first call. The symbol carries
// no signature, so two natives of the class cannot share a name.
#define KVR_POI_MANAGER_NATIVE(name) Java_com_kavlorsys_core_management_PoiManagerImpl_##name

// The Java side has to keep the returned handle for as long as it wants callbacks: releasing it
// drops the owner of the wrapper. The same handle is what removeListener0 expects later.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(addListener0)(JNIEnv* env, jobject, jobject handle,
                                                                          jobject listener) {
  return KVR::addJavaListener<__KVRPoiManager, PoiManagerListenerWrapper>(env, handle, listener);
}

// Takes the handle that addListener0 returned, not the Java listener, since the manager knows the
// wrapper and not the Java object behind it.
extern "C" JNIEXPORT void JNICALL KVR_POI_MANAGER_NATIVE(removeListener0)(JNIEnv* env, jobject, jobject handle,
                                                                          jobject wrapperHandle) {
  KVR::removeJavaListener<__KVRPoiManager, PoiManagerListenerWrapper>(env, handle, wrapperHandle);
}

// Works on the numeric site identifier, so unlike the queries below it needs no Site handle.
extern "C" JNIEXPORT jboolean JNICALL KVR_POI_MANAGER_NATIVE(hasContentForSite0)(JNIEnv* env, jobject, jobject handle,
                                                                                 jint siteId) {
  return KVR::guardNative("hasContentForSite0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto manager = managerOf(env, handle);
    // && binds tighter than ?:, so a missing manager gives JNI_FALSE and hasContentForSite is not
    // reached. The lambda states jboolean because the JNI constants are plain integers and would
    // otherwise not match the neutral value.
    return manager && manager->hasContentForSite(siteId) ? JNI_TRUE : JNI_FALSE;
  });
}

// This and the next two natives pass false for sorting; the variants with ShouldSortByProximity in
// their name let Java choose.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForSite0)(JNIEnv* env, jobject, jobject handle,
                                                                             jobject site, jobject types) {
  return poisOf<__KVRSite>(env, handle, site, types, false, "getPoisForSite0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForBuilding0)(JNIEnv* env, jobject, jobject handle,
                                                                                 jobject building, jobject types) {
  return poisOf<__KVRBuilding>(env, handle, building, types, false, "getPoisForBuilding0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForLevel0)(JNIEnv* env, jobject, jobject handle,
                                                                              jobject level, jobject types) {
  return poisOf<__KVRLevel>(env, handle, level, types, false, "getPoisForLevel0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForSiteWithShouldSortByProximity0)(
    JNIEnv* env, jobject, jobject handle, jobject site, jobject types, jboolean sort) {
  // A jboolean is an unsigned 8-bit number; the comparison turns it into a real bool, so 0 gives
  // false and any other value true.
  return poisOf<__KVRSite>(env, handle, site, types, sort != JNI_FALSE, "getPoisForSiteWithShouldSortByProximity0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForBuildingWithShouldSortByProximity0)(
    JNIEnv* env, jobject, jobject handle, jobject building, jobject types, jboolean sort) {
  return poisOf<__KVRBuilding>(env, handle, building, types, sort != JNI_FALSE,
                               "getPoisForBuildingWithShouldSortByProximity0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForLevelWithShouldSortByProximity0)(
    JNIEnv* env, jobject, jobject handle, jobject level, jobject types, jboolean sort) {
  return poisOf<__KVRLevel>(env, handle, level, types, sort != JNI_FALSE, "getPoisForLevelWithShouldSortByProximity0");
}

// The three name queries differ only in the place type. The name passed as the last argument has
// to follow the native's own name, as it is what guardNative is told about the call.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForSiteWithName0)(JNIEnv* env, jobject,
                                                                                     jobject handle, jobject site,
                                                                                     jstring name) {
  return poisWithName<__KVRSite>(env, handle, site, name, "getPoisForSiteWithName0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForBuildingWithName0)(JNIEnv* env, jobject,
                                                                                         jobject handle,
                                                                                         jobject building,
                                                                                         jstring name) {
  return poisWithName<__KVRBuilding>(env, handle, building, name, "getPoisForBuildingWithName0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoisForLevelWithName0)(JNIEnv* env, jobject,
                                                                                      jobject handle, jobject level,
                                                                                      jstring name) {
  return poisWithName<__KVRLevel>(env, handle, level, name, "getPoisForLevelWithName0");
}

// The identifier arrives as text and is parsed into a __KVRUuid before the lookup. Parsing happens
// inside the guard, so whatever fromString does with malformed text stays within it.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoiWithIdentifier0)(JNIEnv* env, jobject, jobject handle,
                                                                                   jobject site, jstring identifier) {
  return KVR::guardNative("getPoiWithIdentifier0", jobject(nullptr), [&]() -> jobject {
    const std::string text = KVR::jstringToString(env, identifier);
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    return KVR::makeHandle(env, manager->getPoiWithFid(placeOf<__KVRSite>(env, site), __KVRUuid::fromString(text)));
  });
}

// The external identifier goes to the manager as the text it is, with no parsing into a __KVRUuid,
// so its format is not restricted here.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getPoiWithExternalIdentifier0)(JNIEnv* env, jobject,
                                                                                           jobject handle, jobject site,
                                                                                           jstring identifier) {
  return KVR::guardNative("getPoiWithExternalIdentifier0", jobject(nullptr), [&]() -> jobject {
    const std::string text = KVR::jstringToString(env, identifier);
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    return KVR::makeHandle(env, manager->getPoiWithEid(placeOf<__KVRSite>(env, site), text));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(searchPoisInSite0)(JNIEnv* env, jobject, jobject handle,
                                                                               jobject site, jstring text,
                                                                               jobject types) {
  return search<__KVRSite>(env, handle, site, text, types, "searchPoisInSite0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(searchPoisInBuilding0)(JNIEnv* env, jobject, jobject handle,
                                                                                   jobject building, jstring text,
                                                                                   jobject types) {
  return search<__KVRBuilding>(env, handle, building, text, types, "searchPoisInBuilding0");
}

// Unlike the queries above, this returns a real Java list of strings and not a handle, so the Java
// layer has nothing to wrap. It is null when the manager cannot be read.
extern "C" JNIEXPORT jobject JNICALL KVR_POI_MANAGER_NATIVE(getAllPoiTypes0)(JNIEnv* env, jobject, jobject handle,
                                                                             jobject site) {
  return KVR::guardNative("getAllPoiTypes0", jobject(nullptr), [&]() -> jobject {
    auto manager = managerOf(env, handle);
    if (!manager) return nullptr;
    return KVR::stringVectorToJavaList(env, manager->getAllPoiTypes(placeOf<__KVRSite>(env, site)));
  });
}
