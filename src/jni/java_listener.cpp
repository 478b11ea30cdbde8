#include "jni/java_listener.h"

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/thread_attachment.h"

__KVRJavaListener::__KVRJavaListener(JNIEnv* env, jobject listener) : _listener(env, listener) {}

jmethodID __KVRJavaListener::method(JNIEnv* env, const char* name, const char* signature) const {
  if (!_listener.get()) return nullptr;
  jclass type = env->GetObjectClass(_listener.get());
  jmethodID found = env->GetMethodID(type, name, signature);
  env->DeleteLocalRef(type);
  if (KVR::clearJavaException(env, name) || !found) {
    KVR_LOG_WARNING("Java listener has no method %s %s", name, signature);
    return nullptr;
  }
  return found;
}

void __KVRJavaListener::deliver(jmethodID method, const char* callback,
                                const std::function<void(JNIEnv*, jobject)>& body) const {
  if (!_listener.get() || !method) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  // A local frame, so that what body makes is released even on a thread that stays attached.
  if (env->PushLocalFrame(16) != JNI_OK) {
    KVR::clearJavaException(env, callback);
    return;
  }
  body(env, _listener.get());
  // The thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, callback);
  env->PopLocalFrame(nullptr);
}
