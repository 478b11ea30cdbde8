#include "jni/java_model_class.h"

#include "foundation/log.h"
#include "jni/java_object.h"

__KVRJavaModelClass::__KVRJavaModelClass(JNIEnv* env, const char* classPath, const char* constructorSignature)
    : _classPath(classPath), _class(env, KVR::findJavaClass(env, classPath)) {
  if (!_class.get() || !constructorSignature) return;
  _constructor = env->GetMethodID(get(), "<init>", constructorSignature);
  if (KVR::clearJavaException(env, classPath) || !_constructor) {
    _constructor = nullptr;
    KVR_LOG_ERROR("Java class %s has no constructor %s", classPath, constructorSignature);
  }
}
