// Texts between Java and the library: Java strings become standard UTF-8 and every text going back to
// Java is built from UTF-16 with NewString (never NewStringUTF, which takes modified UTF-8 only). Any
// thread with a JNI environment.
#pragma once

#include <jni.h>

#include <string>

namespace KVR {

// A null Java string gives "".
std::string jstringToString(JNIEnv* env, jstring text);

// A new local reference, or null when the virtual machine is out of memory.
jstring stringToJstring(JNIEnv* env, const std::string& text);

}  // namespace KVR
