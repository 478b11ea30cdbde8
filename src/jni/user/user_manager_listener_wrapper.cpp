#include "jni/user/user_manager_listener_wrapper.h"

#include "foundation/log.h"
#include "jni/java_string.h"
#include "network/user_session.h"

namespace KVR {

jobject javaUserSession(JNIEnv* env, const __KVRJavaModelClass& userSession, const __KVRUserSession& session) {
  jstring token = stringToJstring(env, session._jwtToken);
  jstring device = stringToJstring(env, session._deviceIdentifier);
  jstring language = stringToJstring(env, session._langCode);
  jobject object = userSession.newObject(env, token, device, language, device);
  for (jstring text : {token, device, language}) {
    if (text) env->DeleteLocalRef(text);
  }
  return object;
}

}  // namespace KVR

UserManagerListenerWrapper::UserManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _onUserSessionUpdated(_listener.method(env, "onUserManagerUserSessionUpdated",
                                             "(Lcom/kavlorsys/core/management/UserSession;)V")),
      _onPreferredLanguageUpdated(
          _listener.method(env, "onUserManagerPreferredLanguageUpdated", "(Ljava/lang/String;)V")),
      _userSession(env, KVR::kJavaUserSessionClass, KVR::kJavaUserSessionConstructor) {}

void UserManagerListenerWrapper::onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) {
  if (!session) KVR_LOG_VERBOSE("UserSession was updated to null. User logged out.");
  _listener.deliver(_onUserSessionUpdated, "onUserManagerUserSessionUpdated", [&](JNIEnv* env, jobject listener) {
    jobject javaSession = session ? KVR::javaUserSession(env, _userSession, *session) : nullptr;
    env->CallVoidMethod(listener, _onUserSessionUpdated, javaSession);
  });
}

void UserManagerListenerWrapper::onUserManagerPreferredLanguageUpdated(const std::string& language) {
  _listener.deliver(_onPreferredLanguageUpdated, "onUserManagerPreferredLanguageUpdated",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onPreferredLanguageUpdated, KVR::stringToJstring(env, language));
                    });
}
