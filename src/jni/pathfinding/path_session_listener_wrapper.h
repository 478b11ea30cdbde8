// PathSessionListenerWrapper: a Java listener of a navigation session, seen from the library. Each new
// path, live direction and state reaches the listener's method of the same name with a new Java
// PathSession around the session and a new Java Path, LiveDirection or PathSessionState.
//
// Made with std::make_shared by the registration native on a Java thread, where the classes and
// methods are looked up, and owned by the handle it returns; the session holds it only weakly
// (registered without a queue, so callbacks arrive on the global queue).
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_global_reference.h"
#include "pathfinding/path_session_listener.h"

class PathSessionListenerWrapper : public __KVRPathSessionListener {
 public:
  PathSessionListenerWrapper(JNIEnv* env, jobject listener);
  PathSessionListenerWrapper(const PathSessionListenerWrapper&) = delete;
  PathSessionListenerWrapper& operator=(const PathSessionListenerWrapper&) = delete;

  // Each throws std::runtime_error when the thread cannot be attached; the Java method is then not
  // called.
  void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession> session, std::shared_ptr<__KVRPath> path) override;
  void onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession> session,
                                            const __KVRLiveDirection& direction) override;
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session, __KVRPathSessionState state) override;

 private:
  // A Java class kept for the callbacks, with its handle constructor.
  struct JavaClass {
    std::unique_ptr<__KVRJavaGlobalReference> reference;
    jmethodID constructor = nullptr;
    jclass get() const { return reference ? static_cast<jclass>(reference->get()) : nullptr; }
  };

  static JavaClass findClass(JNIEnv* env, const char* classPath);
  bool isComplete() const;
  // A new Java object of the class around a new handle of the object (a null handle for none).
  template <typename T>
  jobject newObject(JNIEnv* env, const JavaClass& type, const std::shared_ptr<T>& object) const;

  __KVRJavaGlobalReference _listener;
  jmethodID _onPathSessionCalculatedPath = nullptr;
  jmethodID _onPathSessionUpdatedState = nullptr;
  jmethodID _onPathSessionCalculatedLiveDirection = nullptr;
  JavaClass _pathClass;
  JavaClass _sessionClass;
  JavaClass _liveDirectionClass;
  std::unique_ptr<__KVRJavaGlobalReference> _stateClass;
  jmethodID _getStateFromOrdinal = nullptr;
};
