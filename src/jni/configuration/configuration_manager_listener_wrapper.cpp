/*
 * Passes a changed runtime configuration on to Java through a method id looked up once at
 * construction, so _listener must stay declared before _onConfigurationUpdate in the class.
 */
#include "jni/configuration/configuration_manager_listener_wrapper.h"

ConfigurationManagerListenerWrapper::ConfigurationManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener), _onConfigurationUpdate(_listener.method(env, "onConfigurationUpdate", "()V")) {}

void ConfigurationManagerListenerWrapper::onConfigurationManagerChangedConfiguration() {
  _listener.deliver(_onConfigurationUpdate, "onConfigurationUpdate",
                    [&](JNIEnv* env, jobject listener) { env->CallVoidMethod(listener, _onConfigurationUpdate); });
}
