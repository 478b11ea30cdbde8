// PoiManagerListenerWrapper: a Java listener of the point-of-interest manager, seen from the library.
// It calls the listener's "onPoiManagerChangedPoisForSite" with a new Java Site around a handle of the
// site (a null handle for no site); searched-POI events are not passed to Java.
//
// Made with std::make_shared by the registration native on a Java thread, where the classes and
// methods are looked up, and owned by the handle it returns; the manager holds it only weakly
// (registered without a queue, so callbacks arrive on the global queue).
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "jni/java_global_reference.h"
#include "poi/poi_manager_listener.h"

class PoiManagerListenerWrapper : public __KVRPoiManagerListener {
 public:
  PoiManagerListenerWrapper(JNIEnv* env, jobject listener);
  PoiManagerListenerWrapper(const PoiManagerListenerWrapper&) = delete;
  PoiManagerListenerWrapper& operator=(const PoiManagerListenerWrapper&) = delete;

  // Throws std::runtime_error when the thread cannot be attached; the Java method is then not called.
  void onPoiManagerChangedPoisForSite(std::shared_ptr<__KVRSite> site) override;
  void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer>, const __KVRUuid&,
                                      const std::string&) override {}

 private:
  __KVRJavaGlobalReference _listener;
  std::unique_ptr<__KVRJavaGlobalReference> _siteClass;
  jmethodID _siteConstructor = nullptr;
  jmethodID _onPoiManagerChangedPoisForSite = nullptr;
};
