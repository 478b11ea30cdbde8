// Reading the Java start-parameter object: any object whose class offers the getters of the root
// class's create native, each found by name and signature at the time of the call. On the create
// native's Java thread.
#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "core/kavlor_params.h"

struct __KVRJavaKavlorParams {
  // Every field the Java layer gives; hooks at their defaults, the state hook included.
  __KavlorParams _params;
  std::string _versionName;
  std::string _caBundlePath;
};

namespace KVR {

// A getter that returns null gives "" (texts), the default environment or an empty credential map.
// The offline content path is the files path when no base URL is given, else empty.
__KVRJavaKavlorParams readJavaKavlorParams(JNIEnv* env, jobject parameters);

// The environment ordinal of each key of a Java Map<KavlorEnvironment, String>, with its value; a
// later key of the same ordinal wins. Null gives an empty map.
std::map<int, std::string> readCredentialMap(JNIEnv* env, jobject map);

}  // namespace KVR
