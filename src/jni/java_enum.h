// Java enumerations between Java and the library: a constant goes to native code by its ordinal and
// comes back by its name. Any thread with a JNI environment; the class must be one the thread can
// reach (a global reference on a library thread).
#pragma once

#include <jni.h>

namespace KVR {

// The constant's "ordinal"; -1 for a null constant or when the call fails (logged).
jint javaEnumOrdinal(JNIEnv* env, jobject constant);

// The static constant of that name, read with the enumeration's own type signature; null, logged, when
// the class has none.
jobject javaEnumConstant(JNIEnv* env, jclass type, const char* name, const char* signature);

}  // namespace KVR
