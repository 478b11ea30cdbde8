// Looking up what a wrapper or native calls in Java: classes by path and methods by name and
// signature. A failed lookup is logged and its Java error cleared, so callers only test for null. Any
// thread with a JNI environment (a library thread reaches only classes it holds global references
// to).
#pragma once

#include <jni.h>

namespace KVR {

// A new local reference to the class; null when it is missing.
jclass javaClassNamed(JNIEnv* env, const char* classPath);

// The instance method on the object's own class; null for a null object or a missing method.
jmethodID javaMethodOf(JNIEnv* env, jobject object, const char* name, const char* signature);

// The instance method (or constructor, "<init>") of the class; null for a null class or a missing
// method.
jmethodID javaMethodOfClass(JNIEnv* env, jclass type, const char* name, const char* signature);

}  // namespace KVR

// A class found by path for the length of one expression or scope: its local reference is deleted on
// destruction. Lets a member initialiser take a global reference without keeping the local one.
class __KVRJavaLocalClass {
 public:
  __KVRJavaLocalClass(JNIEnv* env, const char* classPath) : _env(env), _type(KVR::javaClassNamed(env, classPath)) {}
  ~__KVRJavaLocalClass() {
    if (_type) _env->DeleteLocalRef(_type);
  }
  __KVRJavaLocalClass(const __KVRJavaLocalClass&) = delete;
  __KVRJavaLocalClass& operator=(const __KVRJavaLocalClass&) = delete;

  jclass get() const { return _type; }

 private:
  JNIEnv* _env;
  jclass _type;
};
