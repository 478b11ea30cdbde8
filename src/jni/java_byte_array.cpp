#include "jni/java_byte_array.h"

#include "jni/java_exception.h"

namespace KVR {

jbyteArray bytesToJavaArray(JNIEnv* env, const std::string& bytes) {
  const auto size = static_cast<jsize>(bytes.size());
  jbyteArray array = env->NewByteArray(size);
  if (clearJavaException(env, "NewByteArray") || !array) return nullptr;
  env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
  return array;
}

std::string javaArrayToBytes(JNIEnv* env, jbyteArray array) {
  if (!array) return std::string();
  const jsize size = env->GetArrayLength(array);
  jbyte* elements = env->GetByteArrayElements(array, nullptr);
  if (!elements) {
    clearJavaException(env, "GetByteArrayElements");
    return std::string();
  }
  std::string bytes(reinterpret_cast<const char*>(elements), static_cast<size_t>(size));
  env->ReleaseByteArrayElements(array, elements, JNI_ABORT);
  return bytes;
}

}  // namespace KVR
