// A Java exception raised by a call from native code into Java (a callback, a constructor, a handle's
// "create" or "get") stays pending on its thread, and further JNI calls are not allowed while it does.
// The code that called into Java clears it here. Any thread with a JNI environment.
#pragma once

#include <jni.h>

namespace KVR {

// Describes the pending exception on standard error, logs an ERROR naming the call, and clears it.
// Returns whether there was one.
bool clearJavaException(JNIEnv* env, const char* call);

}  // namespace KVR
