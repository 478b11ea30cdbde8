// Lists between Java and the library: texts both ways and native objects as lists of handles. Built
// and walked one element at a time, each element's local reference deleted once used (through
// java_object.h), so lists of any length stay inside the local-reference budget. Any thread with a JNI
// environment.
#pragma once

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "jni/java_handle.h"
#include "jni/java_object.h"

namespace KVR {

// The texts of a "java/util/List" of String in order; a null element gives "" at its position, a null
// list no text.
std::vector<std::string> javaListToStringVector(JNIEnv* env, jobject list);

// A new "java/util/ArrayList" of String; null when the list cannot be made. Stops at the first element
// that cannot be added and returns what it holds.
jobject stringVectorToJavaList(JNIEnv* env, const std::vector<std::string>& texts);

// A new "java/util/ArrayList" with one new handle per object in order; an empty pointer gives a null
// element.
template <typename T>
jobject handlesToJavaList(JNIEnv* env, const std::vector<std::shared_ptr<T>>& objects) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const std::shared_ptr<T>& object : objects) {
    if (!addToJavaList(env, list, makeHandle(env, object))) break;
  }
  return list;
}

// A new "java/util/ArrayList" of Java model objects of the class, one per object in order (a null handle
// for an empty pointer); empty, never null, for no object.
template <typename T>
jobject modelObjectsToJavaList(JNIEnv* env, const char* classPath, const std::vector<std::shared_ptr<T>>& objects) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const std::shared_ptr<T>& object : objects) {
    jobject created = newJavaModelObjectOf(env, classPath, object);
    if (!created || !addToJavaList(env, list, created)) break;
  }
  return list;
}

// A new "java/util/ArrayList" of Java model objects of the class, each around a handle of its own copy
// of one element (the node and direction lists of the path models).
template <typename Element>
jobject copiesToJavaList(JNIEnv* env, const std::vector<Element>& elements, const char* classPath) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const Element& element : elements) {
    jobject object = newJavaModelObjectOf(env, classPath, std::make_shared<Element>(element));
    if (!object || !addToJavaList(env, list, object)) break;
  }
  return list;
}

}  // namespace KVR
