// Natives of com.kavlorsys.core.geojson.Feature, the Java face of a feature and of every kind derived
// from it: identifiers, type code, geometry, bounding box, text and JSON forms, free properties,
// equality, and new features from GeoJSON text or from their parts. All run on the Java caller's
// thread; a feature is read-only once made, so no lock is needed. A null handle gives the neutral
// value.
#include <jni.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/uuid.h"
#include "geometry/feature.h"
#include "jni/geojson/value_conversion.h"
#include "jni/geometry/geometry_objects.h"
#include "jni/java_exception.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"
#include "jni/model_natives.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"

namespace {

constexpr const char* kFeatureClass = "com/kavlorsys/core/geojson/Feature";

jstring featureText(JNIEnv* env, jobject handle, const char* native,
                    std::string (*read)(const __KVRFeature& feature)) {
  return KVR::guardNative(native, jstring(nullptr), [&]() -> jstring {
    auto feature = KVR::readFeature(env, handle);
    return feature ? KVR::stringToJstring(env, read(*feature)) : nullptr;
  });
}

jobject newEmptyJavaMap(JNIEnv* env) {
  return KVR::valueMapToJavaMap(env, __KVRFeature::Properties());
}

}  // namespace

#define KVR_FEATURE_NATIVE(name) Java_com_kavlorsys_core_geojson_Feature_##name

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_NATIVE(getFid0)(JNIEnv* env, jclass, jobject handle) {
  return featureText(env, handle, "getFid0", [](const __KVRFeature& f) { return f.getFid().toString(); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_NATIVE(getEid0)(JNIEnv* env, jclass, jobject handle) {
  return featureText(env, handle, "getEid0", [](const __KVRFeature& f) { return f.getEid(); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_NATIVE(getTypeCode0)(JNIEnv* env, jclass, jobject handle) {
  return featureText(env, handle, "getTypeCode0", [](const __KVRFeature& f) { return f.getTypeCode(); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_NATIVE(toJson0)(JNIEnv* env, jclass, jobject handle) {
  return featureText(env, handle, "toJson0", [](const __KVRFeature& f) { return f.toJson().dump(); });
}

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_NATIVE(toString0)(JNIEnv* env, jclass, jobject handle) {
  return featureText(env, handle, "toString0", [](const __KVRFeature& f) { return f.toString(); });
}

KVR_MODEL_EQUALITY_NATIVE(KVR_FEATURE_NATIVE, KVR::readFeature, &__KVRFeature::isEqual)

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(getGeometry0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getGeometry0", jobject(nullptr), [&]() -> jobject {
    auto feature = KVR::readFeature(env, handle);
    return feature ? KVR::javaGeometryObject(env, feature->getGeometry()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(getBoundingBox0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getBoundingBox0", jobject(nullptr), [&]() -> jobject {
    auto feature = KVR::readFeature(env, handle);
    if (!feature || !feature->getGeometry()) return nullptr;
    return KVR::javaBoundingBox(env, feature->getGeometry()->getBoundingBox());
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(getProperties0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getProperties0", jobject(nullptr), [&]() -> jobject {
    auto feature = KVR::readFeature(env, handle);
    return feature ? KVR::valueMapToJavaMap(env, feature->getProperties()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(getProperty0)(JNIEnv* env, jclass, jobject handle,
                                                                     jstring name) {
  return KVR::guardNative("getProperty0", jobject(nullptr), [&]() -> jobject {
    auto feature = KVR::readFeature(env, handle);
    if (!feature) return nullptr;
    auto found = feature->getProperties().find(KVR::jstringToString(env, name));
    if (found == feature->getProperties().end()) return nullptr;
    return KVR::valueToJavaObject(env, found->second);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(getExtraData0)(JNIEnv* env, jclass, jobject handle) {
  return KVR::guardNative("getExtraData0", jobject(nullptr), [&]() -> jobject {
    auto feature = KVR::readFeature(env, handle);
    if (!feature) return nullptr;
    auto extra = feature->getProperties().find("extra");
    if (extra == feature->getProperties().end() || extra->second.getType() != __KVRValueType::Map) {
      return newEmptyJavaMap(env);
    }
    return KVR::valueMapToJavaMap(env, extra->second.getMap());
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(createFeatureFromJson0)(JNIEnv* env, jclass,
                                                                               jstring text) {
  return KVR::guardNative("createFeatureFromJson0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRFeature> feature = __KVRFeature::fromJson(KVR::jstringToString(env, text));
    jobject handle = KVR::makeHandle(env, feature);
    jobject object = KVR::newJavaModelObject(env, kFeatureClass, handle);
    if (handle) env->DeleteLocalRef(handle);
    return object;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_NATIVE(createFeature0)(JNIEnv* env, jclass, jstring fid,
                                                                       jstring typeCode, jobject geometryHandle,
                                                                       jobject locationHandle, jstring eid,
                                                                       jobject properties) {
  return KVR::guardNative("createFeature0", jobject(nullptr), [&]() -> jobject {
    // No geometry handle means a feature without geometry.
    std::shared_ptr<__KVRGeometry> geometry =
        geometryHandle ? KVR::readGeometry<__KVRGeometry>(env, geometryHandle) : nullptr;
    std::shared_ptr<__KVRLocation> location = KVR::readLocation(env, locationHandle);
    if (!location) return nullptr;
    __KVRFeature::Properties table;
    KVR::forEachJavaMapEntry(env, properties, [&](jobject key, jobject value) {
      table[KVR::jstringToString(env, static_cast<jstring>(key))] = KVR::javaObjectToValue(env, value);
    });
    auto feature = std::make_shared<__KVRFeature>(__KVRUuid::fromString(KVR::jstringToString(env, fid)),
                                                  KVR::jstringToString(env, typeCode), geometry, *location,
                                                  KVR::jstringToString(env, eid), table);
    return KVR::makeHandle(env, feature);
  });
}
