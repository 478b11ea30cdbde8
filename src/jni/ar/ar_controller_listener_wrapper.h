// ARControllerListenerWrapper: a Java listener of the AR controller, seen from the library. Readiness,
// each AR path and each state of the followed session reach the Java method of the same name; the AR
// session's state reaches "onARControllerChangedState". Camera poses are not passed on.
//
// Made with std::make_shared by addListener0 on a Java thread, where the classes and methods are looked
// up, and owned by the handle it returns; the controller holds it weakly. Registered without a queue,
// it is called at once on the announcing thread, which it attaches to the virtual machine for the call.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_global_reference.h"
#include "positioning/ar_controller_listener.h"

class ARControllerListenerWrapper : public __KVRARControllerListener {
 public:
  ARControllerListenerWrapper(JNIEnv* env, jobject listener);
  ARControllerListenerWrapper(const ARControllerListenerWrapper&) = delete;
  ARControllerListenerWrapper& operator=(const ARControllerListenerWrapper&) = delete;

  // Each throws std::runtime_error when the thread cannot be attached; the Java method is then not
  // called.
  void onARControllerChangedState(__KVRARControllerState state) override;
  void onARControllerChangedReadyState(bool isReady) override;
  void onARControllerUpdatedPath(std::shared_ptr<__KVRARPath> path) override;
  void onARControllerUpdatedPathSessionState(__KVRPathSessionState state) override;

 private:
  using GlobalClass = std::unique_ptr<__KVRJavaGlobalReference>;

  static GlobalClass findClass(JNIEnv* env, const char* classPath);
  static jclass classOf(const GlobalClass& type) { return type ? static_cast<jclass>(type->get()) : nullptr; }
  // The enum constant of the ordinal through the class's static "getStateFromOrdinal"; null on failure.
  static jobject enumOf(JNIEnv* env, const GlobalClass& type, jmethodID factory, jint ordinal);
  // Calls the listener's method with one object argument on an attached thread; the argument is made
  // there and released afterwards. An argument that could not be made skips the call with a WARNING.
  template <typename Make>
  void callWithObject(jmethodID method, const char* name, Make make);

  __KVRJavaGlobalReference _listener;
  jmethodID _onChangedState = nullptr;
  jmethodID _onChangedReadyState = nullptr;
  jmethodID _onUpdatedPath = nullptr;
  jmethodID _onUpdatedPathSessionState = nullptr;
  GlobalClass _arPathClass;
  GlobalClass _pathSessionStateClass;
  GlobalClass _controllerStateClass;
  GlobalClass _cameraTransformClass;
  GlobalClass _doubleClass;
  GlobalClass _trackingStateClass;
  GlobalClass _trackingStateReasonClass;
  jmethodID _arPathConstructor = nullptr;
  jmethodID _cameraTransformConstructor = nullptr;
  jmethodID _pathSessionStateOf = nullptr;
  jmethodID _controllerStateOf = nullptr;
  jmethodID _trackingStateOf = nullptr;
  jmethodID _trackingStateReasonOf = nullptr;
};
