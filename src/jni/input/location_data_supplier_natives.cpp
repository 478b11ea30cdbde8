// Natives of com.kavlorsys.core.positioning.internal.LocationDataSupplierImpl: beacon sightings, GPS
// fixes, platform geofence events and service states from Java into the location data supplier, and
// the Java platform supplier handed to it. Each takes the supplier's handle (a null handle does
// nothing) and runs on the Java caller's thread; only a sighting is worked on before the native
// returns, everything else is posted to the supplier's listeners.
#include <jni.h>

#include <memory>

#include "foundation/log.h"
#include "input/location_data_supplier.h"
#include "jni/input/location_data_supplier_wrapper.h"
#include "jni/input/supplier_input_objects.h"
#include "jni/java_enum.h"
#include "jni/java_handle.h"
#include "jni/java_time.h"
#include "jni/native_guard.h"

namespace {

std::shared_ptr<__KVRLocationDataSupplier> supplierOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRLocationDataSupplier>(env, handle);
}

}  // namespace

#define KVR_LOCATION_SUPPLIER_NATIVE(name) Java_com_kavlorsys_core_positioning_internal_LocationDataSupplierImpl_##name

extern "C" JNIEXPORT void JNICALL KVR_LOCATION_SUPPLIER_NATIVE(feedBeaconData0)(JNIEnv* env, jobject, jobject handle,
                                                                               jobject beacon) {
  KVR::guardNative("feedBeaconData0", [&] {
    std::shared_ptr<__KVRLocationDataSupplier> supplier = supplierOf(env, handle);
    __KVRRawBeaconData sighting;
    if (supplier && KVR::rawBeaconDataFromJava(env, beacon, &sighting)) supplier->feedBeaconData(sighting);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_LOCATION_SUPPLIER_NATIVE(feedGpsData0)(JNIEnv* env, jobject, jobject handle,
                                                                            jdouble latitude, jdouble longitude,
                                                                            jfloat accuracy, jlong timestamp) {
  KVR::guardNative("feedGpsData0", [&] {
    if (auto supplier = supplierOf(env, handle)) {
      supplier->advertiseGpsLocation(__KVRGpsLocation(KVR::timeFromJavaMilliseconds(timestamp), latitude, longitude,
                                                      static_cast<double>(accuracy)));
    }
  });
}

extern "C" JNIEXPORT void JNICALL KVR_LOCATION_SUPPLIER_NATIVE(advertiseGeofenceEvent0)(JNIEnv* env, jobject,
                                                                                       jobject handle,
                                                                                       jobject event) {
  KVR::guardNative("advertiseGeofenceEvent0", [&] {
    std::shared_ptr<__KVRLocationDataSupplier> supplier = supplierOf(env, handle);
    __KVRGeofenceServiceEvent serviceEvent;
    if (supplier && KVR::geofenceServiceEventFromJava(env, event, &serviceEvent)) {
      supplier->advertiseGeofenceEvent(serviceEvent);
    }
  });
}

extern "C" JNIEXPORT void JNICALL KVR_LOCATION_SUPPLIER_NATIVE(advertiseBeaconDataServiceState0)(JNIEnv* env, jobject,
                                                                                                jobject handle,
                                                                                                jobject state) {
  KVR::guardNative("advertiseBeaconDataServiceState0", [&] {
    std::shared_ptr<__KVRLocationDataSupplier> supplier = supplierOf(env, handle);
    if (!supplier) return;
    jint ordinal = KVR::javaEnumOrdinal(env, state);
    if (ordinal < PositioningServiceUnknown || ordinal > PositioningServiceOK) {
      KVR_LOG_WARNING("Positioning service state %d ignored", ordinal);
      return;
    }
    supplier->advertiseServiceState(static_cast<__KVRPositioningServiceState>(ordinal));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_LOCATION_SUPPLIER_NATIVE(createAndSetNativeLocationDataSupplier0)(
    JNIEnv* env, jobject, jobject handle, jobject javaSupplier) {
  return KVR::guardNative("createAndSetNativeLocationDataSupplier0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRLocationDataSupplier> supplier = supplierOf(env, handle);
    if (!supplier) return nullptr;
    auto wrapper = std::make_shared<LocationDataSupplierWrapper>(env, javaSupplier);
    supplier->setNativeLocationDataSupplier(wrapper);
    return KVR::makeHandle(env, wrapper);
  });
}
