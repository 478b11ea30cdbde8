// Calls from library threads into a Java object that native code holds globally: the thread is
// attached for the call when it is not, and a Java exception thrown by the call is logged and cleared
// before anything else runs on it.
#pragma once

#include <jni.h>

#include "jni/java_global_reference.h"

namespace KVR {

// The "()V" method on the object; nothing for a null method. Throws std::runtime_error when the thread
// cannot be attached.
void callJavaVoidMethod(const __KVRJavaGlobalReference& target, jmethodID method, const char* name);

}  // namespace KVR
