/*
 * Looks up a Java listener's callback once, at construction, and later calls it with both states
 * as plain ints from whichever thread delivers the change. A null listener or a failed lookup
 * leaves the method ID null, and each delivery then returns at once.
 */
#include "jni/app_state_manager_listener_wrapper.h"

#include "jni/java_exception.h"
#include "jni/thread_attachment.h"

AppStateManagerListenerWrapper::AppStateManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener), _onAppStateManagerChangeState(nullptr) {
  if (!_listener.get()) return;
  jclass type = env->GetObjectClass(_listener.get());
  _onAppStateManagerChangeState = env->GetMethodID(type, "onAppStateManagerChangeState", "(II)V");
  KVR::clearJavaException(env, "GetMethodID onAppStateManagerChangeState");
  env->DeleteLocalRef(type);
}

void AppStateManagerListenerWrapper::onAppStateManagerChangeState(__KVRAppState appState,
                                                                  __KVRPerformanceMode performanceMode) {
  if (!_listener.get() || !_onAppStateManagerChangeState) return;
  // A JNIEnv belongs to one thread, so the constructor's cannot be kept for this call; the method
  // ID can be used from any thread.
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  env->CallVoidMethod(_listener.get(), _onAppStateManagerChangeState, static_cast<jint>(appState),
                      static_cast<jint>(performanceMode));
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, "onAppStateManagerChangeState");
}
