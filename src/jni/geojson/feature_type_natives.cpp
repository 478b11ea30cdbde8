// Natives of com.kavlorsys.core.geojson.FeatureType: the fields of one feature type record of the
// feature-type coordinator, read on the Java caller's thread. The record is not changed after loading,
// so no lock is taken.
#include <jni.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/feature_type.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"
#include "jni/native_guard.h"

namespace {

using TextField = std::string __KVRFeatureType::*;
using FlagField = bool __KVRFeatureType::*;

// The caller gets its own shared pointer, so the record stays alive while a field is read from it.
// The pointer can be empty, and the natives below test it before they touch a field.
std::shared_ptr<__KVRFeatureType> recordOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRFeatureType>(env, handle);
}

// One body serves the text getters: the pointer to member chooses the field and native carries the
// getter's name for guardNative. Without a record the answer is null, which Java can tell apart
// from an empty text.
jstring readText(JNIEnv* env, jobject handle, TextField field, const char* native) {
  return KVR::guardNative(native, jstring(nullptr), [&]() -> jstring {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    return record ? KVR::stringToJstring(env, (*record).*field) : nullptr;
  });
}

// The flag counterpart of readText. JNI_FALSE stands both for a flag that is off and for a missing
// record, so Java cannot tell the two apart.
jboolean readFlag(JNIEnv* env, jobject handle, FlagField field, const char* native) {
  return KVR::guardNative(native, jboolean(JNI_FALSE), [&]() -> jboolean {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    // The record is tested before the member is read, since && stops at an empty pointer. The form
    // (*record).*field is needed because std::shared_ptr has no ->* operator.
    return record && (*record).*field ? JNI_TRUE : JNI_FALSE;
  });
}

// A new list of the texts, from a copy, in order.
jobject readTexts(JNIEnv* env, jobject handle, std::vector<std::string> __KVRFeatureType::*field,
                  const char* native) {
  // The lambda names its return type because it returns both nullptr and a jobject, and the
  // compiler could not deduce one type from the two.
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    if (!record) return nullptr;
    const std::vector<std::string> texts = (*record).*field;
    jobject list = KVR::newJavaList(env);
    if (!list) return nullptr;
    for (const std::string& text : texts) {
      // A failed add ends the loop but not the call: the list made so far is still returned. If
      // the second of three texts fails, the third is not tried.
      if (!KVR::addToJavaList(env, list, KVR::stringToJstring(env, text))) break;
    }
    return list;
  });
}

}  // namespace

// Builds the symbol by which the JVM finds a native, so getTitle0 becomes
// Java_com_kavlorsys_core_geojson_FeatureType_getTitle0. Renaming the Java package, class or
// method without changing this name leaves the method unlinked.
#define KVR_FEATURE_TYPE_NATIVE(name) Java_com_kavlorsys_core_geojson_FeatureType_##name
// Defines one exported getter. The argument name is used twice, pasted into the symbol and,
// through #name, as the text for guardNative. The unnamed jobject is the Java receiver, which is
// not needed as the record comes from the handle.
#define KVR_FEATURE_TYPE_TEXT(name, field)                                                                    \
  extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_TYPE_NATIVE(name)(JNIEnv * env, jobject, jobject handle) { \
    return readText(env, handle, &__KVRFeatureType::field, #name);                                            \
  }
#define KVR_FEATURE_TYPE_FLAG(name, field)                                                                     \
  extern "C" JNIEXPORT jboolean JNICALL KVR_FEATURE_TYPE_NATIVE(name)(JNIEnv * env, jobject, jobject handle) { \
    return readFlag(env, handle, &__KVRFeatureType::field, #name);                                             \
  }

// A further text or flag getter takes one line here and a Java native method of the same name.
// This one expands to a function that calls readText with &__KVRFeatureType::_typeCode and
// "getTypeCode0".
KVR_FEATURE_TYPE_TEXT(getTypeCode0, _typeCode)
KVR_FEATURE_TYPE_TEXT(getTitle0, _title)
KVR_FEATURE_TYPE_TEXT(getIconImage0, _iconImage)
KVR_FEATURE_TYPE_TEXT(getImage0, _image)
KVR_FEATURE_TYPE_TEXT(getKeyword0, _keyword)
KVR_FEATURE_TYPE_TEXT(getMobileDisplayMode0, _mobileDisplayMode)
KVR_FEATURE_TYPE_FLAG(isDescriptionEnabled0, _isDescriptionEnabled)
KVR_FEATURE_TYPE_FLAG(isGeoJsonEnabled0, _isGeoJsonEnabled)
KVR_FEATURE_TYPE_FLAG(isMapObject0, _isMapObject)
KVR_FEATURE_TYPE_FLAG(isMultiLocation0, _isMultiLocation)
KVR_FEATURE_TYPE_FLAG(isSearchable0, _isSearchable)
KVR_FEATURE_TYPE_FLAG(isTitleEnabled0, _isTitleEnabled)
KVR_FEATURE_TYPE_FLAG(isWalkable0, _isWalkable)
KVR_FEATURE_TYPE_FLAG(isZoomLevelConfigurable0, _isZoomLevelConfigurable)

extern "C" JNIEXPORT jint JNICALL KVR_FEATURE_TYPE_NATIVE(getClass0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getClass0", jint(0), [&]() -> jint {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    // Zero also stands for a missing record, so it does not prove that _class is 0.
    return record ? record->_class : 0;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_TYPE_NATIVE(getShapes0)(JNIEnv* env, jobject, jobject handle) {
  return readTexts(env, handle, &__KVRFeatureType::_shapes, "getShapes0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_TYPE_NATIVE(getCategories0)(JNIEnv* env, jobject, jobject handle) {
  return readTexts(env, handle, &__KVRFeatureType::_categories, "getCategories0");
}

// A new HashMap of the custom fields; null only when the map cannot be made.
extern "C" JNIEXPORT jobject JNICALL KVR_FEATURE_TYPE_NATIVE(getCustomFields0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getCustomFields0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    // A missing record gives null, while a record without custom fields gives an empty map.
    if (!record) return nullptr;
    const std::unordered_map<std::string, std::string> fields = record->_customFields;
    const __KVRJniCache& cache = KVR::jniCache();
    jobject map = env->NewObject(cache._hashMapClass, cache._hashMapInit);
    // The exception check comes first so that it runs even when map is null. Were the null test
    // first, it would cut the check short and leave the exception pending for the next JNI call.
    if (KVR::clearJavaException(env, "HashMap.<init>") || !map) return nullptr;
    for (const auto& [name, value] : fields) {
      jstring key = KVR::stringToJstring(env, name);
      jstring text = KVR::stringToJstring(env, value);
      // HashMap.put returns the value it replaced as a new local reference, which has to be
      // released like the key and the text. Otherwise a large map would fill the local reference
      // table.
      jobject previous = env->CallObjectMethod(map, cache._hashMapPut, key, text);
      bool failed = KVR::clearJavaException(env, "HashMap.put");
      if (previous) env->DeleteLocalRef(previous);
      if (key) env->DeleteLocalRef(key);
      if (text) env->DeleteLocalRef(text);
      // The loop is left after the references of this pass are released. The entries put before
      // the failure stay in the map that is returned.
      if (failed) break;
    }
    return map;
  });
}

extern "C" JNIEXPORT jstring JNICALL KVR_FEATURE_TYPE_NATIVE(getCustomField0)(JNIEnv* env, jobject, jobject handle,
                                                                             jstring name) {
  return KVR::guardNative("getCustomField0", jstring(nullptr), [&]() -> jstring {
    std::shared_ptr<__KVRFeatureType> record = recordOf(env, handle);
    // The lookup is done natively by name, without building the whole Java map as getCustomFields0
    // does.
    return record ? KVR::stringToJstring(env, record->getCustomField(KVR::jstringToString(env, name))) : nullptr;
  });
}
