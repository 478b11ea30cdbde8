// A Java listener (or callback) object held by a native listener wrapper: a global reference to it,
// the lookup of its callback methods on its own class, and the delivery of one call into it on a
// library thread, attached for the call and detached after it when it was attached for it. A Java
// exception thrown by the listener is logged and cleared before anything else runs on that thread.
//
// Made on the registering Java thread; deliveries may run on any thread, and the global reference is
// released on whichever thread drops the owner.
#pragma once

#include <jni.h>

#include <functional>

#include "jni/java_global_reference.h"

class __KVRJavaListener {
 public:
  // env is the calling Java thread's; a null listener gives a listener that is never called.
  __KVRJavaListener(JNIEnv* env, jobject listener);

  // The method on the listener's class; null, logged, when the class has none of that signature.
  jmethodID method(JNIEnv* env, const char* name, const char* signature) const;

  // Runs body with this thread's environment and the listener, unless the listener or the method is
  // null. Throws std::runtime_error when the thread cannot be attached; body is then not run.
  void deliver(jmethodID method, const char* callback, const std::function<void(JNIEnv*, jobject)>& body) const;

  jobject get() const { return _listener.get(); }

 private:
  __KVRJavaGlobalReference _listener;
};
