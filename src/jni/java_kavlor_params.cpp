#include "jni/java_kavlor_params.h"

#include "jni/java_exception.h"
#include "jni/java_string.h"

namespace {

const char kEnvironmentClass[] = "com/kavlorsys/core/management/models/KavlorEnvironment";

// The result of a no-argument getter, or null (with the lookup error cleared) when the class lacks it.
jobject callGetter(JNIEnv* env, jobject object, const char* name, const char* signature) {
  jclass type = env->GetObjectClass(object);
  jmethodID getter = env->GetMethodID(type, name, signature);
  env->DeleteLocalRef(type);
  if (!getter) {
    KVR::clearJavaException(env, name);
    return nullptr;
  }
  jobject result = env->CallObjectMethod(object, getter);
  if (KVR::clearJavaException(env, name)) return nullptr;
  return result;
}

std::string stringGetter(JNIEnv* env, jobject object, const char* name) {
  auto text = static_cast<jstring>(callGetter(env, object, name, "()Ljava/lang/String;"));
  std::string result = KVR::jstringToString(env, text);
  if (text) env->DeleteLocalRef(text);
  return result;
}

// The constant's ordinal through the environment enum's own "ordinal"; -1 when it cannot be read.
jint ordinalOf(JNIEnv* env, jobject constant) {
  jclass environmentClass = env->FindClass(kEnvironmentClass);
  if (!environmentClass) {
    KVR::clearJavaException(env, "FindClass KavlorEnvironment");
    return -1;
  }
  jmethodID ordinal = env->GetMethodID(environmentClass, "ordinal", "()I");
  env->DeleteLocalRef(environmentClass);
  if (!ordinal) {
    KVR::clearJavaException(env, "ordinal");
    return -1;
  }
  jint value = env->CallIntMethod(constant, ordinal);
  return KVR::clearJavaException(env, "ordinal") ? -1 : value;
}

jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
  jclass type = env->GetObjectClass(object);
  jmethodID method = env->GetMethodID(type, name, signature);
  env->DeleteLocalRef(type);
  if (!method) KVR::clearJavaException(env, name);
  return method;
}

}  // namespace

namespace KVR {

std::map<int, std::string> readCredentialMap(JNIEnv* env, jobject map) {
  std::map<int, std::string> credentials;
  if (!map) return credentials;
  jmethodID keySet = methodOf(env, map, "keySet", "()Ljava/util/Set;");
  jmethodID get = methodOf(env, map, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
  if (!keySet || !get) return credentials;
  jobject keys = env->CallObjectMethod(map, keySet);
  if (clearJavaException(env, "keySet") || !keys) return credentials;
  jmethodID toArray = methodOf(env, keys, "toArray", "()[Ljava/lang/Object;");
  auto array = toArray ? static_cast<jobjectArray>(env->CallObjectMethod(keys, toArray)) : nullptr;
  env->DeleteLocalRef(keys);
  if (clearJavaException(env, "toArray") || !array) return credentials;
  jsize length = env->GetArrayLength(array);
  for (jsize i = 0; i < length; ++i) {
    jobject key = env->GetObjectArrayElement(array, i);
    if (!key) continue;
    jint ordinal = ordinalOf(env, key);
    auto value = static_cast<jstring>(env->CallObjectMethod(map, get, key));
    if (!clearJavaException(env, "Map.get") && ordinal >= 0) credentials[ordinal] = jstringToString(env, value);
    if (value) env->DeleteLocalRef(value);
    env->DeleteLocalRef(key);
  }
  env->DeleteLocalRef(array);
  return credentials;
}

__KVRJavaKavlorParams readJavaKavlorParams(JNIEnv* env, jobject parameters) {
  __KVRJavaKavlorParams read;
  __KavlorParams& params = read._params;
  if (!parameters) return read;
  jobject environment =
      callGetter(env, parameters, "getEnvironment", "()Lcom/kavlorsys/core/management/models/KavlorEnvironment;");
  if (environment) {
    jint ordinal = ordinalOf(env, environment);
    if (ordinal >= 0) params._environment = static_cast<__KavlorEnvironment>(ordinal);  // checked when applied
    env->DeleteLocalRef(environment);
  }
  params._internalFilesPath = stringGetter(env, parameters, "getInternalFilesPath");
  params._deviceModel = stringGetter(env, parameters, "getDeviceModel");
  read._versionName = stringGetter(env, parameters, "getVersionName");
  read._caBundlePath = stringGetter(env, parameters, "getCaBundlePath");
  params._os = stringGetter(env, parameters, "getOS");
  params._osVersion = stringGetter(env, parameters, "getOsVersion");
  params._manufacturer = stringGetter(env, parameters, "getManufacturer");
  params._deviceIdentifier = stringGetter(env, parameters, "getDeviceId");
  jobject credentials = callGetter(env, parameters, "getEnvironmentClientCredentialMap", "()Ljava/util/Map;");
  params._clientCredentials = readCredentialMap(env, credentials);
  if (credentials) env->DeleteLocalRef(credentials);
  params._clientInternalIdentifier = stringGetter(env, parameters, "getClientIntIdentifier");
  params._baseUrl = stringGetter(env, parameters, "getBaseUrl");
  params._preferredLanguage = stringGetter(env, parameters, "getPreferredLanguage");
  // The offline content package serves only a library that runs without a backend URL from Java.
  params._offlineContentPath = params._baseUrl.empty() ? params._internalFilesPath : std::string();
  return read;
}

}  // namespace KVR
