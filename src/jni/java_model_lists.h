// Lists of Java model objects, each around a handle of its own copy of one element: the node and
// direction lists of the path models. Every per-element local reference is deleted once used. Any
// thread with a JNI environment.
#pragma once

#include <jni.h>

#include <memory>
#include <vector>

#include "jni/java_handle.h"
#include "jni/java_object.h"

namespace KVR {

// A new "java/util/ArrayList"; stops at the first element that cannot be made or added and returns
// what it holds. Null when the list cannot be made.
template <typename Element>
jobject copiesToJavaList(JNIEnv* env, const std::vector<Element>& elements, const char* classPath) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const Element& element : elements) {
    jobject handle = makeHandle(env, std::make_shared<Element>(element));
    jobject object = newJavaModelObject(env, classPath, handle);
    if (handle) env->DeleteLocalRef(handle);
    if (!object || !addToJavaList(env, list, object)) break;
  }
  return list;
}

}  // namespace KVR
