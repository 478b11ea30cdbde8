#include "jni/java_call.h"

#include "jni/java_exception.h"
#include "jni/thread_attachment.h"

namespace KVR {

void callJavaVoidMethod(const __KVRJavaGlobalReference& target, jmethodID method, const char* name) {
  if (!method || !target.get()) return;
  __KVRJavaThreadAttachment attachment(target.vm());
  attachment.env()->CallVoidMethod(target.get(), method);
  clearJavaException(attachment.env(), name);
}

}  // namespace KVR
