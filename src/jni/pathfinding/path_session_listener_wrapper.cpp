/*
 * Forwards the callbacks of a navigation session to a Java listener. The constructor does the
 * class and method lookups once and keeps global references and method ids; a failed lookup leaves
 * its member null, and isComplete() then silences all three callbacks. Each callback attaches the
 * calling thread, builds the Java arguments, calls the listener, clears an exception left by that
 * call and drops its local references. After construction the callbacks only read the members.
 */
#include "jni/pathfinding/path_session_listener_wrapper.h"

#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/thread_attachment.h"
#include "pathfinding_model/path.h"
#include "pathfinding/path_session.h"

namespace {

constexpr const char* kHandleConstructor = "(Lcom/kavlorsys/core/util/CppSharedPtr;)V";
constexpr const char* kStateClass = "com/kavlorsys/core/pathfinding/session/PathSessionState";

// A missing method leaves NoSuchMethodError pending; clearing it and answering null lets the
// constructor go on with the next lookup.
jmethodID methodOf(JNIEnv* env, jclass type, const char* name, const char* signature) {
  jmethodID method = env->GetMethodID(type, name, signature);
  if (KVR::clearJavaException(env, name)) return nullptr;
  return method;
}

}  // namespace

// Has to run on a thread that came from Java: on a natively created thread that was attached
// later, FindClass searches the system class loader and does not find the application's classes.
// The global reference is needed because the local one ends with the native call and belongs to
// one thread.
PathSessionListenerWrapper::JavaClass PathSessionListenerWrapper::findClass(JNIEnv* env, const char* classPath) {
  JavaClass found;
  jclass type = env->FindClass(classPath);
  if (KVR::clearJavaException(env, classPath) || !type) return found;
  found.reference = std::make_unique<__KVRJavaGlobalReference>(env, type);
  env->DeleteLocalRef(type);
  found.constructor = methodOf(env, found.get(), "<init>", kHandleConstructor);
  return found;
}

PathSessionListenerWrapper::PathSessionListenerWrapper(JNIEnv* env, jobject listener) : _listener(env, listener) {
  if (!_listener.get()) return;
  // The ids come from the listener's own class and stay valid while that class is loaded, which
  // the global reference to the listener ensures; the local class reference can therefore be
  // deleted after the lookups.
  jclass type = env->GetObjectClass(_listener.get());
  _onPathSessionCalculatedPath =
      methodOf(env, type, "onPathSessionCalculatedPath",
               "(Lcom/kavlorsys/core/pathfinding/session/PathSession;Lcom/kavlorsys/core/pathfinding/model/Path;)V");
  _onPathSessionUpdatedState = methodOf(env, type, "onPathSessionUpdatedState",
                                        "(Lcom/kavlorsys/core/pathfinding/session/PathSession;Lcom/kavlorsys/core/"
                                        "pathfinding/session/PathSessionState;)V");
  _onPathSessionCalculatedLiveDirection = methodOf(
      env, type, "onPathSessionCalculatedLiveDirection",
      "(Lcom/kavlorsys/core/pathfinding/session/PathSession;Lcom/kavlorsys/core/pathfinding/model/LiveDirection;)V");
  env->DeleteLocalRef(type);
  _pathClass = findClass(env, "com/kavlorsys/core/pathfinding/model/Path");
  _sessionClass = findClass(env, "com/kavlorsys/core/pathfinding/session/PathSession");
  _liveDirectionClass = findClass(env, "com/kavlorsys/core/pathfinding/model/LiveDirection");
  jclass state = env->FindClass(kStateClass);
  if (KVR::clearJavaException(env, kStateClass) || !state) return;
  _stateClass = std::make_unique<__KVRJavaGlobalReference>(env, state);
  env->DeleteLocalRef(state);
  _getStateFromOrdinal = env->GetStaticMethodID(static_cast<jclass>(_stateClass->get()), "getStateFromOrdinal",
                                                "(I)Lcom/kavlorsys/core/pathfinding/session/PathSessionState;");
  KVR::clearJavaException(env, "GetStaticMethodID getStateFromOrdinal");
}

// All or nothing: a listener for which one of the three methods is not found gets no callbacks.
// _stateClass needs no test of its own, because _getStateFromOrdinal is looked up only after it is
// set.
bool PathSessionListenerWrapper::isComplete() const {
  return _listener.get() && _onPathSessionCalculatedPath && _onPathSessionUpdatedState &&
         _onPathSessionCalculatedLiveDirection && _pathClass.constructor && _sessionClass.constructor &&
         _liveDirectionClass.constructor && _getStateFromOrdinal;
}

template <typename T>
jobject PathSessionListenerWrapper::newObject(JNIEnv* env, const JavaClass& type,
                                              const std::shared_ptr<T>& object) const {
  jobject handle = KVR::makeHandle(env, object);
  jobject created = env->NewObject(type.get(), type.constructor, handle);
  // DeleteLocalRef is among the few JNI functions allowed with an exception pending, so the handle
  // is released before the check, on success and failure alike.
  if (handle) env->DeleteLocalRef(handle);
  if (KVR::clearJavaException(env, "NewObject")) return nullptr;
  return created;
}

void PathSessionListenerWrapper::onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession> session,
                                                             std::shared_ptr<__KVRPath> path) {
  if (!isComplete()) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject javaSession = newObject(env, _sessionClass, session);
  jobject javaPath = newObject(env, _pathClass, path);
  if (javaSession && javaPath)
    env->CallVoidMethod(_listener.get(), _onPathSessionCalculatedPath, javaSession, javaPath);
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, "onPathSessionCalculatedPath");
  // On a thread that does not return to Java, local references pile up until it is detached, so
  // each callback deletes its own.
  if (javaSession) env->DeleteLocalRef(javaSession);
  if (javaPath) env->DeleteLocalRef(javaPath);
}

void PathSessionListenerWrapper::onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession> session,
                                                                      const __KVRLiveDirection& direction) {
  if (!isComplete()) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject javaSession = newObject(env, _sessionClass, session);
  // The direction is only borrowed for the call, while the listener may keep the Java object, so
  // that object gets a copy of its own.
  jobject javaDirection = newObject(env, _liveDirectionClass, std::make_shared<__KVRLiveDirection>(direction));
  if (javaSession && javaDirection) {
    env->CallVoidMethod(_listener.get(), _onPathSessionCalculatedLiveDirection, javaSession, javaDirection);
  }
  KVR::clearJavaException(env, "onPathSessionCalculatedLiveDirection");
  if (javaSession) env->DeleteLocalRef(javaSession);
  if (javaDirection) env->DeleteLocalRef(javaDirection);
}

void PathSessionListenerWrapper::onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session,
                                                           __KVRPathSessionState state) {
  if (!isComplete()) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject javaSession = newObject(env, _sessionClass, session);
  jobject javaState = env->CallStaticObjectMethod(static_cast<jclass>(_stateClass->get()), _getStateFromOrdinal,
                                                  static_cast<jint>(state));
  if (KVR::clearJavaException(env, "getStateFromOrdinal")) javaState = nullptr;
  // Only the session is required: if the state lookup threw, the listener is still called, with
  // null as the state.
  if (javaSession) env->CallVoidMethod(_listener.get(), _onPathSessionUpdatedState, javaSession, javaState);
  KVR::clearJavaException(env, "onPathSessionUpdatedState");
  if (javaSession) env->DeleteLocalRef(javaSession);
  if (javaState) env->DeleteLocalRef(javaState);
}
