// Natives of com.kavlorsys.core.db.InternalKeyValueStore: the Java layer's own texts in the key-value
// table of the library's data storage, which they share with the library's entries. Each takes the data
// storage's handle and calls it directly on the Java caller's thread (the storage locks itself).
#include <jni.h>

#include <memory>
#include <string>

#include "jni/java_handle.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"
#include "storage/data_storage.h"

#define KVR_KEY_VALUE_NATIVE(name) Java_com_kavlorsys_core_db_InternalKeyValueStore_##name

extern "C" JNIEXPORT void JNICALL KVR_KEY_VALUE_NATIVE(putValue0)(JNIEnv* env, jobject, jobject handle, jstring key,
                                                                 jstring value) {
  KVR::guardNative("putValue0", [&] {
    std::string keyText = KVR::jstringToString(env, key);
    std::string valueText = KVR::jstringToString(env, value);
    if (auto storage = KVR::readHandle<__KVRDataStorage>(env, handle)) storage->setKeyValueStore(keyText, valueText);
  });
}

// The empty string, never null, for a key that is not stored.
extern "C" JNIEXPORT jstring JNICALL KVR_KEY_VALUE_NATIVE(getValue0)(JNIEnv* env, jobject, jobject handle,
                                                                    jstring key) {
  return KVR::guardNative("getValue0", jstring(nullptr), [&]() -> jstring {
    auto storage = KVR::readHandle<__KVRDataStorage>(env, handle);
    std::string value = storage ? storage->getKeyValueStore(KVR::jstringToString(env, key)) : std::string();
    return KVR::stringToJstring(env, value);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_KEY_VALUE_NATIVE(deleteValue0)(JNIEnv* env, jobject, jobject handle,
                                                                    jstring key) {
  KVR::guardNative("deleteValue0", [&] {
    if (auto storage = KVR::readHandle<__KVRDataStorage>(env, handle))
      storage->deleteKeyValueStore(KVR::jstringToString(env, key));
  });
}
