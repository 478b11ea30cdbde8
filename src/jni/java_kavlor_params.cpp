#include "jni/java_kavlor_params.h"

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"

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

jclass environmentClassOf(JNIEnv* env) {
  jclass environmentClass = env->FindClass(kEnvironmentClass);
  if (!environmentClass) KVR::clearJavaException(env, "FindClass KavlorEnvironment");
  return environmentClass;
}

// The constant's ordinal through the environment enum's own "ordinal"; -1 when it cannot be read. The
// constant must be of that class.
jint ordinalOf(JNIEnv* env, jclass environmentClass, jobject constant) {
  jmethodID ordinal = env->GetMethodID(environmentClass, "ordinal", "()I");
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

// One entry of the credential map: the key must be an environment constant and the value a string
// (null gives ""); an entry of other classes is skipped with a WARNING.
void readCredential(JNIEnv* env, jobject map, jmethodID get, jclass environmentClass, jobject key,
                    std::map<int, std::string>& credentials) {
  if (!key || !env->IsInstanceOf(key, environmentClass)) {
    KVR_LOG_WARNING("Client credential key is not a KavlorEnvironment constant, entry skipped");
    return;
  }
  jint ordinal = ordinalOf(env, environmentClass, key);
  jobject value = env->CallObjectMethod(map, get, key);
  if (KVR::clearJavaException(env, "Map.get") || ordinal < 0) {
    if (value) env->DeleteLocalRef(value);
    return;
  }
  if (value && !env->IsInstanceOf(value, KVR::jniCache()._stringClass)) {
    KVR_LOG_WARNING("Client credential of environment %d is not a String, entry skipped", static_cast<int>(ordinal));
  } else {
    credentials[ordinal] = KVR::jstringToString(env, static_cast<jstring>(value));
  }
  if (value) env->DeleteLocalRef(value);
}

// The ordinal of the parameters' environment constant, unchecked here (it is checked when the
// parameters are applied); a value of another class (a class loader of its own) keeps the default.
void readEnvironment(JNIEnv* env, jobject environment, __KavlorParams& params) {
  jclass environmentClass = environmentClassOf(env);
  if (!environmentClass) return;
  if (env->IsInstanceOf(environment, environmentClass)) {
    jint ordinal = ordinalOf(env, environmentClass, environment);
    if (ordinal >= 0) params._environment = static_cast<__KavlorEnvironment>(ordinal);
  } else {
    KVR_LOG_WARNING("Environment is not a KavlorEnvironment constant, the default is kept");
  }
  env->DeleteLocalRef(environmentClass);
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
  jclass environmentClass = environmentClassOf(env);
  if (!environmentClass) {
    env->DeleteLocalRef(array);
    return credentials;
  }
  jsize length = env->GetArrayLength(array);
  for (jsize i = 0; i < length; ++i) {
    jobject key = env->GetObjectArrayElement(array, i);
    readCredential(env, map, get, environmentClass, key, credentials);
    if (key) env->DeleteLocalRef(key);
  }
  env->DeleteLocalRef(environmentClass);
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
    readEnvironment(env, environment, params);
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
