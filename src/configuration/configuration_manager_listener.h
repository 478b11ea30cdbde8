// What the configuration manager tells the components that follow the configuration (the position,
// path, geofence, data and other managers, the Java bridge). Each call arrives as a task on the queue
// the listener registered with, or on the global queue when it gave none.
#pragma once

class __KVRConfigurationManagerListener {
 public:
  virtual ~__KVRConfigurationManagerListener() = default;

  // The global configuration (base, client level, runtime) was replaced by a different one.
  virtual void onConfigurationManagerChangedGlobalConfiguration() {}
  // Building configurations may have changed: each is rebuilt on its next request.
  virtual void onConfigurationManagerChangedConfiguration() {}
};
