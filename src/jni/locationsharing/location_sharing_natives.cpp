// Natives of com.kavlorsys.core.management.LocationSharingManagerImpl. Except for the listener pair,
// each builds its backend request through the location sharing manager's request builder and returns
// at once; answers that Java must see call the given Java callback object later, on the network
// coordinator's thread; a failed request, or one never sent, calls it with an empty list (the session
// callback with an empty token and false). Java enumerations cross by their "getValue";
// a number outside 0 to 3 refuses the call with a WARNING. Java long arguments are taken whole.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"
#include "jni/listener_registration.h"
#include "jni/locationsharing/location_sharing_manager_listener_wrapper.h"
#include "jni/locationsharing/location_sharing_result_callback.h"
#include "jni/native_guard.h"
#include "network/location_sharing_types.h"
#include "network/non_versioned_requests.h"
#include "services/location_sharing_manager.h"

namespace {

using Callback = std::shared_ptr<const __KVRLocationSharingResultCallback>;

std::shared_ptr<__KVRLocationSharingManager> managerOf(JNIEnv* env, jobject handle) {
  return KVR::readHandle<__KVRLocationSharingManager>(env, handle);
}

// The manager's request builder; null, with the manager's WARNING, without one.
std::shared_ptr<__KVRNonVersionedRequests> requestsOf(JNIEnv* env, jobject handle) {
  std::shared_ptr<__KVRLocationSharingManager> manager = managerOf(env, handle);
  return manager ? manager->getRequests() : nullptr;
}

// The enumeration's "getValue" within 0 to 3; empty, logged, for null, a failed call or another number.
std::optional<int32_t> enumValue(JNIEnv* env, jobject value, const char* what) {
  if (!value) {
    KVR_LOG_WARNING("No location sharing %s given, request not sent", what);
    return std::nullopt;
  }
  jclass type = env->GetObjectClass(value);
  jmethodID getValue = env->GetMethodID(type, "getValue", "()I");
  env->DeleteLocalRef(type);
  if (KVR::clearJavaException(env, "GetMethodID getValue") || !getValue) return std::nullopt;
  jint number = env->CallIntMethod(value, getValue);
  if (KVR::clearJavaException(env, "getValue")) return std::nullopt;
  if (number < 0 || number > 3) {
    KVR_LOG_WARNING("Invalid location sharing %s %d, request not sent", what, static_cast<int>(number));
    return std::nullopt;
  }
  return number;
}

std::vector<std::string> javaStrings(JNIEnv* env, jobject list) {
  std::vector<std::string> texts;
  KVR::forEachJavaListElement(env, list, [&](jobject element) {
    bool isText = element && env->IsInstanceOf(element, KVR::jniCache()._stringClass);
    texts.push_back(isText ? KVR::jstringToString(env, static_cast<jstring>(element)) : std::string());
    return true;
  });
  return texts;
}

// The list callbacks' answer for a failed request: an empty list.
void emptyList(JNIEnv* env, jobject target, jmethodID method, const __KVRLocationSharingJavaModels*) {
  jobject list = KVR::newJavaList(env);
  env->CallVoidMethod(target, method, list);
  if (list) env->DeleteLocalRef(list);
}

// The session callback's failure form: no token.
void noToken(JNIEnv* env, jobject target, jmethodID method, const __KVRLocationSharingJavaModels*) {
  jstring token = KVR::stringToJstring(env, "");
  env->CallVoidMethod(target, method, token, JNI_FALSE);
  if (token) env->DeleteLocalRef(token);
}

Callback listCallback(JNIEnv* env, jobject callback, const char* name) {
  return std::make_shared<const __KVRLocationSharingResultCallback>(env, callback, name, "(Ljava/util/List;)V", true,
                                                                    emptyList);
}

// The list answers: the Java method gets the list that list() builds with the models.
template <typename Record>
std::function<void(const std::vector<Record>&)> listAnswer(
    Callback callback, jobject (__KVRLocationSharingJavaModels::*list)(JNIEnv*, const std::vector<Record>&) const) {
  return [callback, list](const std::vector<Record>& records) {
    callback->deliver([&](JNIEnv* env, jobject target, jmethodID method, const __KVRLocationSharingJavaModels* models) {
      if (models) env->CallVoidMethod(target, method, (models->*list)(env, records));
    });
  };
}

// The positions window: the argument, or below 1 the manager's configured maximum age.
int64_t windowSeconds(const __KVRLocationSharingManager& manager, int64_t lastNSeconds) {
  return lastNSeconds >= 1 ? lastNSeconds : manager.maxAgeOnlineLocationsSeconds();
}

}  // namespace

#define KVR_SHARING_NATIVE(name) Java_com_kavlorsys_core_management_LocationSharingManagerImpl_##name

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(setExternalUserId0)(JNIEnv* env, jobject, jobject handle,
                                                                        jstring externalUserId) {
  KVR::guardNative("setExternalUserId0", [&] {
    if (auto requests = requestsOf(env, handle))
      requests->setLocationSharingExternalUserId(KVR::jstringToString(env, externalUserId));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(getSubscribers0)(JNIEnv* env, jobject, jobject handle,
                                                                     jobject callback) {
  KVR::guardNative("getSubscribers0", [&] {
    Callback answer = listCallback(env, callback, "onSubscribersRetrieved");
    if (auto requests = requestsOf(env, handle))
      requests->getLocationSharingSubscribers(listAnswer(answer, &__KVRLocationSharingJavaModels::subscribers));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(startSharingSession0)(JNIEnv* env, jobject, jobject handle,
                                                                          jstring alias, jlong expiry,
                                                                          jobject callback, jobject notificationType,
                                                                          jobject direction, jobject recipients) {
  KVR::guardNative("startSharingSession0", [&] {
    Callback answer = std::make_shared<const __KVRLocationSharingResultCallback>(
        env, callback, "onSessionSharedResult", "(Ljava/lang/String;Z)V", false, noToken);
    std::string aliasText = KVR::jstringToString(env, alias);
    std::optional<int32_t> notification = enumValue(env, notificationType, "notification type");
    std::optional<int32_t> sharing = notification ? enumValue(env, direction, "direction") : std::nullopt;
    std::vector<std::string> recipientTexts = javaStrings(env, recipients);
    auto requests = requestsOf(env, handle);
    if (!requests || !sharing) return;
    requests->startLocationSharingSession(
        aliasText, expiry,
        [answer](const std::string& token, bool hasToken) {
          answer->deliver([&](JNIEnv* callEnv, jobject target, jmethodID method, const __KVRLocationSharingJavaModels*) {
            callEnv->CallVoidMethod(target, method, KVR::stringToJstring(callEnv, token),
                                    hasToken ? JNI_TRUE : JNI_FALSE);
          });
        },
        static_cast<__KVRLocationSharingNotificationType>(*notification),
        static_cast<__KVRLocationSharingDirection>(*sharing), recipientTexts);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(stopSharingSession0)(JNIEnv* env, jobject, jobject handle,
                                                                         jstring token) {
  KVR::guardNative("stopSharingSession0", [&] {
    if (auto requests = requestsOf(env, handle)) requests->stopLocationSharingSession(KVR::jstringToString(env, token));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(getLocations0)(JNIEnv* env, jobject, jobject handle,
                                                                   jobject peerType, jlong lastNSeconds,
                                                                   jobject callback) {
  KVR::guardNative("getLocations0", [&] {
    std::optional<int32_t> peer = enumValue(env, peerType, "peer type");
    Callback answer = listCallback(env, callback, "onLocationsRetrieved");
    std::shared_ptr<__KVRLocationSharingManager> manager = managerOf(env, handle);
    if (!manager || !manager->getRequests() || !peer) return;
    manager->getRequests()->getLocationSharingLocations(
        static_cast<__KVRLocationSharingPeerType>(*peer), windowSeconds(*manager, lastNSeconds),
        listAnswer(answer, &__KVRLocationSharingJavaModels::onlineLocations));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(getAssets0)(JNIEnv* env, jobject, jobject handle,
                                                                jobject callback, jlong expiry) {
  KVR::guardNative("getAssets0", [&] {
    Callback answer = listCallback(env, callback, "onAssetsRetrieved");
    if (auto requests = requestsOf(env, handle))
      requests->getLocationSharingAssets(listAnswer(answer, &__KVRLocationSharingJavaModels::identifierPairs), expiry);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(getAssetLocations0)(JNIEnv* env, jobject, jobject handle,
                                                                        jstring assetIdentifier, jlong lastNSeconds,
                                                                        jobject callback) {
  KVR::guardNative("getAssetLocations0", [&] {
    Callback answer = listCallback(env, callback, "onLocationsRetrieved");
    std::string asset = KVR::jstringToString(env, assetIdentifier);
    if (auto requests = requestsOf(env, handle))
      requests->getLocationSharingAssetLocations(asset, lastNSeconds,
                                                 listAnswer(answer, &__KVRLocationSharingJavaModels::onlineLocations));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(subscribe0)(JNIEnv* env, jobject, jobject handle, jstring token,
                                                                jstring alias, jobject peerType) {
  KVR::guardNative("subscribe0", [&] {
    std::string tokenText = KVR::jstringToString(env, token);
    std::string aliasText = KVR::jstringToString(env, alias);
    std::optional<int32_t> peer = enumValue(env, peerType, "peer type");
    auto requests = requestsOf(env, handle);
    if (requests && peer)
      requests->subscribeToLocationSharing(tokenText, aliasText, static_cast<__KVRLocationSharingPeerType>(*peer));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_SHARING_NATIVE(unsubscribe0)(JNIEnv* env, jobject, jobject handle,
                                                                  jstring token, jobject peerType) {
  KVR::guardNative("unsubscribe0", [&] {
    std::string tokenText = KVR::jstringToString(env, token);
    std::optional<int32_t> peer = enumValue(env, peerType, "peer type");
    auto requests = requestsOf(env, handle);
    if (requests && peer)
      requests->unsubscribeFromLocationSharing(tokenText, static_cast<__KVRLocationSharingPeerType>(*peer));
  });
}

KVR_LISTENER_NATIVES(Java_com_kavlorsys_core_management_LocationSharingManagerImpl_, __KVRLocationSharingManager,
                     LocationSharingManagerListenerWrapper)
