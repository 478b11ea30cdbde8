// GraphManagerListenerWrapper: a Java listener of the graph manager; a changed graph calls its
// "onGraphManagerChangedGraphForSite" with the site.
//
// Made by the registration native and owned by the handle it returns; the manager holds it weakly and
// calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <memory>

#include "graph/graph_manager_listener.h"
#include "jni/java_site_callback.h"

class GraphManagerListenerWrapper : public __KVRGraphManagerListener {
 public:
  GraphManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) override;

 private:
  __KVRJavaSiteCallback _callback;
};
