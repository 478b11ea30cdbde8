// A Java class that library threads instantiate, held as a global reference with one constructor:
// looked up once on a Java thread (FindClass on an attached library thread may not see app classes)
// and used on any thread afterwards.
#pragma once

#include <jni.h>

#include "jni/java_exception.h"
#include "jni/java_global_reference.h"

class __KVRJavaModelClass {
 public:
  // The handle constructor "(Lcom/kavlorsys/core/util/CppSharedPtr;)V" unless another is given; a null
  // signature keeps only the class (an enum's constants are read by name). A missing class or
  // constructor is logged; newObject then gives null.
  __KVRJavaModelClass(JNIEnv* env, const char* classPath,
                      const char* constructorSignature = "(Lcom/kavlorsys/core/util/CppSharedPtr;)V");

  // A new object, or null (logged) when the class is missing or the constructor throws.
  template <typename... Args>
  jobject newObject(JNIEnv* env, Args... arguments) const {
    if (!_constructor) return nullptr;
    jobject object = env->NewObject(static_cast<jclass>(_class.get()), _constructor, arguments...);
    if (KVR::clearJavaException(env, _classPath)) return nullptr;
    return object;
  }

  jclass get() const { return static_cast<jclass>(_class.get()); }

 private:
  const char* _classPath;
  __KVRJavaGlobalReference _class;
  jmethodID _constructor = nullptr;
};
