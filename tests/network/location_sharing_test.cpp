// The location sharing calls: their requests, the parsers of the backend's answers, and what each
// response handler hands to its caller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "log_capture.h"
#include "network/non_versioned_requests.h"
#include "request_builder_harness.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::RequestBuilderHarness;
using KVR::test::ScriptedTransfer;
using Peer = __KVRLocationSharingPeerType;

constexpr double kSharingPi = 3.141592653589793;

struct RequestCase {
  const char* name;
  std::function<void(__KVRNonVersionedRequests&)> send;
  __KVRHttpMethod method;
  std::string path;
  std::string body;
  __KVRHttpPriority priority;
};

TEST(LocationSharingRequestsTest, RequestsGoOutInTheirWireFormat) {
  RequestBuilderHarness harness;
  const auto none = [](const auto&) {};
  const std::vector<RequestCase> cases = {
      {"positions, no filter", [&](auto& r) { r.getLocationSharingLocations(Peer::Unknown, 3600, none); },
       __KVRHttpMethod::Get, "/location-sharing/positions?lastNSeconds=3600", "", __KVRHttpPriority::Normal},
      {"positions of a group", [&](auto& r) { r.getLocationSharingLocations(Peer::Group, 60, none); },
       __KVRHttpMethod::Get, "/location-sharing/positions?lastNSeconds=60&peerType=Group", "",
       __KVRHttpPriority::Normal},
      {"positions of all", [&](auto& r) { r.getLocationSharingLocations(Peer::All, -5, none); },
       __KVRHttpMethod::Get, "/location-sharing/positions?lastNSeconds=-5&peerType=All", "",
       __KVRHttpPriority::Normal},
      {"positions, unnamed peer type", [&](auto& r) { r.getLocationSharingLocations(static_cast<Peer>(9), 1, none); },
       __KVRHttpMethod::Get, "/location-sharing/positions?lastNSeconds=1", "", __KVRHttpPriority::Normal},
      {"positions beyond 32 bits",
       [&](auto& r) { r.getLocationSharingLocations(Peer::Unknown, 4294967297, none); }, __KVRHttpMethod::Get,
       "/location-sharing/positions?lastNSeconds=4294967297", "", __KVRHttpPriority::Normal},
      {"asset positions", [&](auto& r) { r.getLocationSharingAssetLocations("", 60, none); }, __KVRHttpMethod::Get,
       "/assets/positions?lastNSeconds=60", "", __KVRHttpPriority::Normal},
      {"one asset's positions", [&](auto& r) { r.getLocationSharingAssetLocations("tag 1/\xC3\xA4~", 60, none); },
       __KVRHttpMethod::Get, "/assets/positions?lastNSeconds=60&assetIdentifier=tag%201%2F%C3%A4~", "",
       __KVRHttpPriority::Normal},
      {"assets", [&](auto& r) { r.getLocationSharingAssets(none, 86400); }, __KVRHttpMethod::Get,
       "/assets?expiry=86400", "", __KVRHttpPriority::Normal},
      {"subscribers", [&](auto& r) { r.getLocationSharingSubscribers(none); }, __KVRHttpMethod::Get,
       "/location-sharing/tokens/all/subscribers", "", __KVRHttpPriority::Normal},
      {"subscribe to all", [](auto& r) { r.subscribeToLocationSharing("ignored", "", Peer::All); },
       __KVRHttpMethod::Post, "/location-sharing/tokens/all/subscribers", "", __KVRHttpPriority::High},
      {"subscribe to a geofence", [](auto& r) { r.subscribeToLocationSharing("ignored", "me", Peer::Geofence); },
       __KVRHttpMethod::Post, "/location-sharing/tokens/geofence/subscribers?alias=me", "", __KVRHttpPriority::High},
      {"subscribe to a token", [](auto& r) { r.subscribeToLocationSharing("t/k", "my alias", Peer::Group); },
       __KVRHttpMethod::Post, "/location-sharing/tokens/t%2Fk/subscribers?alias=my%20alias", "",
       __KVRHttpPriority::High},
      {"unsubscribe", [](auto& r) { r.unsubscribeFromLocationSharing("tok", Peer::Unknown); },
       __KVRHttpMethod::Delete, "/location-sharing/tokens/tok/subscribers", "", __KVRHttpPriority::High},
      {"unsubscribe from all", [](auto& r) { r.unsubscribeFromLocationSharing("tok", Peer::All); },
       __KVRHttpMethod::Delete, "/location-sharing/tokens/all/subscribers", "", __KVRHttpPriority::High},
      {"stop a session", [](auto& r) { r.stopLocationSharingSession("a+b"); }, __KVRHttpMethod::Delete,
       "/location-sharing/tokens/a%2Bb", "", __KVRHttpPriority::Normal},
      {"external user identifier", [](auto& r) { r.setLocationSharingExternalUserId("user@example.test"); },
       __KVRHttpMethod::Put, "/devices?externalUserId=user%40example.test", "", __KVRHttpPriority::High},
      {"start a session",
       [](auto& r) {
         r.startLocationSharingSession("me", 600, nullptr, __KVRLocationSharingNotificationType::SMS,
                                       __KVRLocationSharingDirection::ShareReceive, {"b@example.test", "a"});
       },
       __KVRHttpMethod::Post, "/location-sharing/tokens",
       R"({"alias":"me","expiryTimestamp":1700000600,"notificationType":"SMS","recipients":["b@example.test","a"],)"
       R"("sharingDirection":"ShareReceive"})",
       __KVRHttpPriority::High},
      {"start a session without recipients",
       [](auto& r) {
         r.startLocationSharingSession("", 0, nullptr, __KVRLocationSharingNotificationType::Manual,
                                       __KVRLocationSharingDirection::Unknown, {});
       },
       __KVRHttpMethod::Post, "/location-sharing/tokens",
       R"({"alias":"","expiryTimestamp":1700000000,"notificationType":"Manual","recipients":[],)"
       R"("sharingDirection":"Unknown"})",
       __KVRHttpPriority::High},
  };
  for (const RequestCase& c : cases) {
    c.send(harness._requests);
    const ScriptedTransfer transfer = harness.nextTransfer();
    ASSERT_TRUE(transfer.package) << c.name;
    EXPECT_EQ(transfer.url, RequestBuilderHarness::url(c.path)) << c.name;
    EXPECT_EQ(transfer.package->_request->_method, c.method) << c.name;
    EXPECT_EQ(transfer.package->_request->_requestData, c.body) << c.name;
    EXPECT_EQ(transfer.package->_priority, c.priority) << c.name;
    EXPECT_FALSE(transfer.package->_isPersistent) << c.name;
    EXPECT_TRUE(transfer.package->_requiresAuthentication) << c.name;
    EXPECT_EQ(transfer.package->_retriesLeft, KVR::defaultRetries(c.priority)) << c.name;
  }
}

TEST(LocationSharingRequestsTest, UnnamedNotificationTypeOrDirectionSendsNothing) {
  RequestBuilderHarness harness;
  LogCapture log;
  harness._requests.startLocationSharingSession("me", 1, nullptr, static_cast<__KVRLocationSharingNotificationType>(4),
                                                __KVRLocationSharingDirection::Share, {});
  harness._requests.startLocationSharingSession("me", 1, nullptr, __KVRLocationSharingNotificationType::Push,
                                                static_cast<__KVRLocationSharingDirection>(-1), {});
  EXPECT_EQ(harness.settle(), 0u);
  EXPECT_EQ(log.count(LogLevel::Warning, "Invalid location sharing notification type"), 2u);
}

struct TokenCase {
  const char* name;
  int code;
  std::string body;
  bool called;
  std::string token;
  bool success;
};

TEST(LocationSharingRequestsTest, SessionStartReportsItsToken) {
  RequestBuilderHarness harness;
  LogCapture log;
  const std::vector<TokenCase> cases = {
      {"token", 201, R"({"body":{"token":"sharing-token-1"}})", true, "sharing-token-1", true},
      {"empty token", 200, R"({"body":{"token":""}})", true, "", false},
      {"token of another type", 200, R"({"body":{"token":5}})", false, "", false},
      {"no body", 200, R"({"token":"sharing-token-2"})", false, "", false},
      {"not json", 200, "sharing-token-3", false, "", false},
      {"refused", 400, "{}", true, "", false},
  };
  for (const TokenCase& c : cases) {
    harness._coordinator->setDefaultAnswer(c.code, c.body);
    int calls = 0;
    std::string token = "unset";
    bool success = true;
    harness._requests.startLocationSharingSession(
        "me", 60,
        [&](const std::string& t, bool s) {
          ++calls;
          token = t;
          success = s;
        },
        __KVRLocationSharingNotificationType::Push, __KVRLocationSharingDirection::Share, {});
    harness.nextTransfer();
    harness.settle();
    EXPECT_EQ(calls, c.called ? 1 : 0) << c.name;
    if (c.called) {
      EXPECT_EQ(token, c.token) << c.name;
      EXPECT_EQ(success, c.success) << c.name;
    }
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "Failed to parse JSON data from url:`/location-sharing/tokens`"), 3u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("sharing-token"), std::string::npos) << line.text;
  }
}

TEST(LocationSharingRequestsTest, ListHandlersCallBackOnlyOnSuccess) {
  RequestBuilderHarness harness;
  LogCapture log;
  const std::string positions = R"({"body":[{"deviceIdentifier":"d","lat":1,"lon":2}]})";
  const std::string pairs = R"({"body":[{"deviceIdentifier":"d","userName":"u"}]})";
  const std::string subscribers = R"({"body":[{"token":"x","subscribers":[{"deviceIdentifier":"a"}]}]})";
  std::vector<size_t> sizes;
  const auto onLocations = [&](const std::vector<__KVROnlineLocation>& list) { sizes.push_back(list.size()); };
  const auto onPairs = [&](const std::vector<__KVRIdentifierPair>& list) { sizes.push_back(list.size()); };
  const auto onSubscribers = [&](const std::vector<__KVRLocationSharingSubscriberData>& list) {
    sizes.push_back(list.size());
  };
  harness._coordinator->queueAnswer(200, positions);
  harness._requests.getLocationSharingLocations(Peer::Unknown, 60, onLocations);
  harness.nextTransfer();
  harness._coordinator->queueAnswer(200, positions);
  harness._requests.getLocationSharingAssetLocations("", 60, onLocations);
  harness.nextTransfer();
  harness._coordinator->queueAnswer(200, pairs);
  harness._requests.getLocationSharingAssets(onPairs, 1);
  harness.nextTransfer();
  harness._coordinator->queueAnswer(200, subscribers);
  harness._requests.getLocationSharingSubscribers(onSubscribers);
  harness.nextTransfer();
  harness._coordinator->queueAnswer(200, R"({"other":1})");
  harness._requests.getLocationSharingAssets(onPairs, 1);
  harness.nextTransfer();
  harness.settle();
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 1, 1, 0}));

  // Not found is final at once: no retries, no callback, the details logged at info.
  harness._coordinator->setDefaultAnswer(404, "missing");
  harness._requests.getLocationSharingLocations(Peer::Unknown, 60, onLocations);
  harness._requests.getLocationSharingAssets(onPairs, 1);
  harness._requests.getLocationSharingSubscribers(onSubscribers);
  harness._requests.setLocationSharingExternalUserId("me");
  harness.settle();
  EXPECT_EQ(sizes.size(), 5u);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Failed to get locations response: missing"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Failed to get assets response: missing"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Failed to get subscribers response: missing"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to set externalUserId"));
}

TEST(LocationSharingRequestsTest, LogLinesShowSharingTokensByTheirLengthOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/location-sharing/tokens/abc", "/location-sharing/tokens/<3 chars>"},
      {"https://b.test/api/v8/location-sharing/tokens/t%2Fk/subscribers?alias=me",
       "https://b.test/api/v8/location-sharing/tokens/<5 chars>/subscribers?alias=me"},
      {"/location-sharing/tokens/all/subscribers", "/location-sharing/tokens/all/subscribers"},
      {"/location-sharing/tokens/geofence/subscribers", "/location-sharing/tokens/geofence/subscribers"},
      {"/location-sharing/tokens", "/location-sharing/tokens"},
      {"/location-sharing/positions?lastNSeconds=5", "/location-sharing/positions?lastNSeconds=5"},
  };
  for (const auto& [url, logged] : cases) EXPECT_EQ(KVR::urlForLog(url), logged) << url;
}

TEST(LocationSharingParsersTest, OnlineLocationReadsEveryMember) {
  const auto locations = __KVRNonVersionedRequests::parseOnlineLocations(
      R"({"body":[{"deviceIdentifier":"d","externalUserId":"e","lat":47.5,"lon":8.5,"rotation":90,"level":2,)"
      R"("siteInternalIdentifier":5,"buildingInternalIdentifier":7.9,"timestamp":9,"userName":"u"}]})");
  ASSERT_EQ(locations.size(), 1u);
  const __KVROnlineLocation& location = locations[0];
  EXPECT_EQ(location._deviceIdentifier, "d");
  EXPECT_EQ(location._externalUserId, "e");
  EXPECT_EQ(location._name, "u");
  EXPECT_DOUBLE_EQ(location._location.getGeoPoint().getLat(), 47.5);
  EXPECT_DOUBLE_EQ(location._location.getGeoPoint().getLon(), 8.5);
  EXPECT_DOUBLE_EQ(location._rotation, kSharingPi / 2);
  EXPECT_EQ(location._location.getLevelIndex(), 2);
  EXPECT_EQ(location._location.getSiteId(), 5);
  EXPECT_EQ(location._location.getBuildingId(), 7);
  EXPECT_EQ(location._timestamp, 9);
  EXPECT_FALSE(location._location.getSite());
}

TEST(LocationSharingParsersTest, OnlineLocationDefaultsAndLargeTimes) {
  const auto locations = __KVRNonVersionedRequests::parseOnlineLocations(
      R"({"body":{"b":{"deviceIdentifier":"second","timestamp":1700000000123,"userName":null,"assetIdentifier":"tag",)"
      R"("rotation":"east","siteInternalIdentifier":"5"},"a":{"deviceIdentifier":"first","timestamp":12.9}}})");
  ASSERT_EQ(locations.size(), 2u);
  EXPECT_EQ(locations[0]._deviceIdentifier, "first");
  EXPECT_EQ(locations[0]._timestamp, 12);
  EXPECT_EQ(locations[0]._name, "");
  EXPECT_EQ(locations[0]._location.getGeoPoint().getLat(), KVR::kUnsetCoordinate);
  EXPECT_EQ(locations[0]._location.getLevelIndex(), KVR::kUnsetInteger);
  EXPECT_EQ(locations[1]._timestamp, 1700000000123);
  EXPECT_EQ(locations[1]._name, "tag");
  EXPECT_EQ(locations[1]._rotation, KVR::kUnsetCoordinate);
  EXPECT_EQ(locations[1]._location.getSiteId(), KVR::kUnsetInteger);
}

struct ListCase {
  const char* name;
  std::string text;
  size_t records;
  bool warns;
};

TEST(LocationSharingParsersTest, ListsStopAtTheFirstBadElementAndKeepWhatCameBefore) {
  const std::vector<ListCase> cases = {
      {"no body", R"({"other":[]})", 0, false},
      {"null document", "null", 0, false},
      {"null body", R"({"body":null})", 0, false},
      {"skipped element", R"({"body":[{"lat":1},{"deviceIdentifier":"d"}]})", 1, true},
      {"lat of text", R"({"body":[{"deviceIdentifier":"a"},{"deviceIdentifier":"b","lat":"1"},{"deviceIdentifier":"c"}]})",
       1, true},
      {"element not an object", R"({"body":[{"deviceIdentifier":"a"},7]})", 1, true},
      {"single element", R"({"body":{"deviceIdentifier":"a"}})", 0, true},
      {"device identifier of a number", R"({"body":[{"deviceIdentifier":1}]})", 0, true},
      {"level of text", R"({"body":[{"deviceIdentifier":"a","level":"2"}]})", 0, true},
      {"boolean time", R"({"body":[{"deviceIdentifier":"a","timestamp":true}]})", 1, false},
      {"not json", "]", 0, true},
      {"document an array", "[]", 0, true},
  };
  for (const ListCase& c : cases) {
    LogCapture log;
    EXPECT_EQ(__KVRNonVersionedRequests::parseOnlineLocations(c.text).size(), c.records) << c.name;
    EXPECT_EQ(log.contains(LogLevel::Warning, "Failed to parse JSON data from data:") ||
                  log.contains(LogLevel::Warning, "device Identifier is empty, skipping"),
              c.warns)
        << c.name;
    if (c.text.size() < 16) continue;
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(c.text), std::string::npos) << c.name;
  }
}

TEST(LocationSharingParsersTest, SingleElementThatIsNotAnObjectEndsTheList) {
  LogCapture log;
  EXPECT_TRUE(__KVRNonVersionedRequests::parseAssetsList(R"({"body":"d"})").empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse JSON data from data:`12 bytes`: "));
}

TEST(LocationSharingParsersTest, AssetsAreIdentifierPairs) {
  LogCapture log;
  const auto assets = __KVRNonVersionedRequests::parseAssetsList(
      R"({"body":[{"deviceIdentifier":"a","userName":"u","assetIdentifier":"x"},{"deviceIdentifier":""},)"
      R"({"deviceIdentifier":"b","userName":3,"assetIdentifier":"tag"},{"deviceIdentifier":"c"}]})");
  ASSERT_EQ(assets.size(), 3u);
  EXPECT_EQ(assets[0]._deviceIdentifier, "a");
  EXPECT_EQ(assets[0]._identifier, "u");
  EXPECT_EQ(assets[1]._identifier, "tag");
  EXPECT_EQ(assets[2]._identifier, "");
  EXPECT_EQ(log.count(LogLevel::Warning, "device Identifier is empty, skipping"), 1u);
}

TEST(LocationSharingParsersTest, SubscribersWithTheirTokensAndPeers) {
  LogCapture log;
  const auto subscribers = __KVRNonVersionedRequests::parseSubscribers(
      R"({"body":[{"token":"x","expiryDate":12.9,"subscribers":[{"deviceIdentifier":"a"},{"deviceIdentifier":""}]},)"
      R"(null,{"token":7,"expiryDate":4102444800000,"subscribers":{"s":{"deviceIdentifier":"b","userName":"u"}}}]})");
  ASSERT_EQ(subscribers.size(), 3u);
  EXPECT_EQ(subscribers[0]._token, "x");
  EXPECT_EQ(subscribers[0]._expiryDate, 12);
  ASSERT_EQ(subscribers[0]._subscribers.size(), 1u);
  EXPECT_EQ(subscribers[0]._subscribers[0]._deviceIdentifier, "a");
  EXPECT_EQ(subscribers[0]._subscribers[0]._identifier, "");
  EXPECT_EQ(subscribers[1]._token, "");
  EXPECT_EQ(subscribers[1]._expiryDate, 0);
  EXPECT_TRUE(subscribers[1]._subscribers.empty());
  EXPECT_EQ(subscribers[2]._token, "");
  EXPECT_EQ(subscribers[2]._expiryDate, 4102444800000);
  ASSERT_EQ(subscribers[2]._subscribers.size(), 1u);
  EXPECT_EQ(subscribers[2]._subscribers[0]._identifier, "u");
  EXPECT_EQ(log.count(LogLevel::Warning, "device Identifier is empty, skipping"), 1u);
  EXPECT_EQ(log.count(LogLevel::Warning, "Failed to parse JSON data from data:"), 0u);
}

TEST(LocationSharingParsersTest, ABadSubscriberEndsTheListBeforeItsRecord) {
  LogCapture log;
  const auto subscribers = __KVRNonVersionedRequests::parseSubscribers(
      R"({"body":[{"token":"x"},{"token":"y","subscribers":[{"deviceIdentifier":"a"},5]},{"token":"z"}]})");
  ASSERT_EQ(subscribers.size(), 1u);
  EXPECT_EQ(subscribers[0]._token, "x");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse JSON data from data:"));
  EXPECT_TRUE(__KVRNonVersionedRequests::parseSubscribers(R"({"body":[1]})").empty());
}

}  // namespace
