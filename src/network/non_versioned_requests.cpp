// The uploads and the device registration of the request builders; the location sharing calls are in
// location_sharing_requests.cpp and their answer parsers in location_sharing_parsers.cpp.
#include "network/non_versioned_requests.h"

#include <exception>
#include <utility>

#include "foundation/angle.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"
#include "network/json_to_user_session_converter.h"
#include "network/network_coordinator.h"
#include "network/user_session.h"

namespace {

using KVR::kPi;
constexpr int kRegistrationRetries = 3;
// The beacon status time goes out as the maintenance manager records it, in milliseconds; the field's
// name says seconds, and a divisor of 1000 here is all it takes once the backend asks for them.
constexpr int64_t kBeaconStatusTimeDivisor = 1;

int64_t nowWholeSeconds() { return __KVRTime::microseconds(__KVRTime::now()) / 1000000; }

// Compact text, members in name order. Throws nlohmann's type error on a text that is not UTF-8:
// such a body is not sent at all rather than sent altered.
std::string compactText(const nlohmann::json& json) { return json.dump(); }

double timestampSeconds(const __KVRCalculatedLocation& location) {
  return __KVRTime::seconds(location._timestamp);
}

nlohmann::json locationMembers(const __KVRLocation& location) {
  nlohmann::json members = nlohmann::json::object();
  to_json(members, location);
  return members;
}

nlohmann::json savedPosition(const __KVRCalculatedLocation& location, const std::string& deviceIdentifier) {
  nlohmann::json position = locationMembers(location);
  position["deviceIdentifier"] = deviceIdentifier;
  position["timestampUtcEpochSeconds"] = timestampSeconds(location);
  position["rotationDegrees"] =
      location._heading == KVR::kUnsetCoordinate ? KVR::kUnsetCoordinate : location._heading / kPi * 180.0;
  return position;
}

// A successful search names the picked point; a successful one without results names none.
nlohmann::json searchEvent(const __KVRAnalyticsSearchData& search) {
  nlohmann::json event = locationMembers(search._location);
  event["action"] = search._isSuccessfulSearch ? "Browse" : "Search";
  event["actionTimestampSeconds"] = timestampSeconds(search._location);
  event["keyword"] = search._input;
  if (search._isSuccessfulSearch) {
    if (!search._results.empty()) event["poiIdentifier"] = search._results.front().toString();
  } else {
    nlohmann::json results = nlohmann::json::array();
    for (const __KVRUuid& result : search._results) results.push_back(result.toString());
    event["results"] = std::move(results);
  }
  return event;
}

nlohmann::json navigationEvent(const __KVRAnalyticsPathFindingData& navigation) {
  nlohmann::json event = locationMembers(navigation._location);
  event["action"] = navigation._isComplete ? "NavigationComplete" : "NavigationIncomplete";
  event["actionDurationSeconds"] = navigation._durationSeconds;
  event["actionTimestampSeconds"] = timestampSeconds(navigation._location);
  event["poiIdentifier"] = navigation._poiIdentifier.toString();
  event["keyword"] = navigation._searchInput;
  return event;
}

nlohmann::json beaconStatus(const __KVRMaintenanceBeaconData& data) {
  nlohmann::json status = locationMembers(data._location);
  status["beaconIdentifier"] = __KVRStringHelper::stringToHex(data._uniqueName, " ");
  status["minor"] = data._minor;
  status["major"] = data._major;
  status["timestampUtcEpochSeconds"] = data._timestamp / kBeaconStatusTimeDivisor;
  status["advertisementInterval"] = data._advertisementInterval;
  status["batteryLevel"] = data._batteryLevel;
  status["firmware"] = __KVRStringHelper::stringToHex(data._firmware, " ");
  status["txPowerLevel"] = __KVRStringHelper::stringToHex(data._txPowerLevel, "");
  status["detectedFrom"] = data._detectedFrom.isGeoValid() ? locationMembers(data._detectedFrom) : nullptr;
  return status;
}

// A handler that logs the response's error message after the prefix; a success has none.
__KVRNetworkOnResponse errorMessageLogger(const char* prefix) {
  return [prefix](std::shared_ptr<__KVRApiResponse> response) {
    if (response && !response->_message.empty()) KVR_LOG_WARNING("%s%s", prefix, response->_message.c_str());
  };
}

// The outcome of a registration response, as the user manager receives it.
__KVRResult<std::shared_ptr<__KVRUserSession>> registrationResult(const __KVRApiResponse& response,
                                                                  const std::string& deviceIdentifier) {
  using Result = __KVRResult<std::shared_ptr<__KVRUserSession>>;
  if (!response.isSuccess()) {
    KVR_LOG_WARNING("Device registration request failed: %s", response._message.c_str());
    return Result::failed(response._message);
  }
  // The body holds the token: only its size is ever logged.
  KVR_LOG_VERBOSE("Device registration response received (%zu bytes)", response._body.size());
  __KVRJsonToUserSessionConverter converter(deviceIdentifier);
  if (!converter.convertJson(response._body, KVR::kUnsetInteger)) {
    KVR_LOG_WARNING("Failed to parse device registration response (%zu bytes)", response._body.size());
    return Result::failed("Failed to parse device registration response");
  }
  const __KVRUserSession session = converter._userSession;
  if (!session.isValid()) {
    KVR_LOG_WARNING("Session is not valid");
    return Result::failed("Session is not valid");
  }
  return Result::succeeded(std::make_shared<__KVRUserSession>(session));
}

}  // namespace

__KVRNonVersionedRequests::__KVRNonVersionedRequests(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator)
    : _networkCoordinator(std::move(networkCoordinator)) {}

void __KVRNonVersionedRequests::send(const std::string& path, __KVRHttpMethod method, const std::string& body,
                                     __KVRHttpPriority priority, bool requiresAuthentication,
                                     const __KVRNetworkOnResponse& callback, int retries) {
  auto request = std::make_shared<__KVRApiRequest>(path, method, body, __KVRApiTaskType::Data);
  if (!_networkCoordinator) {
    KVR_LOG_WARNING("No network coordinator, rejecting request to %s", KVR::urlForLog(path).c_str());
    if (callback) {
      callback(std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Rejecting request",
                                                  "No network coordinator"));
    }
    return;
  }
  _networkCoordinator->sendApiRequest(std::move(request), priority, false, requiresAuthentication, callback,
                                      retries);
}

bool __KVRNonVersionedRequests::sendPersistent(const std::string& path, const std::string& body,
                                               const __KVRNetworkOnResponse& callback) {
  if (!_networkCoordinator) {
    KVR_LOG_WARNING("No network coordinator, rejecting request to %s", path.c_str());
    return false;
  }
  auto request = std::make_shared<__KVRApiRequest>(path, __KVRHttpMethod::Post, body, __KVRApiTaskType::Data);
  return _networkCoordinator->sendPersistentApiRequest(std::move(request), __KVRHttpPriority::Normal, true,
                                                       callback, -1);
}

bool __KVRNonVersionedRequests::postAnalytics(const __KVRAnalyticsData& data) {
  bool allStored = true;
  const auto post = [&](const nlohmann::json& event, const char* errorPrefix) {
    std::string text;
    try {
      text = compactText(event);
    } catch (const nlohmann::json::exception& e) {
      // Never sendable as it stands, so it does not hold back the records that are.
      KVR_LOG_WARNING("Failed generate JSON data: `%s`", e.what());
      return;
    }
    if (!sendPersistent("/mobile-sdk-analytics", text, errorMessageLogger(errorPrefix))) allStored = false;
  };
  for (const __KVRAnalyticsSearchData& search : data._searchData) {
    post(searchEvent(search), "Post search analytics error: ");
  }
  for (const __KVRAnalyticsPathFindingData& navigation : data._pathFindingData) {
    post(navigationEvent(navigation), "Post pathfinding analytics error: ");
  }
  return allStored;
}

size_t __KVRNonVersionedRequests::postSavedLocations(const std::vector<__KVRCalculatedLocation>& locations) {
  if (locations.empty()) return 0;
  const std::string deviceIdentifier = _networkCoordinator ? _networkCoordinator->getDeviceIdentifier() : "";
  if (deviceIdentifier.empty()) {
    KVR_LOG_VERBOSE("Device identifier is not available, cannot upload positions for now");
    return 0;
  }
  std::string text;
  try {
    nlohmann::json positions = nlohmann::json::array();
    for (const __KVRCalculatedLocation& location : locations) positions.push_back(savedPosition(location, deviceIdentifier));
    text = compactText(positions);
  } catch (const std::exception& e) {
    KVR_LOG_WARNING("Failed generate JSON data: `%s`", e.what());
    return 0;
  }
  if (text.empty() || text == "[]") return 0;
  if (!sendPersistent("/positions", text, [](std::shared_ptr<__KVRApiResponse>) {})) {
    KVR_LOG_INFO("Saved positions were not written to the package table, keeping them stored");
    return 0;
  }
  return locations.size();
}

void __KVRNonVersionedRequests::postGeofenceUpdate(const std::string& geofenceIdentifier,
                                                   __KVRGeofenceEventType type) {
  const std::string path = "/geofences/" + geofenceIdentifier + "/events/" +
                           (type == __KVRGeofenceEventType::Enter ? "enter" : "exit");
  std::string text;
  try {
    text = compactText(nlohmann::json{{"timestampEpochSeconds", nowWholeSeconds()}});
  } catch (const nlohmann::json::type_error& e) {
    KVR_LOG_WARNING("Cannot use dump on array. Error: %s", e.what());
    return;
  }
  sendPersistent(path, text, errorMessageLogger("Post geofence update error: "));
}

void __KVRNonVersionedRequests::postNativeFeaturesState(
    const std::map<__KVRNativeFeature, __KVRNativeFeatureState>& states) {
  nlohmann::json body{{"timestampEpochSeconds", nowWholeSeconds()}};
  bool anyState = false;
  for (const auto& [feature, state] : states) {
    if (feature == __KVRNativeFeature::Undefined || state == __KVRNativeFeatureState::Undefined) continue;
    body[KVR::toString(feature)] = KVR::toString(state);
    anyState = true;
  }
  if (!anyState) return;
  std::string text;
  try {
    text = compactText(body);
  } catch (const nlohmann::json::type_error& e) {
    KVR_LOG_WARNING("Cannot use dump on array. Error: %s", e.what());
    return;
  }
  send("/device-permissions/", __KVRHttpMethod::Post, text, __KVRHttpPriority::Normal, true,
       errorMessageLogger("Post native feature states error: "));
}

void __KVRNonVersionedRequests::postBeaconStatuses(const std::map<std::string, __KVRMaintenanceBeaconData>& statuses) {
  std::string text;
  try {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& entry : statuses) array.push_back(beaconStatus(entry.second));
    text = compactText(array);
  } catch (const nlohmann::json::type_error& e) {
    KVR_LOG_WARNING("Cannot use dump on array. Error: %s", e.what());
    return;
  }
  sendPersistent("/beacons/all/statuses", text, [](std::shared_ptr<__KVRApiResponse>) {});
}

void __KVRNonVersionedRequests::authenticateDevice(const std::string& deviceIdentifier,
                                                   const std::string& clientIdentifier,
                                                   const std::string& clientCredential,
                                                   const __KVRDeviceRegistrationCallback& callback) {
  std::string body;
  try {
    body = compactText({{"client_id", clientIdentifier},
                        {"client_secret", clientCredential},
                        {"grant_type", "client_credentials"}});
  } catch (const nlohmann::json::exception& e) {
    // The library's text names the offending byte, which may be one of the credential's.
    KVR_LOG_WARNING("Failed generate JSON data: `registration body, JSON error %d`", e.id);
    // Nothing reached the backend, so the session stays as it is.
    using Result = __KVRResult<std::shared_ptr<__KVRUserSession>>;
    if (callback) callback(Result::failed("Failed generate JSON data"), __KVRHttpResponseCode::Retryable);
    return;
  }
  __KVRNetworkOnResponse handler = [deviceIdentifier, callback](std::shared_ptr<__KVRApiResponse> response) {
    if (!response) {
      response = std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Request Error", "No response");
    }
    const auto result = registrationResult(*response, deviceIdentifier);
    // An HTML page (a captive portal) means the backend was not reached.
    const __KVRHttpResponseCode code =
        response->isUnexpectedHtml() ? __KVRHttpResponseCode::Retryable : response->_code;
    if (callback) callback(result, code);
  };
  send("/auth/token", __KVRHttpMethod::Post, body, __KVRHttpPriority::Highest, false, handler, kRegistrationRetries);
}
