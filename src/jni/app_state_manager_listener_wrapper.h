// AppStateManagerListenerWrapper: a Java listener of the app-state manager, seen from the library. It
// holds a global reference to the Java object and calls its "onAppStateManagerChangeState" (II)V,
// attaching the delivering thread for the call and detaching it after when it attached it.
//
// Made with std::make_shared by the registration native and owned by the handle it returns; the
// app-state manager holds it only weakly (registered without a queue, so callbacks arrive on the
// global queue). Made on a Java thread; destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "core/app_state_manager_listener.h"
#include "jni/java_global_reference.h"

class AppStateManagerListenerWrapper : public __KVRAppStateManagerListener {
 public:
  // Looks up the callback on the listener's class; env is the calling Java thread's.
  AppStateManagerListenerWrapper(JNIEnv* env, jobject listener);
  AppStateManagerListenerWrapper(const AppStateManagerListenerWrapper&) = delete;
  AppStateManagerListenerWrapper& operator=(const AppStateManagerListenerWrapper&) = delete;

  // Throws std::runtime_error when the thread cannot be attached; the Java method is then not called.
  void onAppStateManagerChangeState(__KVRAppState appState, __KVRPerformanceMode performanceMode) override;

 private:
  __KVRJavaGlobalReference _listener;
  jmethodID _onAppStateManagerChangeState;
};
