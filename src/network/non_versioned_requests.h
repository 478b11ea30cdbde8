// __KVRNonVersionedRequests: the builders of every backend request outside the versioned content:
// usage analytics, saved positions, geofence state changes, device feature states, beacon statuses,
// the device registration and the location sharing calls. Each operation turns its arguments into one
// request (relative path, JSON body of compact text with members in name order, so equal content gives
// equal text and the package queue can drop duplicates) and hands it to the network coordinator; none
// sends anything on the caller's thread. Response handlers run later on "NetworkCoordinatorQueue".
//
// One instance per core object, a member of the data manager, over the data manager's coordinator
// (which may be missing: then nothing is sent and handlers see a rejection at once). It holds nothing
// else, so any thread may call it. Persistent uploads wait until the coordinator has taken the package
// and report whether it was written to the package table: only then may the caller delete the records
// it uploaded, since a package held only in memory is lost with the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "geometry/calculated_location.h"
#include "network/analytics_data.h"
#include "network/api_request.h"
#include "network/api_response.h"
#include "network/geofence_event_type.h"
#include "network/identifier_pair.h"
#include "network/location_sharing_subscriber_data.h"
#include "network/location_sharing_types.h"
#include "network/maintenance_beacon_data.h"
#include "network/native_feature.h"
#include "network/network_package.h"
#include "network/online_location.h"
#include "network/result.h"

class __KVRNetworkCoordinator;
class __KVRUserSession;

// The outcome of a device registration, and the response code it ended with (the HTTP status, or -1 /
// 0 when no answer came from the backend), so that the user manager can tell an unreachable backend
// from a refusal. Called once, on "NetworkCoordinatorQueue" (at once on the caller's thread when there
// is no coordinator).
using __KVRDeviceRegistrationCallback =
    std::function<void(const __KVRResult<std::shared_ptr<__KVRUserSession>>& result, __KVRHttpResponseCode code)>;

class __KVRNonVersionedRequests {
 public:
  using TokenCallback = std::function<void(const std::string& token, bool success)>;
  using OnlineLocationsCallback = std::function<void(const std::vector<__KVROnlineLocation>&)>;
  using IdentifierPairsCallback = std::function<void(const std::vector<__KVRIdentifierPair>&)>;
  using SubscribersCallback = std::function<void(const std::vector<__KVRLocationSharingSubscriberData>&)>;

  explicit __KVRNonVersionedRequests(std::shared_ptr<__KVRNetworkCoordinator> networkCoordinator);

  // Null when the data manager has none.
  const std::shared_ptr<__KVRNetworkCoordinator>& getNetworkCoordinator() const { return _networkCoordinator; }

  // One persistent upload per search, then one per navigation of the record, each to
  // "/mobile-sdk-analytics". True when every upload was written to the package table (also when there
  // is none), so the stored record may be deleted.
  bool postAnalytics(const __KVRAnalyticsData& data);
  // All positions in one persistent upload to "/positions", with the coordinator's device identifier.
  // The number of positions when the upload was written to the package table; 0 otherwise (nothing to
  // send, no device identifier yet, a JSON failure, a rejection, or a package held only in memory), and
  // then the positions stay stored for the next attempt.
  size_t postSavedLocations(const std::vector<__KVRCalculatedLocation>& locations);
  // "/geofences/<identifier>/events/enter" (Enter) or ".../exit" (any other value), with the time in
  // whole seconds. The identifier is the geofence's identifier text.
  void postGeofenceUpdate(const std::string& geofenceIdentifier, __KVRGeofenceEventType type);
  // The full map of known states with the time in whole seconds, to "/device-permissions/"; entries
  // whose feature or state is 0 are left out, and nothing is sent when none is left. Not persistent.
  void postNativeFeaturesState(const std::map<__KVRNativeFeature, __KVRNativeFeatureState>& states);
  // The maintenance cache in its key order, as one persistent upload to "/beacons/all/statuses".
  void postBeaconStatuses(const std::map<std::string, __KVRMaintenanceBeaconData>& statuses);
  // The client-credentials request "/auth/token" (Highest, no token needed, 3 retries); the answer
  // becomes a session for deviceIdentifier. The callback runs exactly once, whatever happens.
  void authenticateDevice(const std::string& deviceIdentifier, const std::string& clientIdentifier,
                          const std::string& clientCredential, const __KVRDeviceRegistrationCallback& callback);

  // Location sharing. Texts from the caller are percent-encoded where they enter a path or a query.
  // The list callbacks are called only for a successful answer (with what could be read of it).
  void startLocationSharingSession(const std::string& alias, int64_t durationSeconds, const TokenCallback& callback,
                                   __KVRLocationSharingNotificationType notificationType,
                                   __KVRLocationSharingDirection direction, const std::vector<std::string>& recipients);
  void stopLocationSharingSession(const std::string& token);
  void setLocationSharingExternalUserId(const std::string& externalUserId);
  void getLocationSharingLocations(__KVRLocationSharingPeerType peerType, int64_t lastNSeconds,
                                   const OnlineLocationsCallback& callback);
  void getLocationSharingAssets(const IdentifierPairsCallback& callback, int64_t expiry);
  void getLocationSharingAssetLocations(const std::string& assetIdentifier, int64_t lastNSeconds,
                                        const OnlineLocationsCallback& callback);
  void getLocationSharingSubscribers(const SubscribersCallback& callback);
  void subscribeToLocationSharing(const std::string& token, const std::string& alias,
                                  __KVRLocationSharingPeerType target);
  void unsubscribeFromLocationSharing(const std::string& token, __KVRLocationSharingPeerType target);

  // Parsers of the location sharing answers: the records of the envelope's "body" (an array, or the
  // values of an object); reading stops at the first element that does not read, keeping the records
  // before it (logged with the answer's length, never its text).
  static std::vector<__KVROnlineLocation> parseOnlineLocations(const std::string& text);
  // Null when the element has no device identifier; throws when it is not an object or a member has
  // the wrong type.
  static std::shared_ptr<__KVROnlineLocation> parseOnlineLocation(nlohmann::json element);
  static std::vector<__KVRIdentifierPair> parseAssetsList(const std::string& text);
  static std::shared_ptr<__KVRIdentifierPair> parseIdentifierPair(nlohmann::json element);
  static std::vector<__KVRLocationSharingSubscriberData> parseSubscribers(const std::string& text);

 private:
  // Queues a request that is not persistent; without a coordinator the callback gets a rejection.
  void send(const std::string& path, __KVRHttpMethod method, const std::string& body, __KVRHttpPriority priority,
            bool requiresAuthentication, const __KVRNetworkOnResponse& callback, int retries = -1);
  // Queues a persistent upload and waits until the coordinator has taken it; true when it was written
  // to the package table.
  bool sendPersistent(const std::string& path, const std::string& body, const __KVRNetworkOnResponse& callback);

  std::shared_ptr<__KVRNetworkCoordinator> _networkCoordinator;
};
