/*
 * Carries text across JNI as UTF-16 units in both directions, converting to and from UTF-8 on the
 * C++ side, with lengths counted in units rather than characters.
 */
#include "jni/java_string.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include "jni/java_exception.h"
#include "jni/utf_conversion.h"

static_assert(std::is_same_v<jchar, uint16_t>, "Java characters are UTF-16 units");

namespace KVR {

std::string jstringToString(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  jsize length = env->GetStringLength(text);
  if (length <= 0) return std::string();
  std::vector<jchar> units(static_cast<size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  return utf16ToUtf8(units.data(), units.size());
}

jstring stringToJstring(JNIEnv* env, const std::string& text) {
  // An empty vector's data() may be null, so an empty text passes this unit's address with length
  // 0.
  static const jchar kNoUnit = 0;
  std::vector<uint16_t> units = utf8ToUtf16(text);
  jstring result = env->NewString(units.empty() ? &kNoUnit : units.data(), static_cast<jsize>(units.size()));
  clearJavaException(env, "NewString");
  return result;
}

}  // namespace KVR
