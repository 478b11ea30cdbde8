// A global reference to a Java object, owned by native code: taken on construction and deleted on
// destruction, on whichever thread that happens (attached for the call when it is not). When that
// thread cannot be attached the reference is left, with a WARNING, and the destructor still returns.
#pragma once

#include <jni.h>

class __KVRJavaGlobalReference {
 public:
  // env is the calling thread's; a null object gives a null reference.
  __KVRJavaGlobalReference(JNIEnv* env, jobject object);
  ~__KVRJavaGlobalReference();
  __KVRJavaGlobalReference(const __KVRJavaGlobalReference&) = delete;
  __KVRJavaGlobalReference& operator=(const __KVRJavaGlobalReference&) = delete;

  jobject get() const { return _object; }
  JavaVM* vm() const { return _vm; }

 private:
  JavaVM* _vm;
  jobject _object;
};
