// GeofenceManagerListenerWrapper: a Java listener of the geofence manager, seen from the library. Each
// Enter or Exit goes to the listener's "onGeofenceManagerGeofenceEvent" as a new Java GeofenceEvent
// around a handle of a copy of the event (its geofence shared); the list and state notifications are
// not passed to Java.
//
// Made with std::make_shared by the registration native on a Java thread, where the classes and
// methods are looked up, and owned by the handle it returns; the manager holds it only weakly
// (registered without a queue, so callbacks arrive on the global queue).
#pragma once

#include <jni.h>

#include <memory>

#include "geofence/geofence_manager_listener.h"
#include "jni/java_global_reference.h"

class GeofenceManagerListenerWrapper : public __KVRGeofenceManagerListener {
 public:
  GeofenceManagerListenerWrapper(JNIEnv* env, jobject listener);
  GeofenceManagerListenerWrapper(const GeofenceManagerListenerWrapper&) = delete;
  GeofenceManagerListenerWrapper& operator=(const GeofenceManagerListenerWrapper&) = delete;

  // Throws std::runtime_error when the thread cannot be attached; the Java method is then not called.
  void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) override;

 private:
  __KVRJavaGlobalReference _listener;
  jmethodID _onGeofenceManagerGeofenceEvent = nullptr;
  std::unique_ptr<__KVRJavaGlobalReference> _eventClass;
  jmethodID _eventConstructor = nullptr;
};
