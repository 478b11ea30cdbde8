// UserManagerListenerWrapper: a Java listener of the user manager. A new session reaches its
// "onUserManagerUserSessionUpdated" as a UserSession (null when the user logged out), a new preferred
// language its "onUserManagerPreferredLanguageUpdated" as a string.
//
// Made by the registration native and owned by the handle it returns; the manager holds it weakly and
// calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "jni/java_listener.h"
#include "jni/java_model_class.h"
#include "network/user_manager_listener.h"

class UserManagerListenerWrapper : public __KVRUserManagerListener {
 public:
  UserManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) override;
  void onUserManagerPreferredLanguageUpdated(const std::string& language) override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onUserSessionUpdated;
  jmethodID _onPreferredLanguageUpdated;
  __KVRJavaModelClass _userSession;
};

namespace KVR {

constexpr const char* kJavaUserSessionClass = "com/kavlorsys/core/management/UserSession";
constexpr const char* kJavaUserSessionConstructor =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A new Java UserSession from the session's token, device identifier, language code and device
// identifier again; null when the class cannot be built.
jobject javaUserSession(JNIEnv* env, const __KVRJavaModelClass& userSession, const __KVRUserSession& session);

}  // namespace KVR
