// The Java callback object of one location sharing request, with the method that the answer calls and
// the model classes it needs, all looked up on the calling Java thread. The request's response handler
// owns it: it is called exactly once, and its global references go with the handler on every path (an
// answer that reaches Java, one that does not, a request never sent), released on whichever thread
// drops them. A callback dropped without an answer calls Java with its failure form then, so that a
// Java caller waiting for the answer never waits for ever.
#pragma once

#include <jni.h>

#include <atomic>
#include <functional>
#include <memory>

#include "jni/java_listener.h"
#include "jni/locationsharing/location_sharing_java_models.h"

class __KVRLocationSharingResultCallback {
 public:
  using Build = std::function<void(JNIEnv*, jobject, jmethodID, const __KVRLocationSharingJavaModels*)>;

  // name and signature of the Java method; models is false where the answer builds no model object;
  // failure calls the method with what stands for "no answer" (an empty list, an empty token).
  __KVRLocationSharingResultCallback(JNIEnv* env, jobject callback, const char* name, const char* signature,
                                     bool models, Build failure);
  // The failure form, unless an answer was delivered.
  ~__KVRLocationSharingResultCallback();

  // Calls the Java method with what build gives (the list, or the token and the flag); a callback
  // without the method only logs.
  void deliver(const Build& build) const;

 private:
  void call(const Build& build) const;

  const char* _name;
  __KVRJavaListener _callback;
  jmethodID _method;
  std::unique_ptr<__KVRLocationSharingJavaModels> _models;
  Build _failure;
  mutable std::atomic<bool> _answered{false};
};
