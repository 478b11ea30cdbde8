#include "jni/kavlor_state_hook.h"

#include "jni/java_exception.h"
#include "jni/jni_cache.h"
#include "jni/thread_attachment.h"

namespace KVR {

__KavlorParams::StateCallback javaStateHook(JNIEnv* env, jobject rootObject) {
  jobject root = env->NewGlobalRef(rootObject);  // never released: the root object lives as long
  JavaVM* vm = jniCache()._vm;
  return [vm, root](__KavlorState state) {
    if (!root) return;
    __KVRJavaThreadAttachment attachment(vm);
    JNIEnv* threadEnv = attachment.env();
    jclass type = threadEnv->GetObjectClass(root);
    jmethodID setState = threadEnv->GetMethodID(type, "setState", "(I)V");
    if (setState) threadEnv->CallVoidMethod(root, setState, static_cast<jint>(state));
    clearJavaException(threadEnv, "Kavlor.setState");
    threadEnv->DeleteLocalRef(type);
  };
}

}  // namespace KVR
