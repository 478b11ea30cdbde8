#include "jni/geofence/geofence_manager_listener_wrapper.h"

#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/thread_attachment.h"

GeofenceManagerListenerWrapper::GeofenceManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener) {
  if (!_listener.get()) return;
  jclass type = env->GetObjectClass(_listener.get());
  _onGeofenceManagerGeofenceEvent =
      env->GetMethodID(type, "onGeofenceManagerGeofenceEvent", "(Lcom/kavlorsys/core/geofence/GeofenceEvent;)V");
  KVR::clearJavaException(env, "GetMethodID onGeofenceManagerGeofenceEvent");
  env->DeleteLocalRef(type);
  jclass event = env->FindClass("com/kavlorsys/core/geofence/GeofenceEvent");
  if (KVR::clearJavaException(env, "FindClass GeofenceEvent") || !event) return;
  _eventClass = std::make_unique<__KVRJavaGlobalReference>(env, event);
  env->DeleteLocalRef(event);
  _eventConstructor =
      env->GetMethodID(static_cast<jclass>(_eventClass->get()), "<init>", "(Lcom/kavlorsys/core/util/CppSharedPtr;)V");
  KVR::clearJavaException(env, "GetMethodID GeofenceEvent.<init>");
}

void GeofenceManagerListenerWrapper::onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) {
  if (!_onGeofenceManagerGeofenceEvent || !_eventConstructor) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject handle = KVR::makeHandle(env, std::make_shared<__KVRGeofenceEvent>(event));
  jobject javaEvent = env->NewObject(static_cast<jclass>(_eventClass->get()), _eventConstructor, handle);
  if (handle) env->DeleteLocalRef(handle);
  if (KVR::clearJavaException(env, "GeofenceEvent.<init>") || !javaEvent) return;
  env->CallVoidMethod(_listener.get(), _onGeofenceManagerGeofenceEvent, javaEvent);
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, "onGeofenceManagerGeofenceEvent");
  env->DeleteLocalRef(javaEvent);
}
