// The equality and binary-form natives that the Java model classes share: isEqual0 (two present models
// that the model's own equality calls equal; false when either is missing), and serialize0 /
// deserialize0 as a polymorphic node's form in a Java string or a record's form in a Java byte array
// (jni/java_serialized_node.h). read is the file's reader of the class's handles. A thrown exception
// is logged and gives false or null. On the Java caller's thread.
#pragma once

#include <jni.h>

#include <functional>

#include "jni/java_serialized_node.h"
#include "jni/native_guard.h"

namespace KVR {

template <typename Read, typename Equal>
jboolean modelsEqual(JNIEnv* env, jobject a, jobject b, Read read, Equal equal) {
  return guardNative("isEqual0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto first = read(env, a);
    auto second = read(env, b);
    return first && second && equal(*first, *second) ? JNI_TRUE : JNI_FALSE;
  });
}

template <typename Read>
jstring nodeFormOf(JNIEnv* env, jobject handle, Read read) {
  return guardNative("serialize0", jstring(nullptr), [&]() -> jstring {
    auto node = read(env, handle);
    return node ? nodeToJavaString(env, node) : nullptr;
  });
}

template <typename Node>
jobject nodeFromForm(JNIEnv* env, jstring text) {
  return guardNative("deserialize0", jobject(nullptr),
                     [&]() -> jobject { return nodeFromJavaString<Node>(env, text); });
}

template <typename Read>
jbyteArray recordFormOf(JNIEnv* env, jobject handle, Read read) {
  return guardNative("serialize0", jbyteArray(nullptr), [&]() -> jbyteArray {
    auto record = read(env, handle);
    return record ? recordToJavaByteArray(env, *record) : nullptr;
  });
}

template <typename Record>
jobject recordFromForm(JNIEnv* env, jbyteArray bytes) {
  return guardNative("deserialize0", jobject(nullptr),
                     [&]() -> jobject { return recordFromJavaByteArray<Record>(env, bytes); });
}

}  // namespace KVR

// The exports, with NATIVE the file's macro that names a native of the Java class (NATIVE(isEqual0)).
// equal is the model's equality on two references; std::equal_to<>() for its operator==.
#define KVR_MODEL_EQUALITY_NATIVE(NATIVE, read, equal)                                                 \
  extern "C" JNIEXPORT jboolean JNICALL NATIVE(isEqual0)(JNIEnv * env, jclass, jobject a, jobject b) { \
    return KVR::modelsEqual(env, a, b, read, equal);                                                   \
  }

// kind is node (a Java string form, jstring) or record (a Java byte array form, jbyteArray).
#define KVR_MODEL_FORM_NATIVES(NATIVE, kind, JavaForm, Model, read)                                \
  extern "C" JNIEXPORT JavaForm JNICALL NATIVE(serialize0)(JNIEnv * env, jclass, jobject handle) { \
    return KVR::kind##FormOf(env, handle, read);                                                   \
  }                                                                                                \
  extern "C" JNIEXPORT jobject JNICALL NATIVE(deserialize0)(JNIEnv * env, jclass, JavaForm form) { \
    return KVR::kind##FromForm<Model>(env, form);                                                  \
  }

#define KVR_NODE_FORM_NATIVES(NATIVE, Node, read) KVR_MODEL_FORM_NATIVES(NATIVE, node, jstring, Node, read)
#define KVR_RECORD_FORM_NATIVES(NATIVE, Record, read) KVR_MODEL_FORM_NATIVES(NATIVE, record, jbyteArray, Record, read)
