#include "jni/input/supplier_input_objects.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/time.h"
#include "geometry/geo_circle.h"
#include "jni/geometry/geometry_objects.h"
#include "jni/java_exception.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/java_time.h"
#include "jni/jni_cache.h"

namespace KVR {

namespace {

// The field of the object's own class; null, logged, when the class lacks it.
jfieldID fieldOf(JNIEnv* env, jclass type, const char* name, const char* signature) {
  jfieldID field = env->GetFieldID(type, name, signature);
  if (clearJavaException(env, name) || !field) {
    KVR_LOG_ERROR("Java object has no field %s %s", name, signature);
    return nullptr;
  }
  return field;
}

std::string stringField(JNIEnv* env, jobject object, jclass type, const char* name) {
  jfieldID field = fieldOf(env, type, name, "Ljava/lang/String;");
  if (!field) return std::string();
  auto text = static_cast<jstring>(env->GetObjectField(object, field));
  std::string value = jstringToString(env, text);
  if (text) env->DeleteLocalRef(text);
  return value;
}

bool isText(JNIEnv* env, jobject value) {
  return !value || env->IsInstanceOf(value, jniCache()._stringClass);
}

__KVRRawBeaconData::AdvertisementData advertisementDataOf(JNIEnv* env, jobject map) {
  __KVRRawBeaconData::AdvertisementData entries;
  forEachJavaMapEntry(env, map, [&](jobject key, jobject value) {
    if (!isText(env, key) || !isText(env, value)) {
      KVR_LOG_WARNING("Advertisement entry that is not a text pair skipped");
      return;
    }
    // emplace keeps the first value of a key.
    entries.emplace(jstringToString(env, static_cast<jstring>(key)), jstringToString(env, static_cast<jstring>(value)));
  });
  return entries;
}

// The first count elements widened to double; empty when the array is null or shorter.
std::vector<double> elementsOf(JNIEnv* env, jfloatArray values, jsize count) {
  if (!values) return {};
  if (env->GetArrayLength(values) < count) {
    KVR_LOG_WARNING("Sensor array of %d elements, %d expected: reading left out", env->GetArrayLength(values),
                    count);
    return {};
  }
  jfloat* elements = env->GetFloatArrayElements(values, nullptr);
  if (!elements) {
    clearJavaException(env, "GetFloatArrayElements");
    return {};
  }
  std::vector<double> widened(elements, elements + count);
  env->ReleaseFloatArrayElements(values, elements, 0);
  return widened;
}

}  // namespace

bool rawBeaconDataFromJava(JNIEnv* env, jobject beacon, __KVRRawBeaconData* sighting) {
  if (!beacon) {
    KVR_LOG_WARNING("Null beacon object: sighting dropped");
    return false;
  }
  jclass type = env->GetObjectClass(beacon);
  if (jfieldID major = fieldOf(env, type, "major", "S")) sighting->_major = static_cast<uint16_t>(env->GetShortField(beacon, major));
  if (jfieldID minor = fieldOf(env, type, "minor", "S")) sighting->_minor = static_cast<uint16_t>(env->GetShortField(beacon, minor));
  sighting->_uuid = __KVRUuid::fromString(stringField(env, beacon, type, "uuid"));
  if (jfieldID rssi = fieldOf(env, type, "rssi", "I")) sighting->_rssi = env->GetIntField(beacon, rssi);
  if (jfieldID data = fieldOf(env, type, "advertisementData", "Ljava/util/Map;")) {
    jobject map = env->GetObjectField(beacon, data);
    sighting->_advertisementData = advertisementDataOf(env, map);
    if (map) env->DeleteLocalRef(map);
  }
  if (jfieldID timestamp = fieldOf(env, type, "timestamp", "J")) {
    sighting->_timestamp = timeFromJavaMilliseconds(env->GetLongField(beacon, timestamp));
  }
  sighting->_source = BeaconSourceAndroid;
  env->DeleteLocalRef(type);
  return true;
}

bool geofenceServiceEventFromJava(JNIEnv* env, jobject event, __KVRGeofenceServiceEvent* serviceEvent) {
  if (!event) {
    KVR_LOG_WARNING("Null geofence event object: event dropped");
    return false;
  }
  jclass type = env->GetObjectClass(event);
  serviceEvent->_identifier = __KVRUuid::fromString(stringField(env, event, type, "id"));
  if (jfieldID circleField = fieldOf(env, type, "geoCircle", "Lcom/kavlorsys/core/geometry/GeoCircle;")) {
    jobject circleObject = env->GetObjectField(event, circleField);
    std::shared_ptr<__KVRGeoCircle> circle =
        circleObject ? readGeometryObject<__KVRGeoCircle>(env, circleObject) : nullptr;
    if (circle) {
      serviceEvent->_circle = *circle;
    } else {
      KVR_LOG_WARNING("Geofence event %s without a circle", serviceEvent->_identifier.toString().c_str());
    }
    if (circleObject) env->DeleteLocalRef(circleObject);
  }
  if (jfieldID eventType = fieldOf(env, type, "eventType", "I")) serviceEvent->_type = env->GetIntField(event, eventType);
  env->DeleteLocalRef(type);
  serviceEvent->_time = __KVRTime::microseconds(__KVRTime::now()) / 1000000;
  return true;
}

std::shared_ptr<__KVRVector3D> vectorFromJava(JNIEnv* env, jfloatArray values) {
  std::vector<double> xyz = elementsOf(env, values, 3);
  if (xyz.empty()) return nullptr;
  return std::make_shared<__KVRVector3D>(__KVRVector3D{xyz[0], xyz[1], xyz[2]});
}

std::shared_ptr<__KVRQuaternion> orientationFromJava(JNIEnv* env, jfloatArray values) {
  std::vector<double> xyzw = elementsOf(env, values, 4);
  if (xyzw.empty()) return nullptr;
  auto orientation = std::make_shared<__KVRQuaternion>();
  orientation->_w = xyzw[3];
  orientation->_x = xyzw[0];
  orientation->_y = xyzw[1];
  orientation->_z = xyzw[2];
  return orientation;
}

}  // namespace KVR
