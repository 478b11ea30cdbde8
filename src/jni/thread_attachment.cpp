/*
 * Asks the virtual machine for the thread's environment first and attaches only when there is
 * none; the returned flag tells the scoped class whether the detach is its own to do.
 */
#include "jni/thread_attachment.h"

#include <stdexcept>

namespace KVR {

bool attachCurrentThread(JavaVM* vm, JNIEnv** env) {
  if (!vm) throw std::runtime_error("generic JNI error");
  switch (vm->GetEnv(reinterpret_cast<void**>(env), JNI_VERSION_1_6)) {
    case JNI_OK:
      return false;
    case JNI_EDETACHED:
#ifdef __ANDROID__
      // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
      if (vm->AttachCurrentThread(env, nullptr) == JNI_OK) return true;
#else
      if (vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr) == JNI_OK) return true;
#endif
      throw std::runtime_error("Could not attach current thread");
    case JNI_EVERSION:
      throw std::runtime_error("Invalid java version");
    default:
      throw std::runtime_error("generic JNI error");
  }
}

}  // namespace KVR

// _env is declared before _attachedHere, so its nullptr initialiser runs first and cannot
// overwrite the environment stored through &_env.
__KVRJavaThreadAttachment::__KVRJavaThreadAttachment(JavaVM* vm)
    : _vm(vm), _attachedHere(KVR::attachCurrentThread(vm, &_env)) {}

__KVRJavaThreadAttachment::~__KVRJavaThreadAttachment() {
  if (_attachedHere) _vm->DetachCurrentThread();
}
