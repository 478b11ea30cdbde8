/*
 * Passes the AR controller's events to a Java listener, turning native arguments into the Java
 * objects its methods expect. The constructor looks up the classes, factories and methods in
 * advance, and the callbacks work from those stored references on whichever thread delivers the
 * event. Callbacks that pass an object share one helper, which attaches the thread, builds the
 * argument and makes the call. A failed lookup leaves a null behind, and an event that depends on
 * it is dropped.
 */
#include "jni/ar/ar_controller_listener_wrapper.h"

#include "ar_model/ar_path.h"
#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/thread_attachment.h"

namespace {

constexpr const char* kARPathClass = "com/kavlorsys/core/augmentedreality/model/ARPath";
constexpr const char* kPathSessionStateClass = "com/kavlorsys/core/pathfinding/session/PathSessionState";
constexpr const char* kControllerStateClass = "com/kavlorsys/core/augmentedreality/ARControllerState";
constexpr const char* kCameraTransformClass = "com/kavlorsys/core/augmentedreality/model/ARCameraTransform";
constexpr const char* kTrackingStateClass = "com/kavlorsys/core/augmentedreality/model/ARTrackingState";
constexpr const char* kTrackingStateReasonClass = "com/kavlorsys/core/augmentedreality/model/ARTrackingStateReason";

// A null class gives a null method, so a failed class lookup carries through without a check at
// each use. The pending exception is cleared because the constructor goes on to further JNI
// lookups, which must not run with one outstanding.
jmethodID methodOf(JNIEnv* env, jclass type, const char* name, const char* signature) {
  if (!type) return nullptr;
  jmethodID method = env->GetMethodID(type, name, signature);
  if (KVR::clearJavaException(env, name)) return nullptr;
  return method;
}

// Separate from methodOf because JNI looks up static methods through a different function;
// GetMethodID does not find them.
jmethodID staticMethodOf(JNIEnv* env, jclass type, const char* name, const char* signature) {
  if (!type) return nullptr;
  jmethodID method = env->GetStaticMethodID(type, name, signature);
  if (KVR::clearJavaException(env, name)) return nullptr;
  return method;
}

}  // namespace

// FindClass returns a local reference, which ends with the current native call and is valid on its
// own thread only. The global reference made from it can be kept and used by later callbacks, and
// it keeps the class loaded, which the stored method IDs rely on.
ARControllerListenerWrapper::GlobalClass ARControllerListenerWrapper::findClass(JNIEnv* env, const char* classPath) {
  jclass type = env->FindClass(classPath);
  if (KVR::clearJavaException(env, classPath) || !type) return nullptr;
  auto reference = std::make_unique<__KVRJavaGlobalReference>(env, type);
  env->DeleteLocalRef(type);
  return reference;
}

ARControllerListenerWrapper::ARControllerListenerWrapper(JNIEnv* env, jobject listener) : _listener(env, listener) {
  if (!_listener.get()) return;
  jclass type = env->GetObjectClass(_listener.get());
  // Each method is looked up independently, so a listener that lacks one still receives the other
  // events.
  _onChangedState = methodOf(env, type, "onARControllerChangedState",
                             "(Lcom/kavlorsys/core/augmentedreality/ARControllerState;)V");
  _onChangedReadyState = methodOf(env, type, "onARControllerChangedReadyState", "(Z)V");
  _onUpdatedPath = methodOf(env, type, "onARControllerUpdatedPath",
                            "(Lcom/kavlorsys/core/augmentedreality/model/ARPath;)V");
  _onUpdatedPathSessionState = methodOf(env, type, "onARControllerUpdatedPathSessionState",
                                        "(Lcom/kavlorsys/core/pathfinding/session/PathSessionState;)V");
  env->DeleteLocalRef(type);
  // Classes are resolved here, not in the callbacks: on a natively created thread, FindClass
  // searches the system class loader and would not see the application's classes.
  _arPathClass = findClass(env, kARPathClass);
  _pathSessionStateClass = findClass(env, kPathSessionStateClass);
  _controllerStateClass = findClass(env, kControllerStateClass);
  _cameraTransformClass = findClass(env, kCameraTransformClass);
  _doubleClass = findClass(env, "java/lang/Double");
  _trackingStateClass = findClass(env, kTrackingStateClass);
  _trackingStateReasonClass = findClass(env, kTrackingStateReasonClass);
  // Constructor and factory lookups must follow the class lookups above, since they read the
  // classes just stored.
  _arPathConstructor = methodOf(env, classOf(_arPathClass), "<init>", "(Lcom/kavlorsys/core/util/CppSharedPtr;)V");
  _cameraTransformConstructor =
      methodOf(env, classOf(_cameraTransformClass), "<init>", "(DDDDDDDDDDDDDDDD)V");
  _pathSessionStateOf = staticMethodOf(env, classOf(_pathSessionStateClass), "getStateFromOrdinal",
                                       "(I)Lcom/kavlorsys/core/pathfinding/session/PathSessionState;");
  _controllerStateOf = staticMethodOf(env, classOf(_controllerStateClass), "getStateFromOrdinal",
                                      "(I)Lcom/kavlorsys/core/augmentedreality/ARControllerState;");
  _trackingStateOf = staticMethodOf(env, classOf(_trackingStateClass), "getStateFromOrdinal",
                                    "(I)Lcom/kavlorsys/core/augmentedreality/model/ARTrackingState;");
  _trackingStateReasonOf = staticMethodOf(env, classOf(_trackingStateReasonClass), "getStateFromOrdinal",
                                          "(I)Lcom/kavlorsys/core/augmentedreality/model/ARTrackingStateReason;");
}

// The native value is passed as the ordinal, so both enumerations must keep the same numbering. On
// success the caller receives a local reference to release; a missing factory or a Java exception
// gives null.
jobject ARControllerListenerWrapper::enumOf(JNIEnv* env, const GlobalClass& type, jmethodID factory, jint ordinal) {
  if (!type || !factory) return nullptr;
  jobject value = env->CallStaticObjectMethod(classOf(type), factory, ordinal);
  if (KVR::clearJavaException(env, "getStateFromOrdinal")) return nullptr;
  return value;
}

// The argument comes from a callable because it can be built only after the thread is attached and
// has a JNIEnv. The callable returns a local reference, which this function then owns, or null to
// cancel the call.
template <typename Make>
void ARControllerListenerWrapper::callWithObject(jmethodID method, const char* name, Make make) {
  if (!_listener.get() || !method) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject argument = make(env);
  // The listener's methods take no null: without an argument there is nothing to tell.
  if (!argument) {
    KVR_LOG_WARNING("Could not make the argument of %s, not calling it", name);
    return;
  }
  env->CallVoidMethod(_listener.get(), method, argument);
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, name);
  // A delivering thread that was already attached may go on for long without returning to Java, so
  // unreleased local references would pile up there.
  env->DeleteLocalRef(argument);
}

void ARControllerListenerWrapper::onARControllerChangedState(__KVRARControllerState state) {
  callWithObject(_onChangedState, "onARControllerChangedState",
                 [&](JNIEnv* env) { return enumOf(env, _controllerStateClass, _controllerStateOf, state); });
}

// A boolean needs no Java object, so this callback bypasses the helper and has no argument that
// could fail to be made.
void ARControllerListenerWrapper::onARControllerChangedReadyState(bool isReady) {
  if (!_listener.get() || !_onChangedReadyState) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  env->CallVoidMethod(_listener.get(), _onChangedReadyState, isReady ? JNI_TRUE : JNI_FALSE);
  KVR::clearJavaException(env, "onARControllerChangedReadyState");
}

void ARControllerListenerWrapper::onARControllerUpdatedPath(std::shared_ptr<__KVRARPath> path) {
  // Tested before the helper runs, so a missing constructor costs neither a thread attachment nor
  // a handle.
  if (!_arPathConstructor) return;
  callWithObject(_onUpdatedPath, "onARControllerUpdatedPath", [&](JNIEnv* env) -> jobject {
    jobject handle = KVR::makeHandle(env, path);
    jobject javaPath = env->NewObject(classOf(_arPathClass), _arPathConstructor, handle);
    // The handle can be released before the exception check: DeleteLocalRef is among the JNI
    // functions allowed while an exception is pending. If the constructor threw, the lambda
    // returns null and the helper skips the listener.
    if (handle) env->DeleteLocalRef(handle);
    if (KVR::clearJavaException(env, "NewObject ARPath")) return nullptr;
    return javaPath;
  });
}

void ARControllerListenerWrapper::onARControllerUpdatedPathSessionState(__KVRPathSessionState state) {
  callWithObject(_onUpdatedPathSessionState, "onARControllerUpdatedPathSessionState", [&](JNIEnv* env) {
    return enumOf(env, _pathSessionStateClass, _pathSessionStateOf, static_cast<jint>(state));
  });
}
