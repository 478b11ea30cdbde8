// Natives of com.kavlorsys.core.sensor.SensorDataSupplierImpl: motion and altitude samples from Java
// into the sensor data supplier, and the Java platform sensor supplier handed to it. Each takes the
// supplier's handle (a null handle does nothing), runs on the Java caller's thread and returns once
// the sample is posted to the supplier's listeners.
#include <jni.h>

#include <memory>

#include "input/sensor_data_supplier.h"
#include "jni/input/sensor_data_supplier_wrapper.h"
#include "jni/input/supplier_input_objects.h"
#include "jni/java_handle.h"
#include "jni/java_time.h"
#include "jni/native_guard.h"

namespace {

constexpr int32_t kJavaSensorSource = 1;

std::shared_ptr<__KVRSensorDataSupplier> supplierOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRSensorDataSupplier>(env, handle);
}

}  // namespace

#define KVR_SENSOR_SUPPLIER_NATIVE(name) Java_com_kavlorsys_core_sensor_SensorDataSupplierImpl_##name

extern "C" JNIEXPORT void JNICALL KVR_SENSOR_SUPPLIER_NATIVE(onInertialSensorDataUpdated0)(
    JNIEnv* env, jobject, jobject handle, jfloatArray first, jfloatArray second, jfloatArray third,
    jfloatArray orientation, jdouble timestamp) {
  KVR::guardNative("onInertialSensorDataUpdated0", [&] {
    std::shared_ptr<__KVRSensorDataSupplier> supplier = supplierOf(env, handle);
    if (!supplier) return;
    supplier->advertiseInertialData(__KVRInertialData(
        kJavaSensorSource, KVR::timeFromJavaSeconds(timestamp), KVR::vectorFromJava(env, first),
        KVR::vectorFromJava(env, second), KVR::vectorFromJava(env, third), KVR::orientationFromJava(env, orientation)));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SENSOR_SUPPLIER_NATIVE(onAltitudeDataUpdated0)(JNIEnv* env, jobject,
                                                                                    jobject handle, jfloat altitude,
                                                                                    jfloat secondValue,
                                                                                    jdouble timestamp) {
  KVR::guardNative("onAltitudeDataUpdated0", [&] {
    if (auto supplier = supplierOf(env, handle)) {
      supplier->advertiseBarometerData(__KVRBarometerData(kJavaSensorSource, KVR::timeFromJavaSeconds(timestamp),
                                                          static_cast<double>(altitude),
                                                          static_cast<double>(secondValue)));
    }
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_SENSOR_SUPPLIER_NATIVE(createAndSetNativeSensorDataSupplier0)(
    JNIEnv* env, jobject, jobject handle, jobject javaSupplier) {
  return KVR::guardNative("createAndSetNativeSensorDataSupplier0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRSensorDataSupplier> supplier = supplierOf(env, handle);
    if (!supplier) return nullptr;
    auto wrapper = std::make_shared<SensorDataSupplierWrapper>(env, javaSupplier);
    supplier->setNativeSensorDataSupplier(wrapper);
    return KVR::makeHandle(env, wrapper);
  });
}
