// The JNI cache: the Java virtual machine and the Java classes and method identifiers that natives and
// library threads use, looked up once when the library is loaded. A thread that the library attached
// itself cannot find app classes on Android (FindClass then resolves through the system class loader),
// so every Java class that a library thread instantiates belongs here.
//
// Written by JNI_OnLoad on the loading thread before any native can run and cleared by JNI_OnUnload;
// read without a lock in between. To add an entry: a member here and one line in the class or method
// table of jni_cache.cpp.
#pragma once

#include <jni.h>

struct __KVRJniCache {
  JavaVM* _vm = nullptr;

  jclass _cppSharedPtrClass = nullptr;
  jclass _arrayListClass = nullptr;
  jclass _listClass = nullptr;
  jclass _hashMapClass = nullptr;
  jclass _hashSetClass = nullptr;
  jclass _mapClass = nullptr;
  jclass _doubleClass = nullptr;
  jclass _floatClass = nullptr;
  jclass _longClass = nullptr;
  jclass _setClass = nullptr;
  jclass _iteratorClass = nullptr;
  jclass _mapEntryClass = nullptr;
  jclass _classClass = nullptr;
  jclass _stringClass = nullptr;
  jclass _numberClass = nullptr;

  jmethodID _cppSharedPtrCreate = nullptr;  // static
  jmethodID _cppSharedPtrGet = nullptr;
  jmethodID _arrayListInit = nullptr;
  jmethodID _arrayListAdd = nullptr;
  jmethodID _hashMapInit = nullptr;
  jmethodID _hashMapPut = nullptr;
  jmethodID _hashMapGet = nullptr;
  jmethodID _hashMapEntrySet = nullptr;
  jmethodID _mapEntrySet = nullptr;
  jmethodID _doubleInit = nullptr;
  jmethodID _longInit = nullptr;
  jmethodID _hashSetInit = nullptr;
  jmethodID _setIterator = nullptr;
  jmethodID _iteratorHasNext = nullptr;
  jmethodID _iteratorNext = nullptr;
  jmethodID _mapEntryGetKey = nullptr;
  jmethodID _mapEntryGetValue = nullptr;
  jmethodID _classEquals = nullptr;
  jmethodID _numberDoubleValue = nullptr;
  jmethodID _numberFloatValue = nullptr;
  jmethodID _numberIntValue = nullptr;
  jmethodID _numberLongValue = nullptr;
  jmethodID _listIterator = nullptr;

  // Remembers the machine, then looks up every class (kept as a global reference) and every method in
  // table order. A class or method that the Java layer lacks is logged and clears the cache again, with
  // the pending Java error cleared: the load then fails with false instead of crashing later.
  bool load(JavaVM* vm, JNIEnv* env);

  // Deletes every class reference; method identifiers need no release, the machine pointer stays.
  void unload(JNIEnv* env);

 private:
  void releaseClasses(JNIEnv* env);
};

namespace KVR {

// The one cache of the library.
__KVRJniCache& jniCache();

}  // namespace KVR
