#include "jni/java_object.h"

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/jni_cache.h"

namespace KVR {

namespace {

constexpr const char* kHandleConstructor = "(Lcom/kavlorsys/core/util/CppSharedPtr;)V";
constexpr const char* kHandleField = "cppSharedPtr";
constexpr const char* kHandleType = "Lcom/kavlorsys/core/util/CppSharedPtr;";

// Walks an iterator; the iterator's own reference is deleted at the end.
void walkIterator(JNIEnv* env, jobject iterator, const std::function<bool(jobject)>& visit) {
  const __KVRJniCache& cache = jniCache();
  while (true) {
    jboolean more = env->CallBooleanMethod(iterator, cache._iteratorHasNext);
    if (clearJavaException(env, "Iterator.hasNext") || !more) break;
    jobject element = env->CallObjectMethod(iterator, cache._iteratorNext);
    if (clearJavaException(env, "Iterator.next")) break;
    bool goOn = visit(element);
    if (element) env->DeleteLocalRef(element);
    if (!goOn) break;
  }
  env->DeleteLocalRef(iterator);
}

}  // namespace

jclass findJavaClass(JNIEnv* env, const char* classPath) {
  jclass type = env->FindClass(classPath);
  if (clearJavaException(env, classPath) || !type) {
    KVR_LOG_ERROR("Java class %s not found", classPath);
    return nullptr;
  }
  return type;
}

jobject newJavaModelObject(JNIEnv* env, const char* classPath, jobject handle) {
  jclass type = findJavaClass(env, classPath);
  if (!type) return nullptr;
  jmethodID constructor = env->GetMethodID(type, "<init>", kHandleConstructor);
  if (clearJavaException(env, "GetMethodID <init>") || !constructor) {
    KVR_LOG_ERROR("Java class %s has no handle constructor", classPath);
    env->DeleteLocalRef(type);
    return nullptr;
  }
  jobject object = env->NewObject(type, constructor, handle);
  env->DeleteLocalRef(type);
  if (clearJavaException(env, classPath)) return nullptr;
  return object;
}

jobject modelObjectHandle(JNIEnv* env, jobject object, const char* declaringClassPath) {
  if (!object) return nullptr;
  jclass type = findJavaClass(env, declaringClassPath);
  if (!type) return nullptr;
  jfieldID field = env->GetFieldID(type, kHandleField, kHandleType);
  env->DeleteLocalRef(type);
  if (clearJavaException(env, "GetFieldID cppSharedPtr") || !field) return nullptr;
  return env->GetObjectField(object, field);
}

jobject newJavaList(JNIEnv* env) {
  const __KVRJniCache& cache = jniCache();
  jobject list = env->NewObject(cache._arrayListClass, cache._arrayListInit);
  if (clearJavaException(env, "ArrayList.<init>")) return nullptr;
  return list;
}

bool addToJavaList(JNIEnv* env, jobject list, jobject element) {
  env->CallBooleanMethod(list, jniCache()._arrayListAdd, element);
  if (element) env->DeleteLocalRef(element);
  return !clearJavaException(env, "ArrayList.add");
}

void forEachJavaListElement(JNIEnv* env, jobject list, const std::function<bool(jobject)>& visit) {
  if (!list) return;
  jobject iterator = env->CallObjectMethod(list, jniCache()._listIterator);
  if (clearJavaException(env, "List.iterator") || !iterator) return;
  walkIterator(env, iterator, visit);
}

void forEachJavaMapEntry(JNIEnv* env, jobject map, const std::function<void(jobject, jobject)>& visit) {
  if (!map) return;
  const __KVRJniCache& cache = jniCache();
  jobject entries = env->CallObjectMethod(map, cache._mapEntrySet);
  if (clearJavaException(env, "Map.entrySet") || !entries) return;
  jobject iterator = env->CallObjectMethod(entries, cache._setIterator);
  env->DeleteLocalRef(entries);
  if (clearJavaException(env, "Set.iterator") || !iterator) return;
  walkIterator(env, iterator, [&](jobject entry) {
    jobject key = env->CallObjectMethod(entry, cache._mapEntryGetKey);
    if (clearJavaException(env, "Map.Entry.getKey")) return false;
    jobject value = env->CallObjectMethod(entry, cache._mapEntryGetValue);
    if (clearJavaException(env, "Map.Entry.getValue")) {
      if (key) env->DeleteLocalRef(key);
      return false;
    }
    visit(key, value);
    if (key) env->DeleteLocalRef(key);
    if (value) env->DeleteLocalRef(value);
    return true;
  });
}

}  // namespace KVR
