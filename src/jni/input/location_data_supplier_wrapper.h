// LocationDataSupplierWrapper: the Java platform supplier of location input, seen from the location
// data supplier. It calls the Java object's "start", "stop", "getState" and
// "registerGeofenceEventsToGoogle", attaching the calling thread for each call when it is not attached.
//
// Made with std::make_shared by the creation native on a Java thread and owned by the handle it
// returns; the supplier holds it weakly and calls it from the global queue or the caller's thread.
// Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <vector>

#include "input/native_location_data_supplier.h"
#include "jni/java_global_reference.h"

class LocationDataSupplierWrapper : public __KVRNativeLocationDataSupplier {
 public:
  // Looks up the methods on the supplier's class and the classes it builds; env is the calling Java
  // thread's.
  LocationDataSupplierWrapper(JNIEnv* env, jobject supplier);
  LocationDataSupplierWrapper(const LocationDataSupplierWrapper&) = delete;
  LocationDataSupplierWrapper& operator=(const LocationDataSupplierWrapper&) = delete;

  // Each throws std::runtime_error when the thread cannot be attached.
  void start() override;
  void stop() override;
  // The Java state's ordinal; Unknown for null or an ordinal outside the enumeration.
  __KVRPositioningServiceState getState() override;
  // A Java list of GeofenceServiceEvent objects in order; an empty vector gives an empty list.
  void registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) override;
  void platformCommand() override {}
  bool platformQuery() override { return false; }

 private:
  jobject javaEvent(JNIEnv* env, const __KVRGeofenceServiceEvent& event);

  __KVRJavaGlobalReference _supplier;
  jmethodID _start = nullptr;
  jmethodID _stop = nullptr;
  jmethodID _getState = nullptr;
  jmethodID _registerGeofenceEvents = nullptr;
  __KVRJavaGlobalReference _eventClass;
  jmethodID _eventInit = nullptr;
  __KVRJavaGlobalReference _circleClass;
  jmethodID _circleInit = nullptr;
  __KVRJavaGlobalReference _longClass;
  jmethodID _longInit = nullptr;
};
