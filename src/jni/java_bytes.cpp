#include "jni/java_bytes.h"

#include <vector>

#include "jni/java_exception.h"

namespace KVR {

jstring bytesToJavaString(JNIEnv* env, const std::string& bytes) {
  static const jchar kNoUnit = 0;
  std::vector<jchar> units(bytes.begin(), bytes.end());
  for (size_t index = 0; index < bytes.size(); ++index) units[index] = static_cast<unsigned char>(bytes[index]);
  jstring result = env->NewString(units.empty() ? &kNoUnit : units.data(), static_cast<jsize>(units.size()));
  clearJavaException(env, "NewString");
  return result;
}

std::string javaStringToBytes(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  const jsize length = env->GetStringLength(text);
  if (length <= 0) return std::string();
  std::vector<jchar> units(static_cast<size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  std::string bytes(units.size(), '\0');
  for (size_t index = 0; index < units.size(); ++index) bytes[index] = static_cast<char>(units[index] & 0xFF);
  return bytes;
}

jbyteArray bytesToJavaByteArray(JNIEnv* env, const std::string& bytes) {
  jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
  if (clearJavaException(env, "NewByteArray") || !array) return nullptr;
  env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
  return array;
}

std::string javaByteArrayToBytes(JNIEnv* env, jbyteArray array) {
  std::string bytes;
  if (!array) return bytes;
  bytes.resize(static_cast<size_t>(env->GetArrayLength(array)));
  env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<jbyte*>(bytes.data()));
  return bytes;
}

}  // namespace KVR
