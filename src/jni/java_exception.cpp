#include "jni/java_exception.h"

#include "foundation/log.h"

namespace KVR {

bool clearJavaException(JNIEnv* env, const char* call) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();  // also clears it
  env->ExceptionClear();
  KVR_LOG_ERROR("Java exception in %s", call);
  return true;
}

}  // namespace KVR
