// Binary forms between Java byte arrays and the library's byte strings, read and written over the
// whole length (zero bytes included). Any thread with a JNI environment.
#pragma once

#include <jni.h>

#include <string>

namespace KVR {

// A new byte array holding exactly the bytes; null when the virtual machine is out of memory.
jbyteArray bytesToJavaArray(JNIEnv* env, const std::string& bytes);

// Every byte of the array; a null array gives the empty string.
std::string javaArrayToBytes(JNIEnv* env, jbyteArray array);

}  // namespace KVR
