#include "jni/app_state_manager_listener_wrapper.h"

#include <exception>

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/jni_cache.h"
#include "jni/thread_attachment.h"

AppStateManagerListenerWrapper::AppStateManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _vm(KVR::jniCache()._vm), _listener(env->NewGlobalRef(listener)), _onAppStateManagerChangeState(nullptr) {
  if (!_listener) return;
  jclass type = env->GetObjectClass(_listener);
  _onAppStateManagerChangeState = env->GetMethodID(type, "onAppStateManagerChangeState", "(II)V");
  KVR::clearJavaException(env, "GetMethodID onAppStateManagerChangeState");
  env->DeleteLocalRef(type);
}

AppStateManagerListenerWrapper::~AppStateManagerListenerWrapper() {
  if (!_listener) return;
  try {
    __KVRJavaThreadAttachment attachment(_vm);
    attachment.env()->DeleteGlobalRef(_listener);
  } catch (const std::exception& error) {
    KVR_LOG_WARNING("Could not release a Java app-state listener: %s", error.what());
  }
}

void AppStateManagerListenerWrapper::onAppStateManagerChangeState(__KVRAppState appState,
                                                                  __KVRPerformanceMode performanceMode) {
  if (!_listener || !_onAppStateManagerChangeState) return;
  __KVRJavaThreadAttachment attachment(_vm);
  JNIEnv* env = attachment.env();
  env->CallVoidMethod(_listener, _onAppStateManagerChangeState, static_cast<jint>(appState),
                      static_cast<jint>(performanceMode));
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, "onAppStateManagerChangeState");
}
