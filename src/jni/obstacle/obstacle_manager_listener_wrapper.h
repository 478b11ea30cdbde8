// ObstacleManagerListenerWrapper: a Java listener of the obstacle manager; changed obstacles call its
// "onObstacleManagerChangedObstaclesForSite" with the site.
//
// Made by the registration native and owned by the handle it returns; the manager holds it weakly and
// calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <memory>

#include "graph/obstacle_manager_listener.h"
#include "jni/java_site_callback.h"

class ObstacleManagerListenerWrapper : public __KVRObstacleManagerListener {
 public:
  ObstacleManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) override;

 private:
  __KVRJavaSiteCallback _callback;
};
