// The Java callback object of one location sharing request, with the method that the answer calls and
// the model classes it needs, all looked up on the calling Java thread. The request's response handler
// owns it: it is called at most once, on the network coordinator's thread, and its global references go
// with the handler on every path (an answer that reaches Java, one that does not, a request never
// sent), released on whichever thread drops them.
#pragma once

#include <jni.h>

#include <functional>
#include <memory>

#include "jni/java_listener.h"
#include "jni/locationsharing/location_sharing_java_models.h"

class __KVRLocationSharingResultCallback {
 public:
  // name and signature of the Java method; models is false where the answer builds no model object.
  __KVRLocationSharingResultCallback(JNIEnv* env, jobject callback, const char* name, const char* signature,
                                     bool models);

  // Calls the Java method with what build gives (the list, or the token and the flag); a callback
  // without the method only logs.
  void deliver(const std::function<void(JNIEnv*, jobject, jmethodID, const __KVRLocationSharingJavaModels*)>& build) const;

 private:
  const char* _name;
  __KVRJavaListener _callback;
  jmethodID _method;
  std::unique_ptr<__KVRLocationSharingJavaModels> _models;
};
