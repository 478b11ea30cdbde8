/*
 * Fills and clears the cache from two constant tables, whose rows pair a Java name with a pointer
 * to the cache member that receives the result. Loading walks the class table first and the method
 * table second, because each method is looked up on a class slot filled by the first pass. A
 * failure in either pass goes through the same release as unloading, so the class and method slots
 * are left either all filled or all null.
 */
#include "jni/jni_cache.h"

#include "foundation/log.h"

namespace {

struct ClassEntry {
  const char* name;
  jclass __KVRJniCache::*slot;
};

// The owner is a slot of the cache and not a class name, so a method row works only if that slot
// also has a row in kClasses; otherwise the lookup would run on a null class.
struct MethodEntry {
  jclass __KVRJniCache::*owner;
  const char* name;
  const char* signature;
  bool isStatic;
  jmethodID __KVRJniCache::*slot;
};

using C = __KVRJniCache;

const ClassEntry kClasses[] = {
    {"com/kavlorsys/core/util/CppSharedPtr", &C::_cppSharedPtrClass},
    {"java/util/ArrayList", &C::_arrayListClass},
    {"java/util/List", &C::_listClass},
    {"java/util/HashMap", &C::_hashMapClass},
    {"java/util/HashSet", &C::_hashSetClass},
    {"java/util/Map", &C::_mapClass},
    {"java/lang/Double", &C::_doubleClass},
    {"java/lang/Float", &C::_floatClass},
    {"java/lang/Long", &C::_longClass},
    {"java/util/Set", &C::_setClass},
    {"java/util/Iterator", &C::_iteratorClass},
    {"java/util/Map$Entry", &C::_mapEntryClass},
    {"java/lang/Class", &C::_classClass},
    {"java/lang/String", &C::_stringClass},
    {"java/lang/Number", &C::_numberClass},
};

// Signatures are matched exactly, return type included: "put" returns Object and "add" returns
// boolean (Z), though a caller may ignore both. Constructors go by the name "<init>" and return V.
const MethodEntry kMethods[] = {
    {&C::_cppSharedPtrClass, "create", "(J)Lcom/kavlorsys/core/util/CppSharedPtr;", true, &C::_cppSharedPtrCreate},
    {&C::_cppSharedPtrClass, "get", "()J", false, &C::_cppSharedPtrGet},
    {&C::_arrayListClass, "<init>", "()V", false, &C::_arrayListInit},
    {&C::_arrayListClass, "add", "(Ljava/lang/Object;)Z", false, &C::_arrayListAdd},
    {&C::_hashMapClass, "<init>", "()V", false, &C::_hashMapInit},
    {&C::_hashMapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", false, &C::_hashMapPut},
    {&C::_hashMapClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;", false, &C::_hashMapGet},
    {&C::_hashMapClass, "entrySet", "()Ljava/util/Set;", false, &C::_hashMapEntrySet},
    {&C::_mapClass, "entrySet", "()Ljava/util/Set;", false, &C::_mapEntrySet},
    {&C::_doubleClass, "<init>", "(D)V", false, &C::_doubleInit},
    {&C::_longClass, "<init>", "(J)V", false, &C::_longInit},
    {&C::_hashSetClass, "<init>", "()V", false, &C::_hashSetInit},
    {&C::_setClass, "iterator", "()Ljava/util/Iterator;", false, &C::_setIterator},
    {&C::_iteratorClass, "hasNext", "()Z", false, &C::_iteratorHasNext},
    {&C::_iteratorClass, "next", "()Ljava/lang/Object;", false, &C::_iteratorNext},
    {&C::_mapEntryClass, "getKey", "()Ljava/lang/Object;", false, &C::_mapEntryGetKey},
    {&C::_mapEntryClass, "getValue", "()Ljava/lang/Object;", false, &C::_mapEntryGetValue},
    {&C::_classClass, "equals", "(Ljava/lang/Object;)Z", false, &C::_classEquals},
    {&C::_numberClass, "doubleValue", "()D", false, &C::_numberDoubleValue},
    {&C::_numberClass, "floatValue", "()F", false, &C::_numberFloatValue},
    {&C::_numberClass, "intValue", "()I", false, &C::_numberIntValue},
    {&C::_numberClass, "longValue", "()J", false, &C::_numberLongValue},
    {&C::_listClass, "iterator", "()Ljava/util/Iterator;", false, &C::_listIterator},
};

// A failed lookup leaves NoClassDefFoundError or NoSuchMethodError pending; the load reports its own
// error instead.
void clearLookupError(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// FindClass gives a local reference that dies when the load returns to Java, so only a global one
// may be stored. Null means that either the class or the global reference could not be had.
jclass globalClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (!local) return nullptr;
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  return global;
}

// JNI keeps static and instance methods apart: with the wrong flag the lookup fails even when name
// and signature match.
jmethodID methodOf(JNIEnv* env, jclass owner, const MethodEntry& entry) {
  return entry.isStatic ? env->GetStaticMethodID(owner, entry.name, entry.signature)
                        : env->GetMethodID(owner, entry.name, entry.signature);
}

}  // namespace

bool __KVRJniCache::load(JavaVM* vm, JNIEnv* env) {
  _vm = vm;
  for (const ClassEntry& entry : kClasses) {
    jclass found = globalClass(env, entry.name);
    if (!found) {
      // Cleared before anything else, since few JNI calls are allowed while an exception is
      // pending.
      clearLookupError(env);
      KVR_LOG_ERROR("Java class %s not found, the library cannot load", entry.name);
      // Works on a half-filled cache: if the fourth class is missing, the first three slots hold
      // references to delete and the rest are still null and skipped.
      releaseClasses(env);
      _vm = nullptr;
      return false;
    }
    this->*entry.slot = found;
  }
  for (const MethodEntry& entry : kMethods) {
    jmethodID found = methodOf(env, this->*entry.owner, entry);
    if (!found) {
      clearLookupError(env);
      KVR_LOG_ERROR("Java method %s%s not found, the library cannot load", entry.name, entry.signature);
      releaseClasses(env);
      _vm = nullptr;
      return false;
    }
    this->*entry.slot = found;
  }
  return true;
}

void __KVRJniCache::unload(JNIEnv* env) { releaseClasses(env); }

void __KVRJniCache::releaseClasses(JNIEnv* env) {
  for (const ClassEntry& entry : kClasses) {
    if (this->*entry.slot) env->DeleteGlobalRef(this->*entry.slot);
    this->*entry.slot = nullptr;
  }
  // Method identifiers are valid only while their class stays loaded, which the global references
  // ensured, so they are dropped together with them.
  for (const MethodEntry& entry : kMethods) this->*entry.slot = nullptr;
}

namespace KVR {

__KVRJniCache& jniCache() {
  // Built on the first call, and C++ makes that initialisation safe between threads.
  static __KVRJniCache cache;
  return cache;
}

}  // namespace KVR
