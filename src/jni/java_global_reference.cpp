#include "jni/java_global_reference.h"

#include <exception>

#include "foundation/log.h"
#include "jni/jni_cache.h"
#include "jni/thread_attachment.h"

__KVRJavaGlobalReference::__KVRJavaGlobalReference(JNIEnv* env, jobject object)
    : _vm(KVR::jniCache()._vm), _object(object ? env->NewGlobalRef(object) : nullptr) {}

__KVRJavaGlobalReference::~__KVRJavaGlobalReference() {
  if (!_object) return;
  try {
    __KVRJavaThreadAttachment attachment(_vm);
    attachment.env()->DeleteGlobalRef(_object);
  } catch (const std::exception& error) {
    KVR_LOG_WARNING("Could not release a Java object: %s", error.what());
  }
}
