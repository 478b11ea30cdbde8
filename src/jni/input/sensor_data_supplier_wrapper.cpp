#include "jni/input/sensor_data_supplier_wrapper.h"

#include "jni/java_call.h"
#include "jni/java_exception.h"
#include "jni/java_lookup.h"
#include "jni/thread_attachment.h"

SensorDataSupplierWrapper::SensorDataSupplierWrapper(JNIEnv* env, jobject supplier) : _supplier(env, supplier) {
  _start = KVR::javaMethodOf(env, _supplier.get(), "start", "()V");
  _stop = KVR::javaMethodOf(env, _supplier.get(), "stop", "()V");
  _isSimulating = KVR::javaMethodOf(env, _supplier.get(), "isSimulating", "()Z");
}

void SensorDataSupplierWrapper::start() { KVR::callJavaVoidMethod(_supplier, _start, "start"); }

void SensorDataSupplierWrapper::stop() { KVR::callJavaVoidMethod(_supplier, _stop, "stop"); }

bool SensorDataSupplierWrapper::isSimulating() {
  if (!_isSimulating) return false;
  __KVRJavaThreadAttachment attachment(_supplier.vm());
  jboolean simulating = attachment.env()->CallBooleanMethod(_supplier.get(), _isSimulating);
  if (KVR::clearJavaException(attachment.env(), "isSimulating")) return false;
  return simulating != JNI_FALSE;
}
