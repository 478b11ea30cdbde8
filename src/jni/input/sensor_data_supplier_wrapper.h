// SensorDataSupplierWrapper: the Java platform supplier of motion and altitude sensors, seen from the
// sensor data supplier. It calls the Java object's "start", "stop" and "isSimulating", attaching the
// calling thread for each call when it is not attached.
//
// Made with std::make_shared by the creation native on a Java thread and owned by the handle it
// returns; the supplier holds it weakly. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "input/native_sensor_data_supplier.h"
#include "jni/java_global_reference.h"

class SensorDataSupplierWrapper : public __KVRNativeSensorDataSupplier {
 public:
  SensorDataSupplierWrapper(JNIEnv* env, jobject supplier);
  SensorDataSupplierWrapper(const SensorDataSupplierWrapper&) = delete;
  SensorDataSupplierWrapper& operator=(const SensorDataSupplierWrapper&) = delete;

  // Each throws std::runtime_error when the thread cannot be attached.
  void start() override;
  void stop() override;
  // False also when the Java call throws.
  bool isSimulating() override;

 private:
  __KVRJavaGlobalReference _supplier;
  jmethodID _start = nullptr;
  jmethodID _stop = nullptr;
  jmethodID _isSimulating = nullptr;
};
