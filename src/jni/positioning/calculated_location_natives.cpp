// Natives of com.kavlorsys.core.positioning.model.CalculatedLocation: the fields and binary form of a
// calculated location, and new ones from Java values. A null handle gives the neutral value; all run
// on the Java caller's thread.
#include <jni.h>

#include <memory>

#include "foundation/serialized_string.h"
#include "geometry/calculated_location.h"
#include "jni/java_byte_array.h"
#include "jni/java_handle.h"
#include "jni/java_time.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "jni/positioning/location_objects.h"

namespace {

// Common body of the getters and of the serializer. The type of the neutral value fixes Result,
// and the static_cast brings the field to it, which is how the enumeration fields become a jint.
// Read is a template parameter, so a reader may capture variables, as the serializer does with
// env.
template <typename Result, typename Read>
Result readCalculatedField(const char* native, JNIEnv* env, jobject handle, Result neutral, Read read) {
  return KVR::guardNative(native, neutral, [&]() -> Result {
    std::shared_ptr<__KVRCalculatedLocation> location = KVR::readCalculatedLocation(env, handle);
    return location ? static_cast<Result>(read(*location)) : neutral;
  });
}

}  // namespace

#define KVR_CALCULATED_LOCATION_NATIVE(name) Java_com_kavlorsys_core_positioning_model_CalculatedLocation_##name

// The neutral 0 looks the same as a location whose _type has the value 0, so Java cannot tell the
// two apart from this call alone. The other numeric getters share this trait.
extern "C" JNIEXPORT jint JNICALL KVR_CALCULATED_LOCATION_NATIVE(getType0)(JNIEnv* env, jclass, jobject handle) {
  return readCalculatedField("getType0", env, handle, jint(0), [](const __KVRCalculatedLocation& l) { return l._type; });
}

extern "C" JNIEXPORT jint JNICALL KVR_CALCULATED_LOCATION_NATIVE(getState0)(JNIEnv* env, jclass, jobject handle) {
  return readCalculatedField("getState0", env, handle, jint(0), [](const __KVRCalculatedLocation& l) { return l._state; });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_CALCULATED_LOCATION_NATIVE(getAccuracy0)(JNIEnv* env, jclass,
                                                                                 jobject handle) {
  return readCalculatedField("getAccuracy0", env, handle, jdouble(0),
                             [](const __KVRCalculatedLocation& l) { return l._accuracy; });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_CALCULATED_LOCATION_NATIVE(getHeading0)(JNIEnv* env, jclass,
                                                                                jobject handle) {
  return readCalculatedField("getHeading0", env, handle, jdouble(0),
                             [](const __KVRCalculatedLocation& l) { return l._heading; });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_CALCULATED_LOCATION_NATIVE(getHeadingAccuracy0)(JNIEnv* env, jclass,
                                                                                        jobject handle) {
  return readCalculatedField("getHeadingAccuracy0", env, handle, jdouble(0),
                             [](const __KVRCalculatedLocation& l) { return l._headingAccuracy; });
}

extern "C" JNIEXPORT jint JNICALL KVR_CALCULATED_LOCATION_NATIVE(getHeadingAccuracyClass0)(JNIEnv* env, jclass,
                                                                                          jobject handle) {
  return readCalculatedField("getHeadingAccuracyClass0", env, handle, jint(0),
                             [](const __KVRCalculatedLocation& l) { return l._headingAccuracyClass; });
}

// The neutral value has to be a jlong. Milliseconds outgrow a 32-bit jint after about 24.8 days
// (2147483647 ms), so a present-day time would not fit.
extern "C" JNIEXPORT jlong JNICALL KVR_CALCULATED_LOCATION_NATIVE(getTimestamp0)(JNIEnv* env, jclass,
                                                                                jobject handle) {
  return readCalculatedField("getTimestamp0", env, handle, jlong(0),
                             [](const __KVRCalculatedLocation& l) { return KVR::javaMillisecondsOf(l._timestamp); });
}

// The result is a byte array and not a string, because binary data can hold zero bytes and
// sequences that are not valid text for a jstring.
extern "C" JNIEXPORT jbyteArray JNICALL KVR_CALCULATED_LOCATION_NATIVE(serializeCalculatedLocation0)(JNIEnv* env,
                                                                                                    jclass,
                                                                                                    jobject handle) {
  return readCalculatedField("serializeCalculatedLocation0", env, handle, jbyteArray(nullptr),
                             [&](const __KVRCalculatedLocation& l) {
                               // Needs env, hence the capture by reference; the reader runs before
                               // readCalculatedField returns, so the reference does not outlive
                               // the call.
                               return KVR::bytesToJavaArray(env, KVR::serializeToString(l));
                             });
}

extern "C" JNIEXPORT jobject JNICALL KVR_CALCULATED_LOCATION_NATIVE(deserializeCalculatedLocation0)(JNIEnv* env,
                                                                                                   jclass,
                                                                                                   jbyteArray bytes) {
  return KVR::guardNative("deserializeCalculatedLocation0", jobject(nullptr), [&] {
    // Deserialization fills an existing object, so a default one is made first. The handle is
    // created last: if reading the bytes throws, no handle exists yet and the shared pointer frees
    // the half-filled location.
    auto location = std::make_shared<__KVRCalculatedLocation>();
    KVR::deserializeFromString(KVR::javaArrayToBytes(env, bytes), *location);
    return KVR::makeHandle(env, location);
  });
}

// JNI passes arguments by position, so the order and types here have to match the Java declaration
// exactly. Two swapped jdouble parameters, such as heading and accuracy, would go unnoticed by
// compiler and linker.
extern "C" JNIEXPORT jobject JNICALL KVR_CALCULATED_LOCATION_NATIVE(createCalculatedLocation0)(
    JNIEnv* env, jclass, jdouble lat, jdouble lon, jobject site, jobject building, jobject level, jint type,
    jint state, jdouble accuracy, jdouble heading, jdouble headingAccuracy, jint headingAccuracyClass,
    jlong timestamp) {
  return KVR::guardNative("createCalculatedLocation0", jobject(nullptr), [&] {
    auto location = std::make_shared<__KVRCalculatedLocation>();
    // Assigns only the __KVRLocation part of the object, that is the coordinates and the place.
    // The cast must be to a reference: a cast to the plain type would assign to a temporary copy
    // and leave the new location without its position.
    static_cast<__KVRLocation&>(*location) = KVR::locationFromJavaParts(env, lat, lon, site, building, level);
    // The integers pass unchanged, as the Java layer's constants are the library's values.
    location->_type = static_cast<__KVRLocationType>(type);
    // Mirrors getState0: a state passed in as 2 is read back as 2, since both directions are plain
    // casts.
    location->_state = static_cast<__KVRLocationState>(state);
    location->_accuracy = accuracy;
    location->_heading = heading;
    location->_headingAccuracy = headingAccuracy;
    location->_headingAccuracyClass = static_cast<__KVRHeadingAccuracyClass>(headingAccuracyClass);
    // Converts from Java milliseconds to the library's own time type, the counterpart of the
    // conversion in getTimestamp0. Storing the number directly would skip that step.
    location->_timestamp = KVR::timeFromJavaMilliseconds(timestamp);
    return KVR::makeHandle(env, location);
  });
}
