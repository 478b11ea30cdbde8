#include "jni/java_lookup.h"

#include "foundation/log.h"
#include "jni/java_exception.h"

namespace KVR {

jclass javaClassNamed(JNIEnv* env, const char* classPath) {
  jclass type = env->FindClass(classPath);
  if (clearJavaException(env, classPath) || !type) {
    KVR_LOG_ERROR("Java class %s not found", classPath);
    return nullptr;
  }
  return type;
}

jmethodID javaMethodOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
  if (!object) return nullptr;
  jclass type = env->GetObjectClass(object);
  jmethodID method = javaMethodOfClass(env, type, name, signature);
  env->DeleteLocalRef(type);
  return method;
}

jmethodID javaMethodOfClass(JNIEnv* env, jclass type, const char* name, const char* signature) {
  if (!type) return nullptr;
  jmethodID method = env->GetMethodID(type, name, signature);
  if (clearJavaException(env, name) || !method) {
    KVR_LOG_ERROR("Java method %s %s not found", name, signature);
    return nullptr;
  }
  return method;
}

}  // namespace KVR
