// SiteManagerListenerWrapper: a Java listener of the site and building manager; each reload of the
// sites calls its "onSiteManagerDataChanged" ()V.
//
// Made by the registration native and owned by the handle it returns; the manager holds it weakly and
// calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include "content/site_building_manager_listener.h"
#include "jni/java_listener.h"

class SiteManagerListenerWrapper : public __KVRSiteBuildingManagerListener {
 public:
  SiteManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onSiteManagerDataChanged() override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onSiteManagerDataChanged;
};
