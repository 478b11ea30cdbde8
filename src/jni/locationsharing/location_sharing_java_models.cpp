#include "jni/locationsharing/location_sharing_java_models.h"

#include <memory>

#include "geometry/location.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"

namespace {

// Deletes a local reference at the end of the scope.
class LocalReference {
 public:
  LocalReference(JNIEnv* env, jobject object) : _env(env), _object(object) {}
  ~LocalReference() {
    if (_object) _env->DeleteLocalRef(_object);
  }
  LocalReference(const LocalReference&) = delete;
  LocalReference& operator=(const LocalReference&) = delete;
  jobject get() const { return _object; }

 private:
  JNIEnv* _env;
  jobject _object;
};

// A new list of what build makes of each record, in order.
template <typename Record, typename Build>
jobject javaList(JNIEnv* env, const std::vector<Record>& records, Build build) {
  jobject list = KVR::newJavaList(env);
  if (!list) return nullptr;
  for (const Record& record : records) {
    jobject element = build(record);
    if (!element || !KVR::addToJavaList(env, list, element)) break;
  }
  return list;
}

}  // namespace

__KVRLocationSharingJavaModels::__KVRLocationSharingJavaModels(JNIEnv* env)
    : _onlineLocation(env, "com/kavlorsys/core/locationsharing/models/OnlineLocation",
                      "(Lcom/kavlorsys/core/locationsharing/models/IdentifierPair;Ljava/lang/String;"
                      "Lcom/kavlorsys/core/positioning/model/Location;DJ)V"),
      _identifierPair(env, "com/kavlorsys/core/locationsharing/models/IdentifierPair",
                      "(Ljava/lang/String;Ljava/lang/String;)V"),
      _location(env, "com/kavlorsys/core/positioning/model/Location"),
      _subscriberData(env, "com/kavlorsys/core/locationsharing/models/LocationSharingSubscriberData",
                      "(Ljava/lang/String;Ljava/util/List;J)V"),
      _direction(env, "com/kavlorsys/core/locationsharing/models/LocationSharingDirection", "(I)V") {}

jobject __KVRLocationSharingJavaModels::identifierPair(JNIEnv* env, const std::string& identifier,
                                                       const std::string& deviceIdentifier) const {
  LocalReference first(env, KVR::stringToJstring(env, identifier));
  LocalReference second(env, KVR::stringToJstring(env, deviceIdentifier));
  return _identifierPair.newObject(env, first.get(), second.get());
}

jobject __KVRLocationSharingJavaModels::onlineLocation(JNIEnv* env, const __KVROnlineLocation& location) const {
  LocalReference pair(env, identifierPair(env, location._externalUserId, location._deviceIdentifier));
  LocalReference name(env, KVR::stringToJstring(env, location._name));
  LocalReference handle(env, KVR::makeHandle(env, std::make_shared<__KVRLocation>(location._location)));
  LocalReference position(env, _location.newObject(env, handle.get()));
  return _onlineLocation.newObject(env, pair.get(), name.get(), position.get(), static_cast<jdouble>(location._rotation),
                                   static_cast<jlong>(location._timestamp));
}

jobject __KVRLocationSharingJavaModels::subscriber(JNIEnv* env,
                                                   const __KVRLocationSharingSubscriberData& subscriber) const {
  LocalReference token(env, KVR::stringToJstring(env, subscriber._token));
  LocalReference pairs(env, identifierPairs(env, subscriber._subscribers));
  return _subscriberData.newObject(env, token.get(), pairs.get(), static_cast<jlong>(subscriber._expiryDate));
}

jobject __KVRLocationSharingJavaModels::onlineLocations(JNIEnv* env,
                                                        const std::vector<__KVROnlineLocation>& locations) const {
  return javaList(env, locations, [&](const __KVROnlineLocation& location) { return onlineLocation(env, location); });
}

jobject __KVRLocationSharingJavaModels::identifierPairs(JNIEnv* env,
                                                        const std::vector<__KVRIdentifierPair>& pairs) const {
  return javaList(env, pairs, [&](const __KVRIdentifierPair& pair) {
    return identifierPair(env, pair._identifier, pair._deviceIdentifier);
  });
}

jobject __KVRLocationSharingJavaModels::subscribers(
    JNIEnv* env, const std::vector<__KVRLocationSharingSubscriberData>& subscribers) const {
  return javaList(env, subscribers,
                  [&](const __KVRLocationSharingSubscriberData& record) { return subscriber(env, record); });
}

jobject __KVRLocationSharingJavaModels::direction(JNIEnv* env, int direction) const {
  return _direction.newObject(env, static_cast<jint>(direction));
}
