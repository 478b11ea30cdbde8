// LocationSharingManagerListenerWrapper: a Java listener of the location sharing manager. The polled
// positions of others reach its "onLocationSharingOnlineLocationsUpdated" as a list of OnlineLocation;
// a sharing request would reach "onLocationSharingSharingRequestReceived" (the manager raises none).
//
// Made by the registration native and owned by the handle it returns; the manager holds it weakly and
// calls it on the global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "jni/java_listener.h"
#include "jni/locationsharing/location_sharing_java_models.h"
#include "services/location_sharing_manager_listener.h"

class LocationSharingManagerListenerWrapper : public __KVRLocationSharingManagerListener {
 public:
  LocationSharingManagerListenerWrapper(JNIEnv* env, jobject listener);

  void onLocationSharingOnlineLocationsUpdated(const std::vector<__KVROnlineLocation>& locations) override;
  void onLocationSharingSharingRequestReceived(const std::string& deviceIdentifier, const std::string& alias,
                                               __KVRLocationSharingDirection direction) override;

 private:
  __KVRJavaListener _listener;
  jmethodID _onOnlineLocationsUpdated;
  jmethodID _onSharingRequestReceived;
  __KVRLocationSharingJavaModels _models;
};
