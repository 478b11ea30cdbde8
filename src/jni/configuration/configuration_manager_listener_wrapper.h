// ConfigurationManagerListenerWrapper: a Java configuration listener seen from the library. A change
// of the runtime configuration calls its "onConfigurationUpdate" ()V; a change of the global
// configuration reaches no Java method.
//
// Made by the registration native and owned by the handle it returns; the configuration manager holds
// it weakly and calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "configuration/configuration_manager_listener.h"
#include "jni/java_listener.h"

class ConfigurationManagerListenerWrapper : public __KVRConfigurationManagerListener {
 public:
  ConfigurationManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onConfigurationManagerChangedConfiguration() override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onConfigurationUpdate;
};
