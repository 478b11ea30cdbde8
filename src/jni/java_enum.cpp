#include "jni/java_enum.h"

#include "foundation/log.h"
#include "jni/java_exception.h"

namespace KVR {

jint javaEnumOrdinal(JNIEnv* env, jobject constant) {
  if (!constant) return -1;
  jclass type = env->GetObjectClass(constant);
  jmethodID ordinal = env->GetMethodID(type, "ordinal", "()I");
  env->DeleteLocalRef(type);
  if (clearJavaException(env, "GetMethodID ordinal") || !ordinal) return -1;
  jint value = env->CallIntMethod(constant, ordinal);
  return clearJavaException(env, "ordinal") ? -1 : value;
}

jobject javaEnumConstant(JNIEnv* env, jclass type, const char* name, const char* signature) {
  if (!type) return nullptr;
  jfieldID field = env->GetStaticFieldID(type, name, signature);
  if (clearJavaException(env, name) || !field) {
    KVR_LOG_ERROR("Java enumeration %s has no constant %s", signature, name);
    return nullptr;
  }
  return env->GetStaticObjectField(type, field);
}

}  // namespace KVR
