// Free feature properties between Java objects and __KVRValue. Java to native: null is NULL, a
// Boolean a boolean, a Double or Float a real (an integer when whole), any other Number an integer, a
// String a text (an identifier in identifier form), a Map a map, a List an array, anything else NULL.
// Native to Java: Long, Double, String, null, HashMap, ArrayList (NULL elements dropped), Boolean, and
// an identifier as its 8-4-4-4-12 text. Any thread with a JNI environment.
#pragma once

#include <jni.h>

#include "foundation/value.h"

namespace KVR {

__KVRValue javaObjectToValue(JNIEnv* env, jobject object);

// A new local reference, or null for NULL (and for a value whose Java object cannot be made).
jobject valueToJavaObject(JNIEnv* env, const __KVRValue& value);

// A new HashMap of the entries, each value through valueToJavaObject.
template <typename Map>
jobject valueMapToJavaMap(JNIEnv* env, const Map& entries);

}  // namespace KVR
