// A polymorphic node's binary form (stamp, class identifier, the node) carried in a Java string one
// byte per unit, and back. Reading gives only the node's own class (or a class registered with it as a
// base): another class's identifier, a damaged form or identifier 0 give null. Any thread with a JNI
// environment.
#pragma once

#include <jni.h>

#include <memory>
#include <sstream>

#include "foundation/serialization.h"
#include "jni/java_bytes.h"
#include "jni/java_handle.h"

namespace KVR {

template <typename Node>
jstring nodeToJavaString(JNIEnv* env, const std::shared_ptr<Node>& node) {
  std::stringstream stream;
  serialize(stream, node);
  return bytesToJavaString(env, stream.str());
}

// A new handle of the node read, or null.
template <typename Node>
jobject nodeFromJavaString(JNIEnv* env, jstring text) {
  std::stringstream stream(javaStringToBytes(env, text));
  std::shared_ptr<Node> node;
  if (!deserialize(stream, node) || !node) return nullptr;
  return makeHandle(env, node);
}

}  // namespace KVR
