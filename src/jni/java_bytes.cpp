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

}  // namespace KVR
