// The shared steps of the natives that build or read Java objects: model objects around a handle, the
// handle field of a model object, lists built and walked one element at a time. Each call into Java is
// followed by an exception check that logs and clears, so the next JNI call never runs with an
// exception pending, and each per-element local reference is deleted as soon as it has been used (a
// native may convert lists far longer than the virtual machine's local-reference budget). Any thread
// with a JNI environment.
#pragma once

#include <jni.h>

#include <functional>

namespace KVR {

// FindClass that never leaves a NoClassDefFoundError pending: null, logged, for a missing class.
jclass findJavaClass(JNIEnv* env, const char* classPath);

// A new object of the class made with its "(Lcom/kavlorsys/core/util/CppSharedPtr;)V" constructor;
// the handle may be null. Null, logged, when the class or constructor is missing or the constructor
// throws.
jobject newJavaModelObject(JNIEnv* env, const char* classPath, jobject handle);

// The "cppSharedPtr" field of a model object, looked up on the class that declares it; null for a null
// object.
jobject modelObjectHandle(JNIEnv* env, jobject object, const char* declaringClassPath);

// A new empty "java/util/ArrayList"; null when its constructor fails.
jobject newJavaList(JNIEnv* env);

// Adds the element to the list and deletes the element's local reference. False, logged, when "add"
// threw: the caller stops converting and returns what the list holds.
bool addToJavaList(JNIEnv* env, jobject list, jobject element);

// Calls visit with each element of a "java/util/List" in order and deletes the element's reference
// after it; stops at the first Java exception (logged and cleared) or when visit answers false. A null
// list visits nothing.
void forEachJavaListElement(JNIEnv* env, jobject list, const std::function<bool(jobject)>& visit);

// The same for the entries of a "java/util/Map", given key and value (either may be null).
void forEachJavaMapEntry(JNIEnv* env, jobject map, const std::function<void(jobject, jobject)>& visit);

}  // namespace KVR
