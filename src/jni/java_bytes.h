// Binary forms of library objects carried in Java strings, one byte per UTF-16 unit: every byte value,
// zero included, goes to Java and back unchanged (modified UTF-8 could carry neither zero bytes nor
// arbitrary sequences). Any thread with a JNI environment.
#pragma once

#include <jni.h>

#include <string>

namespace KVR {

// A new local reference, or null when the virtual machine is out of memory.
jstring bytesToJavaString(JNIEnv* env, const std::string& bytes);

// The bytes of a string made by bytesToJavaString; a null string gives none. A unit above 255 (a string
// that did not come from the library) is cut to its low byte.
std::string javaStringToBytes(JNIEnv* env, jstring text);

// A new Java byte[] of exactly these bytes; null when it cannot be made.
jbyteArray bytesToJavaByteArray(JNIEnv* env, const std::string& bytes);

// The whole of a Java byte[], zero bytes included; a null array gives none.
std::string javaByteArrayToBytes(JNIEnv* env, jbyteArray array);

}  // namespace KVR
