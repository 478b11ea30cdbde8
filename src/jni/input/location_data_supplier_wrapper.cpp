#include "jni/input/location_data_supplier_wrapper.h"

#include "foundation/log.h"
#include "jni/java_enum.h"
#include "jni/java_call.h"
#include "jni/java_exception.h"
#include "jni/java_lookup.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/thread_attachment.h"

namespace {

constexpr const char* kStateSignature = "()Lcom/kavlorsys/core/positioning/model/PositioningTypes$PositioningServiceState;";
constexpr const char* kEventConstructor =
    "(Ljava/lang/String;Lcom/kavlorsys/core/geometry/GeoCircle;ILjava/lang/Long;)V";

jclass asClass(const __KVRJavaGlobalReference& reference) { return static_cast<jclass>(reference.get()); }

}  // namespace

LocationDataSupplierWrapper::LocationDataSupplierWrapper(JNIEnv* env, jobject supplier)
    : _supplier(env, supplier),
      _eventClass(env, __KVRJavaLocalClass(env, "com/kavlorsys/core/geofence/GeofenceServiceEvent").get()),
      _circleClass(env, __KVRJavaLocalClass(env, "com/kavlorsys/core/geometry/GeoCircle").get()),
      _longClass(env, __KVRJavaLocalClass(env, "java/lang/Long").get()) {
  _start = KVR::javaMethodOf(env, _supplier.get(), "start", "()V");
  _stop = KVR::javaMethodOf(env, _supplier.get(), "stop", "()V");
  _getState = KVR::javaMethodOf(env, _supplier.get(), "getState", kStateSignature);
  _registerGeofenceEvents = KVR::javaMethodOf(env, _supplier.get(), "registerGeofenceEventsToGoogle", "(Ljava/util/List;)V");
  _eventInit = KVR::javaMethodOfClass(env, asClass(_eventClass), "<init>", kEventConstructor);
  _circleInit = KVR::javaMethodOfClass(env, asClass(_circleClass), "<init>", "(DDD)V");
  _longInit = KVR::javaMethodOfClass(env, asClass(_longClass), "<init>", "(J)V");
}

void LocationDataSupplierWrapper::start() { KVR::callJavaVoidMethod(_supplier, _start, "start"); }

void LocationDataSupplierWrapper::stop() { KVR::callJavaVoidMethod(_supplier, _stop, "stop"); }

__KVRPositioningServiceState LocationDataSupplierWrapper::getState() {
  if (!_getState) return PositioningServiceUnknown;
  __KVRJavaThreadAttachment attachment(_supplier.vm());
  JNIEnv* env = attachment.env();
  jobject state = env->CallObjectMethod(_supplier.get(), _getState);
  if (KVR::clearJavaException(env, "getState") || !state) return PositioningServiceUnknown;
  jint ordinal = KVR::javaEnumOrdinal(env, state);
  env->DeleteLocalRef(state);
  if (ordinal < PositioningServiceUnknown || ordinal > PositioningServiceOK) return PositioningServiceUnknown;
  return static_cast<__KVRPositioningServiceState>(ordinal);
}

jobject LocationDataSupplierWrapper::javaEvent(JNIEnv* env, const __KVRGeofenceServiceEvent& event) {
  jobject circle = env->NewObject(asClass(_circleClass), _circleInit, event._circle._lat, event._circle._lon,
                                  event._circle.getRadius());
  if (KVR::clearJavaException(env, "GeoCircle")) circle = nullptr;
  jobject time = env->NewObject(asClass(_longClass), _longInit, static_cast<jlong>(event._time));
  if (KVR::clearJavaException(env, "Long")) time = nullptr;
  jstring identifier = KVR::stringToJstring(env, event._identifier.toString());
  jobject object = nullptr;
  if (circle && time && identifier) {
    object = env->NewObject(asClass(_eventClass), _eventInit, identifier, circle, static_cast<jint>(event._type), time);
    if (KVR::clearJavaException(env, "GeofenceServiceEvent")) object = nullptr;
  }
  for (jobject local : {circle, time, static_cast<jobject>(identifier)}) {
    if (local) env->DeleteLocalRef(local);
  }
  return object;
}

void LocationDataSupplierWrapper::registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) {
  if (!_registerGeofenceEvents) return;
  __KVRJavaThreadAttachment attachment(_supplier.vm());
  JNIEnv* env = attachment.env();
  jobject list = KVR::newJavaList(env);
  if (!list) return;
  if (_eventInit && _circleInit && _longInit) {
    for (const __KVRGeofenceServiceEvent& event : events) {
      jobject object = javaEvent(env, event);
      if (!object || !KVR::addToJavaList(env, list, object)) break;
    }
  }
  env->CallVoidMethod(_supplier.get(), _registerGeofenceEvents, list);
  KVR::clearJavaException(env, "registerGeofenceEventsToGoogle");
  env->DeleteLocalRef(list);
}
