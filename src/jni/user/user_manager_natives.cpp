// Natives of com.kavlorsys.core.management.UserManagerImpl: the current user session, the preferred
// language and the listeners of session and language changes. Each takes the user manager's handle and
// runs on the Java caller's thread, waiting for the manager's queue.
#include <jni.h>

#include <memory>

#include "foundation/log.h"
#include "jni/java_handle.h"
#include "jni/java_model_class.h"
#include "jni/java_string.h"
#include "jni/listener_registration.h"
#include "jni/native_guard.h"
#include "jni/user/user_manager_listener_wrapper.h"
#include "network/user_manager.h"
#include "network/user_session.h"

#define KVR_USER_NATIVE(name) Java_com_kavlorsys_core_management_UserManagerImpl_##name

extern "C" JNIEXPORT jobject JNICALL KVR_USER_NATIVE(getCurrentUserSession0)(JNIEnv* env, jobject, jobject handle) {
  return KVR::guardNative("getCurrentUserSession0", jobject(nullptr), [&]() -> jobject {
    auto manager = KVR::readHandle<__KVRUserManager>(env, handle);
    if (!manager) return nullptr;
    std::shared_ptr<__KVRUserSession> session = manager->getUserSession();
    if (!session) {
      KVR_LOG_VERBOSE("User session is null.");
      return nullptr;
    }
    __KVRJavaModelClass userSession(env, KVR::kJavaUserSessionClass, KVR::kJavaUserSessionConstructor);
    return KVR::javaUserSession(env, userSession, *session);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_USER_NATIVE(setPreferredLanguage0)(JNIEnv* env, jobject, jobject handle,
                                                                        jstring language) {
  KVR::guardNative("setPreferredLanguage0", [&] {
    std::string code = KVR::jstringToString(env, language);
    if (auto manager = KVR::readHandle<__KVRUserManager>(env, handle)) manager->setPreferredLanguage(code);
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_management_UserManagerImpl_, __KVRUserManager, UserManagerListenerWrapper)
