// The Java model classes of location sharing, looked up once on a Java thread and built on any thread:
// lists of OnlineLocation (each with its IdentifierPair and a Location around a new handle of a copy of
// the position), of IdentifierPair, of LocationSharingSubscriberData, and LocationSharingDirection
// objects. Each record's local references are released once the record is in its list.
#pragma once

#include <jni.h>

#include <vector>

#include "jni/java_model_class.h"
#include "network/identifier_pair.h"
#include "network/location_sharing_subscriber_data.h"
#include "network/online_location.h"

class __KVRLocationSharingJavaModels {
 public:
  explicit __KVRLocationSharingJavaModels(JNIEnv* env);

  // New ArrayLists; null when the list cannot be made. A record that cannot be built ends the list.
  jobject onlineLocations(JNIEnv* env, const std::vector<__KVROnlineLocation>& locations) const;
  jobject identifierPairs(JNIEnv* env, const std::vector<__KVRIdentifierPair>& pairs) const;
  jobject subscribers(JNIEnv* env, const std::vector<__KVRLocationSharingSubscriberData>& subscribers) const;
  jobject direction(JNIEnv* env, int direction) const;

 private:
  jobject onlineLocation(JNIEnv* env, const __KVROnlineLocation& location) const;
  jobject identifierPair(JNIEnv* env, const std::string& identifier, const std::string& deviceIdentifier) const;
  jobject subscriber(JNIEnv* env, const __KVRLocationSharingSubscriberData& subscriber) const;

  __KVRJavaModelClass _onlineLocation;
  __KVRJavaModelClass _identifierPair;
  __KVRJavaModelClass _location;
  __KVRJavaModelClass _subscriberData;
  __KVRJavaModelClass _direction;
};
