// The Java side of a "changed for site" notification: a listener method taking a
// com.kavlorsys.core.management.models.Site, and the Site class kept for the delivering thread. A
// missing site reaches Java as a Site around a null handle. Made on the registering Java thread,
// delivered on any thread.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_listener.h"
#include "jni/java_model_class.h"

class __KVRSite;

class __KVRJavaSiteCallback {
 public:
  // name is the listener's method, of signature "(Lcom/kavlorsys/core/management/models/Site;)V".
  __KVRJavaSiteCallback(JNIEnv* env, jobject listener, const char* name);

  // Throws std::runtime_error when the thread cannot be attached.
  void deliver(const std::shared_ptr<__KVRSite>& site) const;

 private:
  const char* _name;
  __KVRJavaListener _listener;
  __KVRJavaModelClass _site;
  jmethodID _method;
};
