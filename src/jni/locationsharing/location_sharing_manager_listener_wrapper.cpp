#include "jni/locationsharing/location_sharing_manager_listener_wrapper.h"

#include "jni/java_string.h"

LocationSharingManagerListenerWrapper::LocationSharingManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _onOnlineLocationsUpdated(
          _listener.method(env, "onLocationSharingOnlineLocationsUpdated", "(Ljava/util/List;)V")),
      _onSharingRequestReceived(_listener.method(
          env, "onLocationSharingSharingRequestReceived",
          "(Ljava/lang/String;Ljava/lang/String;Lcom/kavlorsys/core/locationsharing/models/LocationSharingDirection;)V")),
      _models(env) {}

void LocationSharingManagerListenerWrapper::onLocationSharingOnlineLocationsUpdated(
    const std::vector<__KVROnlineLocation>& locations) {
  _listener.deliver(_onOnlineLocationsUpdated, "onLocationSharingOnlineLocationsUpdated",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onOnlineLocationsUpdated, _models.onlineLocations(env, locations));
                    });
}

void LocationSharingManagerListenerWrapper::onLocationSharingSharingRequestReceived(
    const std::string& deviceIdentifier, const std::string& alias, __KVRLocationSharingDirection direction) {
  _listener.deliver(_onSharingRequestReceived, "onLocationSharingSharingRequestReceived",
                    [&](JNIEnv* env, jobject listener) {
                      env->CallVoidMethod(listener, _onSharingRequestReceived,
                                          KVR::stringToJstring(env, deviceIdentifier), KVR::stringToJstring(env, alias),
                                          _models.direction(env, static_cast<int>(direction)));
                    });
}
