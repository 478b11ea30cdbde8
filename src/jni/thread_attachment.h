// Attaching a thread that Java did not start (a dispatch-queue worker delivering a callback) to the
// Java virtual machine for one call into Java. The attachment is per call: a thread attached here is
// detached right after its call, and a thread that was attached before is left as it is.
#pragma once

#include <jni.h>

namespace KVR {

// Gives the calling thread's environment in *env and whether this call attached the thread; the caller
// detaches only when it got true. Throws std::runtime_error "Could not attach current thread",
// "Invalid java version" or "generic JNI error".
bool attachCurrentThread(JavaVM* vm, JNIEnv** env);

}  // namespace KVR

// Scoped form of attachCurrentThread: attaches on construction when needed (throwing as that does) and
// detaches on destruction only if it attached. Lives on the stack of the thread that calls into Java.
class __KVRJavaThreadAttachment {
 public:
  explicit __KVRJavaThreadAttachment(JavaVM* vm);
  ~__KVRJavaThreadAttachment();
  __KVRJavaThreadAttachment(const __KVRJavaThreadAttachment&) = delete;
  __KVRJavaThreadAttachment& operator=(const __KVRJavaThreadAttachment&) = delete;

  JNIEnv* env() const { return _env; }
  bool attachedHere() const { return _attachedHere; }

 private:
  JavaVM* _vm;
  JNIEnv* _env = nullptr;
  bool _attachedHere;
};
