// The location sharing calls of the request builders and their response handlers.
#include <exception>
#include <string>
#include <utility>

#include "foundation/log.h"
#include "foundation/time.h"
#include "network/non_versioned_requests.h"

namespace {

constexpr const char* kTokensPath = "/location-sharing/tokens";

bool isSuccess(const std::shared_ptr<__KVRApiResponse>& response) { return response && response->isSuccess(); }

std::string details(const std::shared_ptr<__KVRApiResponse>& response) {
  return response ? KVR::bodyForLog(response->_details) : std::string("No response");
}

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// RFC 3986: unreserved characters stay, every other byte becomes "%" and two upper-case hex digits.
std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(c)) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0x0F]);
    }
  }
  return encoded;
}

// "all", "geofence" or the (encoded) token.
std::string subscriptionTarget(const std::string& token, __KVRLocationSharingPeerType target) {
  if (target == __KVRLocationSharingPeerType::All) return "all";
  if (target == __KVRLocationSharingPeerType::Geofence) return "geofence";
  return percentEncode(token);
}

std::string subscribersPath(const std::string& token, __KVRLocationSharingPeerType target) {
  return std::string(kTokensPath) + "/" + subscriptionTarget(token, target) + "/subscribers";
}

// The session token of a successful start: body.token as text. Throws when the answer has none.
std::string sessionToken(const std::string& text) {
  nlohmann::json document = nlohmann::json::parse(text);
  return document["body"]["token"].get<std::string>();
}

}  // namespace

void __KVRNonVersionedRequests::startLocationSharingSession(const std::string& alias, int64_t durationSeconds,
                                                            const TokenCallback& callback,
                                                            __KVRLocationSharingNotificationType notificationType,
                                                            __KVRLocationSharingDirection direction,
                                                            const std::vector<std::string>& recipients) {
  const std::string notificationName = KVR::toString(notificationType);
  const std::string directionName = KVR::toString(direction);
  if (notificationName.empty() || directionName.empty()) {
    KVR_LOG_WARNING("Invalid location sharing notification type %d or direction %d, not starting a session",
                    static_cast<int>(notificationType), static_cast<int>(direction));
    return;
  }
  std::string text;
  try {
    const int64_t expiry = __KVRTime::microseconds(__KVRTime::now()) / 1000000 + durationSeconds;
    const nlohmann::json session{{"alias", alias},
                                 {"expiryTimestamp", expiry},
                                 {"notificationType", notificationName},
                                 {"recipients", recipients},
                                 {"sharingDirection", directionName}};
    text = session.dump();
  } catch (const std::exception& e) {
    KVR_LOG_WARNING("Failed generate JSON data: `%s`", e.what());
    return;
  }
  const std::string path = kTokensPath;
  send(path, __KVRHttpMethod::Post, text, __KVRHttpPriority::High, true,
       [path, callback](std::shared_ptr<__KVRApiResponse> response) {
         if (!isSuccess(response)) {
           if (callback) callback("", false);
           return;
         }
         std::string token;
         try {
           token = sessionToken(response->_body);
         } catch (const std::exception& e) {
           // The answer carries the sharing token: its length only.
           const std::string size = std::to_string(response->_body.size()) + " bytes";
           KVR_LOG_WARNING("Failed to parse JSON data from url:`%s` data:`%s`, reason : %s", path.c_str(),
                           size.c_str(), e.what());
           return;
         }
         if (callback) callback(token, !token.empty());
       });
}

void __KVRNonVersionedRequests::stopLocationSharingSession(const std::string& token) {
  send(std::string(kTokensPath) + "/" + percentEncode(token), __KVRHttpMethod::Delete, "", __KVRHttpPriority::Normal,
       true, [](std::shared_ptr<__KVRApiResponse>) {});
}

void __KVRNonVersionedRequests::setLocationSharingExternalUserId(const std::string& externalUserId) {
  send("/devices?externalUserId=" + percentEncode(externalUserId), __KVRHttpMethod::Put, "", __KVRHttpPriority::High,
       true, [](std::shared_ptr<__KVRApiResponse> response) {
         if (!isSuccess(response)) KVR_LOG_WARNING("Failed to set externalUserId");
       });
}

namespace {

__KVRNetworkOnResponse onlineLocationsHandler(const __KVRNonVersionedRequests::OnlineLocationsCallback& callback) {
  return [callback](std::shared_ptr<__KVRApiResponse> response) {
    if (!isSuccess(response)) {
      KVR_LOG_INFO("Failed to get locations response: %s", details(response).c_str());
      return;
    }
    const auto locations = __KVRNonVersionedRequests::parseOnlineLocations(response->_body);
    if (callback) callback(locations);
  };
}

}  // namespace

void __KVRNonVersionedRequests::getLocationSharingLocations(__KVRLocationSharingPeerType peerType,
                                                            int64_t lastNSeconds,
                                                            const OnlineLocationsCallback& callback) {
  std::string path = "/location-sharing/positions?lastNSeconds=" + std::to_string(lastNSeconds);
  if (peerType == __KVRLocationSharingPeerType::Group || peerType == __KVRLocationSharingPeerType::Geofence ||
      peerType == __KVRLocationSharingPeerType::All) {
    path += std::string("&peerType=") + KVR::toString(peerType);
  }
  send(path, __KVRHttpMethod::Get, "", __KVRHttpPriority::Normal, true, onlineLocationsHandler(callback));
}

void __KVRNonVersionedRequests::getLocationSharingAssets(const IdentifierPairsCallback& callback, int64_t expiry) {
  send("/assets?expiry=" + std::to_string(expiry), __KVRHttpMethod::Get, "", __KVRHttpPriority::Normal, true,
       [callback](std::shared_ptr<__KVRApiResponse> response) {
         if (!isSuccess(response)) {
           KVR_LOG_INFO("Failed to get assets response: %s", details(response).c_str());
           return;
         }
         const auto assets = parseAssetsList(response->_body);
         if (callback) callback(assets);
       });
}

void __KVRNonVersionedRequests::getLocationSharingAssetLocations(const std::string& assetIdentifier,
                                                                 int64_t lastNSeconds,
                                                                 const OnlineLocationsCallback& callback) {
  std::string path = "/assets/positions?lastNSeconds=" + std::to_string(lastNSeconds);
  if (!assetIdentifier.empty()) path += "&assetIdentifier=" + percentEncode(assetIdentifier);
  send(path, __KVRHttpMethod::Get, "", __KVRHttpPriority::Normal, true, onlineLocationsHandler(callback));
}

void __KVRNonVersionedRequests::getLocationSharingSubscribers(const SubscribersCallback& callback) {
  send(std::string(kTokensPath) + "/all/subscribers", __KVRHttpMethod::Get, "", __KVRHttpPriority::Normal, true,
       [callback](std::shared_ptr<__KVRApiResponse> response) {
         if (!isSuccess(response)) {
           KVR_LOG_INFO("Failed to get subscribers response: %s", details(response).c_str());
           return;
         }
         const auto subscribers = parseSubscribers(response->_body);
         if (callback) callback(subscribers);
       });
}

void __KVRNonVersionedRequests::subscribeToLocationSharing(const std::string& token, const std::string& alias,
                                                           __KVRLocationSharingPeerType target) {
  std::string path = subscribersPath(token, target);
  if (!alias.empty()) path += "?alias=" + percentEncode(alias);
  send(path, __KVRHttpMethod::Post, "", __KVRHttpPriority::High, true, [](std::shared_ptr<__KVRApiResponse>) {});
}

void __KVRNonVersionedRequests::unsubscribeFromLocationSharing(const std::string& token,
                                                               __KVRLocationSharingPeerType target) {
  send(subscribersPath(token, target), __KVRHttpMethod::Delete, "", __KVRHttpPriority::High, true,
       [](std::shared_ptr<__KVRApiResponse>) {});
}
