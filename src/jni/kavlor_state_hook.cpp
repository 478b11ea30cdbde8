#include "jni/kavlor_state_hook.h"

#include <memory>

#include "jni/java_exception.h"
#include "jni/java_global_reference.h"
#include "jni/thread_attachment.h"

namespace KVR {

__KavlorParams::StateCallback javaStateHook(JNIEnv* env, jobject rootObject) {
  // Shared by every copy of the hook: the last copy goes with the core object's parameters, and the
  // root object with it.
  auto root = std::make_shared<const __KVRJavaGlobalReference>(env, rootObject);
  return [root](__KavlorState state) {
    if (!root->get()) return;
    __KVRJavaThreadAttachment attachment(root->vm());
    JNIEnv* threadEnv = attachment.env();
    jclass type = threadEnv->GetObjectClass(root->get());
    jmethodID setState = threadEnv->GetMethodID(type, "setState", "(I)V");
    if (setState) threadEnv->CallVoidMethod(root->get(), setState, static_cast<jint>(state));
    clearJavaException(threadEnv, "Kavlor.setState");
    threadEnv->DeleteLocalRef(type);
  };
}

}  // namespace KVR
