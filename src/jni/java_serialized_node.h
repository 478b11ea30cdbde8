// Binary forms between the library and Java. A polymorphic node's binary form (stamp, class identifier, the node)
// carried in a Java string one byte per unit, and back. Reading gives only the node's own class (or a class registered
// with it as a base): another class's identifier, a damaged form or identifier 0 give null. Any thread with a JNI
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

// A record held by value (a path, an AR path): its own binary form in a Java byte array, written from a
// copy so that the record is not touched while it is written; whatever was written goes to Java.
template <typename Record>
jbyteArray recordToJavaByteArray(JNIEnv* env, const Record& record) {
  Record copy = record;
  std::stringstream stream;
  copy.serialization(__KVRSerializationOperation::Serialize, stream);
  return bytesToJavaByteArray(env, stream.str());
}

// A new handle of a record read from the bytes, whatever the read gave: what could be read stands, the
// rest keeps its defaults (the read logs where it stopped).
template <typename Record>
jobject recordFromJavaByteArray(JNIEnv* env, jbyteArray bytes) {
  std::stringstream stream(javaByteArrayToBytes(env, bytes));
  auto record = std::make_shared<Record>();
  record->serialization(__KVRSerializationOperation::Deserialize, stream);
  return makeHandle(env, record);
}

}  // namespace KVR
