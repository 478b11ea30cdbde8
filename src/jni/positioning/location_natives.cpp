// Natives of com.kavlorsys.core.positioning.model.Location, LocationAware and PositioningTypes: the
// fields, validity and binary form of a location, new locations from Java values, and the location of
// any location-aware object. A null handle gives the neutral value; all run on the Java caller's
// thread.
#include <jni.h>

#include <memory>

#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/serialized_string.h"
#include "geometry/geo_point.h"
#include "jni/geometry/geometry_objects.h"
#include "jni/java_byte_array.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "jni/positioning/location_objects.h"

namespace {

constexpr const char* kJavaLocationClass = "com/kavlorsys/core/positioning/model/Location";

// Common path of the getters: it reads the handle as a location and applies read to it. The type
// of neutral fixes Result, which is why callers write jdouble(0) or jobject(nullptr); the cast
// then brings what read returns, such as the int JNI_TRUE, to that type.
template <typename Result, typename Read>
Result readLocationField(const char* native, JNIEnv* env, jobject handle, Result neutral, Read read) {
  return KVR::guardNative(native, neutral, [&]() -> Result {
    std::shared_ptr<__KVRLocation> location = KVR::readLocation(env, handle);
    // read runs only on a location that exists, so the lambdas below need no null check. A handle
    // of another kind ends in neutral just as a null one does.
    return location ? static_cast<Result>(read(*location)) : neutral;
  });
}

// Copies the location into a shared object of its own, so the handle does not depend on the
// lifetime of the argument, which is often a local or a temporary. The copy is a plain
// __KVRLocation whatever the argument derives from.
jobject newLocationHandle(JNIEnv* env, const __KVRLocation& location) {
  return KVR::makeHandle(env, std::make_shared<__KVRLocation>(location));
}

}  // namespace

// Builds the exported symbol from the Java package, class and method name: getLat0 becomes
// Java_com_kavlorsys_core_positioning_model_Location_getLat0. Java finds a native by this name, so
// a rename on one side alone breaks the call.
#define KVR_LOCATION_NATIVE(name) Java_com_kavlorsys_core_positioning_model_Location_##name

// Since readLocation checks the object's kind, a handle of a calculated location works here and in
// the getters below as well.
extern "C" JNIEXPORT jdouble JNICALL KVR_LOCATION_NATIVE(getLat0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getLat0", env, handle, jdouble(0), [](const __KVRLocation& l) { return l._geoPoint._lat; });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_LOCATION_NATIVE(getLon0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getLon0", env, handle, jdouble(0), [](const __KVRLocation& l) { return l._geoPoint._lon; });
}

// A location that cannot be read counts as not valid, so Java gets false both for a bad handle and
// for an invalid location.
extern "C" JNIEXPORT jboolean JNICALL KVR_LOCATION_NATIVE(isValid0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("isValid0", env, handle, jboolean(JNI_FALSE),
                           [](const __KVRLocation& l) { return l.isValid() ? JNI_TRUE : JNI_FALSE; });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_LOCATION_NATIVE(isGeoValid0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("isGeoValid0", env, handle, jboolean(JNI_FALSE),
                           [](const __KVRLocation& l) { return l.isGeoValid() ? JNI_TRUE : JNI_FALSE; });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(getGeoPoint0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getGeoPoint0", env, handle, jobject(nullptr), [&](const __KVRLocation& l) {
    // A new point is made from the two coordinates, so the Java object does not refer into the
    // location.
    return KVR::javaGeometryObject(env, std::make_shared<__KVRGeoPoint>(l._geoPoint._lat, l._geoPoint._lon));
  });
}

// Site, building and level come back as bare handles; no Java model object is built around them
// here, unlike in getLocation0.
extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(getSite0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getSite0", env, handle, jobject(nullptr),
                           [&](const __KVRLocation& l) { return KVR::makeHandle(env, l._site); });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(getBuilding0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getBuilding0", env, handle, jobject(nullptr),
                           [&](const __KVRLocation& l) { return KVR::makeHandle(env, l._building); });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(getLevel0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("getLevel0", env, handle, jobject(nullptr),
                           [&](const __KVRLocation& l) { return KVR::makeHandle(env, l._level); });
}

extern "C" JNIEXPORT jbyteArray JNICALL KVR_LOCATION_NATIVE(serialize0)(JNIEnv* env, jclass, jobject handle) {
  return readLocationField("serialize0", env, handle, jbyteArray(nullptr), [&](const __KVRLocation& l) {
    // The location part only, also for a handle of a calculated location.
    return KVR::bytesToJavaArray(env, KVR::serializeToString(__KVRLocation(l)));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(deserialize0)(JNIEnv* env, jclass, jbyteArray bytes) {
  return KVR::guardNative("deserialize0", jobject(nullptr), [&] {
    // Reading starts from a default location, which the bytes then fill; the handle gets a copy of
    // it, because this one ends with the lambda.
    __KVRLocation location;
    KVR::deserializeFromString(KVR::javaArrayToBytes(env, bytes), location);
    return newLocationHandle(env, location);
  });
}

// Any of the three handles may be null, which leaves that part unset. The point is taken as given,
// without a range check here.
extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(createLocation0)(JNIEnv* env, jclass, jdouble lat,
                                                                         jdouble lon, jobject site,
                                                                         jobject building, jobject level) {
  return KVR::guardNative("createLocation0", jobject(nullptr), [&] {
    return newLocationHandle(env, KVR::locationFromJavaParts(env, lat, lon, site, building, level));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_NATIVE(createLocationFromLatLon0)(JNIEnv* env, jclass,
                                                                                   jdouble lat, jdouble lon) {
  // Only the coordinates are passed, so no site, building or level is read.
  return KVR::guardNative("createLocationFromLatLon0", jobject(nullptr),
                          [&] { return newLocationHandle(env, __KVRLocation(lat, lon)); });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_core_positioning_model_LocationAware_getLocation0(
    JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getLocation0", jobject(nullptr), [&]() -> jobject {
    // Read as the base kind, so a handle of a point of interest, a geofence or a path node works
    // as well as one of a location.
    std::shared_ptr<__KVRLocationAware> object = KVR::readLocationAware(env, handle);
    if (!object) return nullptr;
    // Java gets a copy of the location as it is now; later changes to the object do not reach it.
    jobject locationHandle = newLocationHandle(env, object->getLocation());
    if (!locationHandle) return nullptr;
    jobject location = KVR::newJavaModelObject(env, kJavaLocationClass, locationHandle);
    // The handle has to live until the model object has been built around it; after that the local
    // reference is no longer needed.
    env->DeleteLocalRef(locationHandle);
    return location;
  });
}

// Java asks the library for its marker value instead of keeping a second copy that would have to
// be kept in step. No handle is read, so there is no neutral value and no guard.
extern "C" JNIEXPORT jfloat JNICALL Java_com_kavlorsys_core_positioning_model_PositioningTypes_getInvalidFloat(JNIEnv*,
                                                                                                            jclass) {
  return static_cast<jfloat>(KVR::kUnsetCoordinate);
}

extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_core_positioning_model_PositioningTypes_getInvalidInteger(JNIEnv*,
                                                                                                             jclass) {
  return KVR::kUnsetInteger;
}
