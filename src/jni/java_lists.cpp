#include "jni/java_lists.h"

#include "jni/java_string.h"

namespace KVR {

std::vector<std::string> javaListToStringVector(JNIEnv* env, jobject list) {
  std::vector<std::string> texts;
  forEachJavaListElement(env, list, [&](jobject element) {
    texts.push_back(jstringToString(env, static_cast<jstring>(element)));
    return true;
  });
  return texts;
}

jobject stringVectorToJavaList(JNIEnv* env, const std::vector<std::string>& texts) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const std::string& text : texts) {
    if (!addToJavaList(env, list, stringToJstring(env, text))) break;
  }
  return list;
}

}  // namespace KVR
