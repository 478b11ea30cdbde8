/*
 * Turns Java objects into native values and back by two recursive walks. On the way in, the
 * object's class is tested against a fixed series of types, and maps and lists send their members
 * through the same entry point again. On the way out, a switch on the value's type picks the Java
 * object to build, with maps and arrays recursing likewise. Java exceptions are cleared next to
 * the calls that may raise them, and a value that fails becomes NULL or null instead of stopping
 * the walk. Classes and method ids come from the shared JNI cache, except those of Boolean, which
 * are looked up on use.
 */
#include "jni/geojson/value_conversion.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "jni/java_exception.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"

namespace KVR {

namespace {

constexpr const char* kBooleanClass = "java/lang/Boolean";

// A class missing from the cache counts as no match. The object must not be null, because JNI's
// IsInstanceOf answers true for a null reference whatever the class; javaObjectToValue returns
// early for null.
bool isInstance(JNIEnv* env, jobject object, jclass type) {
  return type && env->IsInstanceOf(object, type) == JNI_TRUE;
}

// The Boolean's value, or an empty optional answer (false in *isBoolean) for another object.
bool readBoolean(JNIEnv* env, jobject object, bool* isBoolean) {
  *isBoolean = false;
  // FindClass makes a new local reference on every call, which is released below on the paths
  // where the class was found.
  jclass type = env->FindClass(kBooleanClass);
  if (clearJavaException(env, kBooleanClass) || !type) return false;
  bool value = false;
  if (env->IsInstanceOf(object, type) == JNI_TRUE) {
    jmethodID booleanValue = env->GetMethodID(type, "booleanValue", "()Z");
    if (!clearJavaException(env, "Boolean.booleanValue") && booleanValue) {
      // *isBoolean becomes true only if this call raises nothing. After an exception the object
      // matches none of the later types either and ends as NULL.
      value = env->CallBooleanMethod(object, booleanValue) == JNI_TRUE;
      *isBoolean = !clearJavaException(env, "Boolean.booleanValue");
    }
  }
  env->DeleteLocalRef(type);
  return value;
}

__KVRValue numberToValue(JNIEnv* env, jobject number) {
  const __KVRJniCache& cache = jniCache();
  // These two classes must be tested before the longValue path, which every Number would accept: a
  // Double of 2.5 would come out as 2. Other fractional kinds, such as BigDecimal, do take that
  // path and lose their fraction.
  if (isInstance(env, number, cache._doubleClass) || isInstance(env, number, cache._floatClass)) {
    jdouble real = env->CallDoubleMethod(number, cache._numberDoubleValue);
    if (clearJavaException(env, "Number.doubleValue")) return __KVRValue();
    // Whole numbers become integers; NaN, infinities and out-of-range values get the checked integer.
    return __KVRValue(static_cast<double>(real));
  }
  jlong integer = env->CallLongMethod(number, cache._numberLongValue);
  if (clearJavaException(env, "Number.longValue")) return __KVRValue();
  return __KVRValue(static_cast<int64_t>(integer));
}

__KVRValue mapToValue(JNIEnv* env, jobject map) {
  std::unordered_map<std::string, __KVRValue> entries;
  forEachJavaMapEntry(env, map, [&](jobject key, jobject value) {
    // Nested maps and lists are converted by the recursive call. If two keys give the same text,
    // the later entry replaces the earlier one.
    entries[jstringToString(env, static_cast<jstring>(key))] = javaObjectToValue(env, value);
  });
  return __KVRValue::fromEntries(entries);
}

__KVRValue listToValue(JNIEnv* env, jobject list) {
  std::vector<__KVRValue> elements;
  forEachJavaListElement(env, list, [&](jobject element) {
    // An element that cannot be converted is still pushed, as NULL, so the elements after it keep
    // their index.
    elements.push_back(javaObjectToValue(env, element));
    return true;
  });
  return __KVRValue::fromElements(elements);
}

// The union member that was set must match the constructor's parameter, j for Long and d for
// Double, since NewObjectA reads the raw union by the method's signature.
jobject newBoxed(JNIEnv* env, jclass type, jmethodID constructor, jvalue argument) {
  jobject object = env->NewObjectA(type, constructor, &argument);
  if (clearJavaException(env, "boxing a property")) return nullptr;
  return object;
}

jobject newBoolean(JNIEnv* env, bool flag) {
  jclass type = env->FindClass(kBooleanClass);
  if (clearJavaException(env, kBooleanClass) || !type) return nullptr;
  jobject object = nullptr;
  jmethodID valueOf = env->GetStaticMethodID(type, "valueOf", "(Z)Ljava/lang/Boolean;");
  if (!clearJavaException(env, "Boolean.valueOf") && valueOf) {
    // Boolean.valueOf hands out the shared TRUE and FALSE objects, so unlike Long and Double no
    // new object is made.
    object = env->CallStaticObjectMethod(type, valueOf, flag ? JNI_TRUE : JNI_FALSE);
    if (clearJavaException(env, "Boolean.valueOf")) object = nullptr;
  }
  env->DeleteLocalRef(type);
  return object;
}

jobject arrayToJavaList(JNIEnv* env, const __KVRValue::Array& elements) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const auto& element : elements) {
    if (!element) continue;
    jobject object = valueToJavaObject(env, *element);
    // A NULL element gives no object and is passed over, while a failed add ends the loop. The
    // array 1, NULL, "a" becomes a list of two in which "a" has index 1, so a list does not keep
    // its positions on a round trip.
    if (object && !addToJavaList(env, list, object)) break;
  }
  return list;
}

}  // namespace

// The first matching type wins, so an object that is both a Map and a List is read as a map.
__KVRValue javaObjectToValue(JNIEnv* env, jobject object) {
  if (!object) return __KVRValue();
  const __KVRJniCache& cache = jniCache();
  bool isBoolean = false;
  bool flag = readBoolean(env, object, &isBoolean);
  if (isBoolean) return __KVRValue(flag);
  if (isInstance(env, object, cache._numberClass)) return numberToValue(env, object);
  if (isInstance(env, object, cache._stringClass)) return __KVRValue(jstringToString(env, static_cast<jstring>(object)));
  if (isInstance(env, object, cache._mapClass)) return mapToValue(env, object);
  if (isInstance(env, object, cache._listClass)) return listToValue(env, object);
  return __KVRValue();
}

jobject valueToJavaObject(JNIEnv* env, const __KVRValue& value) {
  const __KVRJniCache& cache = jniCache();
  // Left unset here: the Integer and Real cases fill the member they need, and the other cases do
  // not read it.
  jvalue argument;
  switch (value.getType()) {
    case __KVRValueType::Integer:
      argument.j = value.getInteger();
      return newBoxed(env, cache._longClass, cache._longInit, argument);
    case __KVRValueType::Real:
      argument.d = value.getReal();
      return newBoxed(env, cache._doubleClass, cache._doubleInit, argument);
    case __KVRValueType::Text:
    case __KVRValueType::Blob:
      return stringToJstring(env, value.getData());
    case __KVRValueType::Map:
      return valueMapToJavaMap(env, value.getMap());
    case __KVRValueType::Array:
      return arrayToJavaList(env, value.getArray());
    case __KVRValueType::Bool:
      return newBoolean(env, value.getInteger() != 0);
    case __KVRValueType::Uuid:
      return stringToJstring(env, value.getUuid().toString());
    case __KVRValueType::Null:
      break;
  }
  return nullptr;
}

namespace {

// The two overloads let the template below walk maps that hold values directly and maps that hold
// them by shared pointer.
const __KVRValue& valueOf(const __KVRValue& value) { return value; }
const __KVRValue& valueOf(const std::shared_ptr<__KVRValue>& value) {
  // Static because a reference to it is returned and must outlive the call. An empty pointer thus
  // reads as NULL.
  static const __KVRValue kNull;
  return value ? *value : kNull;
}

}  // namespace

template <typename Map>
jobject valueMapToJavaMap(JNIEnv* env, const Map& entries) {
  const __KVRJniCache& cache = jniCache();
  jobject map = env->NewObject(cache._hashMapClass, cache._hashMapInit);
  if (clearJavaException(env, "HashMap.<init>") || !map) return nullptr;
  for (const auto& entry : entries) {
    jstring key = stringToJstring(env, entry.first);
    // A NULL value keeps its key, with null as the Java value, unlike in arrays, where NULL
    // elements are dropped.
    jobject value = valueToJavaObject(env, valueOf(entry.second));
    jobject previous = env->CallObjectMethod(map, cache._hashMapPut, key, value);
    bool failed = clearJavaException(env, "HashMap.put");
    if (previous) env->DeleteLocalRef(previous);
    if (key) env->DeleteLocalRef(key);
    if (value) env->DeleteLocalRef(value);
    if (failed) break;
  }
  return map;
}

// The header only declares the template, so other source files link against these instantiations.
// A further map type needs a line of its own here.
template jobject valueMapToJavaMap(JNIEnv* env, const __KVRValue::Map& entries);
template jobject valueMapToJavaMap(JNIEnv* env, const std::unordered_map<std::string, __KVRValue>& entries);

}  // namespace KVR
