// The uploads and the device registration: their wire formats, when an upload counts as safe for the
// caller to delete what it uploaded, and the outcomes of a registration.
#include "network/non_versioned_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "log_capture.h"
#include "network/network_coordinator.h"
#include "network/user_session.h"
#include "request_builder_harness.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::RequestBuilderHarness;
using KVR::test::ScriptedTransfer;

constexpr double kPi = 3.141592653589793;
const std::string kGeofence = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Every position shares level 2, site 5 and building 7, which the expected bodies show as lvl, sid
// and bid. The heading is in radians and the time in microseconds.
__KVRCalculatedLocation position(double lat, double lon, double heading, int64_t microseconds) {
  __KVRCalculatedLocation location(__KVRLocation(__KVRGeoPoint(lat, lon), 2, 5, 7), __KVRLocationType::Indoor,
                                   __KVRLocationState::Active, 1.0, heading, 0.1, __KVRHeadingAccuracyClass::High);
  location._timestamp = __KVRTime::fromMicroseconds(microseconds);
  return location;
}

// GoogleTest builds a new fixture for each test, so a stopped coordinator, a closed store or a
// changed default answer does not carry over to the next one.
class RequestBuildersTest : public ::testing::Test {
 protected:
  __KVRNonVersionedRequests& requests() { return _harness._requests; }

  RequestBuilderHarness _harness;
};

// One upload and what its package must look like when it reaches the transfer. The send function
// calls the builder under test; the other fields are compared one by one with the package, and the
// name marks the failing case in the output.
struct WireCase {
  const char* name;
  std::function<void(__KVRNonVersionedRequests&)> send;
  __KVRHttpMethod method;
  std::string path;
  std::string body;
  __KVRHttpPriority priority;
  bool persistent;
  bool authenticated;
  int retries;
};

TEST_F(RequestBuildersTest, UploadsGoOutInTheirWireFormat) {
  // The byte strings get an explicit length because they may contain a zero byte, which would
  // otherwise end the text early. The same three bytes are used for the name and the power level
  // to show their two hex forms: "0a ff 00" with spaces and "0aff00" without.
  __KVRMaintenanceBeaconData beacon;
  beacon._major = 1;
  beacon._minor = 65535;
  beacon._uniqueName = std::string("\x0a\xff\x00", 3);
  beacon._firmware = std::string("\x01\x02", 2);
  beacon._txPowerLevel = std::string("\x0a\xff\x00", 3);
  beacon._batteryLevel = -3;
  beacon._timestamp = 1700000000123;
  beacon._advertisementInterval = 1000;
  beacon._location = __KVRLocation(__KVRGeoPoint(47.5, 8.5), 2, 5, 7);
  // A default location has no coordinates, so this beacon's body must lack both geometry and
  // properties, while detectedFrom is still written as null.
  __KVRMaintenanceBeaconData unplaced = beacon;
  unplaced._location = __KVRLocation();

  // Bodies are compared as text, so key order and number format matter as well as content: keys
  // stand in alphabetical order, and 90.0 is not the same as 90. The geofence case with the value
  // 7 shows that whatever is not Enter is sent as an exit.
  const std::vector<WireCase> cases = {
      {"geofence enter", [](auto& r) { r.postGeofenceUpdate(kGeofence, __KVRGeofenceEventType::Enter); },
       __KVRHttpMethod::Post, "/geofences/" + kGeofence + "/events/enter", R"({"timestampEpochSeconds":1700000000})",
       __KVRHttpPriority::Normal, true, true, -1},
      {"geofence exit", [](auto& r) { r.postGeofenceUpdate(kGeofence, __KVRGeofenceEventType::Exit); },
       __KVRHttpMethod::Post, "/geofences/" + kGeofence + "/events/exit", R"({"timestampEpochSeconds":1700000000})",
       __KVRHttpPriority::Normal, true, true, -1},
      {"geofence event of another value",
       [](auto& r) { r.postGeofenceUpdate(kGeofence, static_cast<__KVRGeofenceEventType>(7)); },
       __KVRHttpMethod::Post, "/geofences/" + kGeofence + "/events/exit", R"({"timestampEpochSeconds":1700000000})",
       __KVRHttpPriority::Normal, true, true, -1},
      {"feature states",
       [](auto& r) {
         // Five entries leave three keys in the body. The permission with an undefined state is
         // left out, and the out-of-range pair 9 and 17 becomes "unknown":"unknown" instead of
         // being dropped.
         r.postNativeFeaturesState({{__KVRNativeFeature::Undefined, __KVRNativeFeatureState::On},
                                    {__KVRNativeFeature::Bluetooth, __KVRNativeFeatureState::On},
                                    {__KVRNativeFeature::LocationPermission, __KVRNativeFeatureState::Undefined},
                                    {static_cast<__KVRNativeFeature>(9), static_cast<__KVRNativeFeatureState>(17)},
                                    {__KVRNativeFeature::ARSupport, __KVRNativeFeatureState::SdkTooOld}});
       },
       __KVRHttpMethod::Post, "/device-permissions/",
       R"({"ARSupport":"sdkTooOld","bluetooth":"on","timestampEpochSeconds":1700000000,"unknown":"unknown"})",
       __KVRHttpPriority::Normal, false, true, 8},
      {"saved positions",
       [](auto& r) {
         // The first heading, pi / 2, becomes 90.0 degrees, and 1700000000500000 microseconds
         // become 1700000000.5 seconds. The second latitude, 100, lies outside -90 to 90, so
         // geometry and properties are both left out, yet the position is still sent. Its unset
         // heading goes out as -999999.0.
         r.postSavedLocations({position(47.5, 8.5, kPi / 2, 1700000000500000),
                               position(100.0, 8.5, KVR::kUnsetCoordinate, 1000000)});
       },
       __KVRHttpMethod::Post, "/positions",
       R"([{"deviceIdentifier":"device-1","geometry":{"coordinates":[8.5,47.5],"type":"Point"},)"
       R"("properties":{"bid":7,"lvl":2,"sid":5},"rotationDegrees":90.0,"timestampUtcEpochSeconds":1700000000.5},)"
       R"({"deviceIdentifier":"device-1","rotationDegrees":-999999.0,"timestampUtcEpochSeconds":1.0}])",
       __KVRHttpPriority::Normal, true, true, -1},
      {"beacon statuses", [&](auto& r) { r.postBeaconStatuses({{"b", unplaced}, {"a", beacon}}); },
       __KVRHttpMethod::Post, "/beacons/all/statuses",
       R"([{"advertisementInterval":1000,"batteryLevel":-3,"beaconIdentifier":"0a ff 00","detectedFrom":null,)"
       R"("firmware":"01 02","geometry":{"coordinates":[8.5,47.5],"type":"Point"},"major":1,"minor":65535,)"
       R"("properties":{"bid":7,"lvl":2,"sid":5},"timestampUtcEpochSeconds":1700000000123,"txPowerLevel":"0aff00"},)"
       R"({"advertisementInterval":1000,"batteryLevel":-3,"beaconIdentifier":"0a ff 00","detectedFrom":null,)"
       R"("firmware":"01 02","major":1,"minor":65535,"timestampUtcEpochSeconds":1700000000123,)"
       R"("txPowerLevel":"0aff00"}])",
       __KVRHttpPriority::Normal, true, true, -1},
      {"device registration",
       [](auto& r) { r.authenticateDevice("device-9", "client", "secret", nullptr); }, __KVRHttpMethod::Post,
       "/auth/token", R"({"client_id":"client","client_secret":"secret","grant_type":"client_credentials"})",
       __KVRHttpPriority::Highest, false, false, 3},
  };
  // The cases share one harness, so each transfer is taken before the next send; otherwise
  // priorities could decide which package answers which case.
  for (const WireCase& c : cases) {
    c.send(requests());
    const ScriptedTransfer transfer = _harness.nextTransfer();
    // Stops the test here when nothing was transferred, as the next lines dereference the package.
    ASSERT_TRUE(transfer.package) << c.name;
    const __KVRNetworkPackage& package = *transfer.package;
    EXPECT_EQ(transfer.url, RequestBuilderHarness::url(c.path)) << c.name;
    EXPECT_EQ(package._request->_method, c.method) << c.name;
    EXPECT_EQ(package._request->_taskType, __KVRApiTaskType::Data) << c.name;
    EXPECT_EQ(package._request->_requestData, c.body) << c.name;
    EXPECT_EQ(package._priority, c.priority) << c.name;
    EXPECT_EQ(package._isPersistent, c.persistent) << c.name;
    EXPECT_EQ(package._requiresAuthentication, c.authenticated) << c.name;
    // The persistent uploads carry -1. The feature states carry 8, the default for Normal
    // priority, while the registration brings its own 3 in place of the 256 that Highest would
    // give.
    EXPECT_EQ(package._retriesLeft, c.retries) << c.name;
  }
}

TEST_F(RequestBuildersTest, DetectedFromCarriesTheDeviceLocation) {
  __KVRMaintenanceBeaconData beacon;
  // Level, site and building get three different values, so a mix-up between them would show. The
  // point is built as latitude, longitude but written longitude first, as GeoJSON orders it.
  beacon._detectedFrom = __KVRLocation(__KVRGeoPoint(47.5, 8.5), 1, 2, 3);
  requests().postBeaconStatuses({{"a", beacon}});
  const nlohmann::json body = nlohmann::json::parse(_harness.nextTransfer().package->_request->_requestData);
  EXPECT_EQ(body[0]["detectedFrom"],
            nlohmann::json::parse(R"({"geometry":{"coordinates":[8.5,47.5],"type":"Point"},)"
                                  R"("properties":{"bid":3,"lvl":1,"sid":2}})"));
}

// One record of each kind the events tell apart: an unsuccessful search without a place, a successful
// one with two results off site, a navigation still running on site.
__KVRAnalyticsData analyticsRecord() {
  const __KVRUuid x(1, 2);
  const __KVRUuid y(3, 4);
  __KVRAnalyticsData data;
  // Only the time is set, so the search has no coordinates and its event must carry no geometry.
  __KVRCalculatedLocation nowhere;
  nowhere._timestamp = __KVRTime::fromMicroseconds(2500000);
  data._searchData.emplace_back("co", false, nowhere, std::vector<__KVRUuid>{});
  __KVRCalculatedLocation offSite = position(47.5, 8.5, 0.0, 1500000);
  // Taking away the site alone keeps the coordinates valid: the event still has its geometry but
  // loses the properties block.
  offSite._siteId = KVR::kUnsetInteger;
  // Of the two results only the first, x, may appear in the event, as its poiIdentifier.
  data._searchData.emplace_back("cof", true, offSite, std::vector<__KVRUuid>{x, y});
  __KVRAnalyticsPathFindingData navigation;
  navigation._poiIdentifier = x;
  navigation._location = position(47.5, 8.5, 0.0, 3000000);
  navigation._searchInput = "cof";
  navigation._durationSeconds = 59;
  data._pathFindingData.push_back(navigation);
  return data;
}

TEST_F(RequestBuildersTest, AnalyticsSendsOneUploadPerRecordSearchesFirst) {
  EXPECT_TRUE(requests().postAnalytics(analyticsRecord()));
  // One search event for each of the two searches and one for the navigation: each event is a
  // package, and so a row, of its own.
  EXPECT_EQ(_harness._store->rowCount(), 3u);
  // Queued in call order (package identifiers), whatever order the coordinator then sends them in.
  std::map<int64_t, nlohmann::json> bodies;
  for (int i = 0; i < 3; ++i) {
    const ScriptedTransfer transfer = _harness.nextTransfer();
    EXPECT_EQ(transfer.url, RequestBuilderHarness::url("/mobile-sdk-analytics"));
    bodies[transfer.package->_id] = nlohmann::json::parse(transfer.package->_request->_requestData);
  }
  // The map iterates by ascending package identifier, which turns the transfers back into the
  // order in which the events were queued.
  std::vector<nlohmann::json> inOrder;
  for (const auto& entry : bodies) inOrder.push_back(entry.second);
  const std::string x = __KVRUuid(1, 2).toString();
  const nlohmann::json point = nlohmann::json::parse(R"({"type":"Point","coordinates":[8.5,47.5]})");
  // An unsuccessful search is sent as Search with a results list, here empty; a successful one as
  // Browse with the chosen point in place of the list. The navigation is the only event with a
  // duration, and the only one with properties, since it alone has a site. The comparison is
  // between JSON values, so key order plays no part.
  EXPECT_EQ(inOrder, (std::vector<nlohmann::json>{
                         {{"action", "Search"}, {"actionTimestampSeconds", 2.5}, {"keyword", "co"},
                          {"results", nlohmann::json::array()}},
                         {{"action", "Browse"}, {"actionTimestampSeconds", 1.5}, {"keyword", "cof"},
                          {"poiIdentifier", x}, {"geometry", point}},
                         {{"action", "NavigationIncomplete"}, {"actionDurationSeconds", 59},
                          {"actionTimestampSeconds", 3.0}, {"poiIdentifier", x}, {"keyword", "cof"},
                          {"geometry", point}, {"properties", {{"sid", 5}, {"bid", 7}, {"lvl", 2}}}}}));
  // With no records there is nothing that could be lost, so the answer is true, as for a completed
  // upload.
  EXPECT_TRUE(requests().postAnalytics(__KVRAnalyticsData()));
}

TEST_F(RequestBuildersTest, BrowseWithoutResultsNamesNoPoint) {
  __KVRAnalyticsData data;
  // Marked successful but with an empty result list: the builder must not reach for a first
  // result. The action stays Browse, and both the point and the list are absent.
  data._searchData.emplace_back("cof", true, __KVRCalculatedLocation(), std::vector<__KVRUuid>{});
  requests().postAnalytics(data);
  const nlohmann::json body = nlohmann::json::parse(_harness.nextTransfer().package->_request->_requestData);
  EXPECT_EQ(body["action"], "Browse");
  EXPECT_FALSE(body.contains("poiIdentifier"));
  EXPECT_FALSE(body.contains("results"));
}

TEST_F(RequestBuildersTest, AnalyticsHandlersLogTheErrorMessage) {
  LogCapture log;
  // Set before the uploads are queued, so that each of them is answered with the error.
  _harness._coordinator->setDefaultAnswer(404);
  requests().postAnalytics(analyticsRecord());
  requests().postGeofenceUpdate(kGeofence, __KVRGeofenceEventType::Enter);
  requests().postNativeFeaturesState({{__KVRNativeFeature::Location, __KVRNativeFeatureState::Off}});
  _harness.settle();
  // Searches and navigations have separate handlers although one call posts both, hence two
  // different messages for the same analytics record.
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Post search analytics error: Request failed"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Post pathfinding analytics error: Request failed"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Post geofence update error: Request failed"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Post native feature states error: Request failed"));
}

TEST_F(RequestBuildersTest, NothingIsSentWithoutContent) {
  LogCapture log;
  // An empty list is no error: the count is 0 and nothing is logged, unlike the missing device
  // identifier, which also gives 0 but says so.
  EXPECT_EQ(requests().postSavedLocations({}), 0u);
  EXPECT_TRUE(log.lines().empty());
  // The single entry has an undefined state and is filtered out. What remains is as empty as the
  // list in the next call, so no body with just a timestamp is sent.
  requests().postNativeFeaturesState({{__KVRNativeFeature::Bluetooth, __KVRNativeFeatureState::Undefined}});
  requests().postNativeFeaturesState({});
  EXPECT_EQ(_harness.settle(), 0u);
}

TEST_F(RequestBuildersTest, SavedPositionsWaitForTheDeviceIdentifier) {
  LogCapture log;
  _harness._coordinator->setDeviceIdentifier("");
  // Each position carries the device identifier, so none can be built yet. The result 0 tells the
  // caller to keep the positions for a later try.
  EXPECT_EQ(requests().postSavedLocations({position(47.5, 8.5, 0.0, 1)}), 0u);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Device identifier is not available, cannot upload positions for now"));
  EXPECT_EQ(_harness.settle(), 0u);
}

// The caller deletes the uploaded records only when the result says the package is in the table.
TEST_F(RequestBuildersTest, UploadsCountAsSafeOnlyOnceWrittenToThePackageTable) {
  const std::vector<__KVRCalculatedLocation> positions = {position(47.5, 8.5, 0.0, 1), position(47.6, 8.5, 0.0, 2)};
  const __KVRAnalyticsData events = analyticsRecord();
  // The result counts positions, not packages: both go out in one body, so the table gains a
  // single row.
  EXPECT_EQ(requests().postSavedLocations(positions), 2u);
  EXPECT_EQ(_harness._store->rowCount(), 1u);

  // The coordinator still runs, but no row can be written. A package held only in memory would be
  // lost with the process, so it must not count as safe.
  _harness._store->setOpen(false);
  EXPECT_EQ(requests().postSavedLocations(positions), 0u);
  EXPECT_FALSE(requests().postAnalytics(events));
  _harness._store->setOpen(true);

  // Now the reverse: the table is open again, but a stopped coordinator takes no packages.
  _harness._coordinator->stop();
  EXPECT_EQ(requests().postSavedLocations(positions), 0u);
  EXPECT_FALSE(requests().postAnalytics(events));

  // Without any coordinator the calls must still return, with the same 0 and false.
  __KVRNonVersionedRequests withoutCoordinator(nullptr);
  EXPECT_EQ(withoutCoordinator.postSavedLocations(positions), 0u);
  EXPECT_FALSE(withoutCoordinator.postAnalytics(events));
}

// The code serves twice: it is the status with which the coordinator answers and the one the
// handler must be given, so a body that cannot be parsed is still reported with its 200. The code
// -1 stands for a failed transport.
struct RegistrationCase {
  const char* name;
  int code;
  std::string body;
  bool success;
  std::string error;
};

TEST_F(RequestBuildersTest, RegistrationReportsEveryOutcomeOnce) {
  // Captures the whole loop, because the check at the end covers the lines logged by all cases
  // together.
  LogCapture log;
  const std::string token = KVR::test::makeJwt();
  // The token may stand at the top level or nested under body and data, and 201 counts as success
  // just as 200 does. "a.b" has two parts where a JWT has three, so a token that is present but
  // malformed fails in the same way as a missing one.
  const std::vector<RegistrationCase> cases = {
      {"accepted", 200, KVR::test::registrationAnswer(token), true, ""},
      {"wrapped", 201, R"({"body":{"data":)" + KVR::test::registrationAnswer(token) + "}}", true, ""},
      {"no token", 200, R"({"token_type":"bearer"})", false, "Failed to parse device registration response"},
      {"refused token", 200, KVR::test::registrationAnswer("a.b"), false, "Failed to parse device registration response"},
      {"not json", 200, "<nothing>", false, "Failed to parse device registration response"},
      {"unauthorized", 401, "{}", false, "Request failed"},
      {"transport", -1, "", false, "Request failed"},
  };
  for (const RegistrationCase& c : cases) {
    // A default answer holds for repeated transfers too, so a failing case gets the same answer on
    // its retries.
    _harness._coordinator->setDefaultAnswer(c.code, c.body);
    int calls = 0;
    // Declared inside the loop so that no value or call count from the previous case can make this
    // one pass.
    __KVRResult<std::shared_ptr<__KVRUserSession>> result;
    __KVRHttpResponseCode code = __KVRHttpResponseCode::Undefined;
    requests().authenticateDevice("device-9", "client", "secret",
                                  [&](const __KVRResult<std::shared_ptr<__KVRUserSession>>& r, __KVRHttpResponseCode answered) {
                                    ++calls;
                                    result = r;
                                    code = answered;
                                  });
    // A failure is retried three times before the handler hears of it.
    for (int i = 0; i < 10 && calls == 0; ++i) _harness.settle();
    // The loop above ends at the first call, so a handler called twice within the same settle
    // would show up as 2.
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(result._success, c.success) << c.name;
    EXPECT_EQ(result._error, c.error) << c.name;
    EXPECT_EQ(static_cast<int>(code), c.code) << c.name;
    if (c.success) {
      ASSERT_TRUE(result._value) << c.name;
      EXPECT_EQ(result._value->_jwtToken, token);
      // The session takes over the device identifier passed to the call.
      EXPECT_EQ(result._value->_deviceIdentifier, "device-9");
    } else {
      EXPECT_FALSE(result._value) << c.name;
    }
  }
  // Neither the token from the answer nor the client secret from the request may reach the log, on
  // success or on failure.
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }
}

// A captive portal's page is no answer of the backend: the user manager keeps its session for it.
TEST_F(RequestBuildersTest, RegistrationAnsweredWithAnHtmlPageDidNotReachTheBackend) {
  _harness._coordinator->setDefaultAnswer(200, "<HTML>", __KVRApiResponse::kUnexpectedHtmlMessage);
  int calls = 0;
  // Result and code start out as a success, so the checks below can pass only if the handler
  // overwrote both.
  __KVRResult<std::shared_ptr<__KVRUserSession>> result(true, "", nullptr);
  __KVRHttpResponseCode code = __KVRHttpResponseCode::OK;
  requests().authenticateDevice("device-9", "client", "secret", [&](const auto& r, __KVRHttpResponseCode c) {
    ++calls;
    result = r;
    code = c;
  });
  for (int i = 0; i < 10 && calls == 0; ++i) _harness.settle();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result._success);
  EXPECT_EQ(result._error, "Unexpected HTML response");
  // The transfer was answered with 200, yet the handler gets Retryable: passing on the 200 would
  // look like a reply from the backend.
  EXPECT_EQ(code, __KVRHttpResponseCode::Retryable);
  // One first transfer and the registration's three retries: the page is treated as a failure
  // worth repeating.
  EXPECT_EQ(_harness._coordinator->transferCount(), 4u);
}

// Text that is not UTF-8 cannot be written as JSON: the body is not sent at all, rather than altered.
TEST_F(RequestBuildersTest, BodiesWithTextThatIsNotUtf8AreNotSent) {
  // In UTF-8 the byte 0xE9 opens a three-byte character. Here the text ends right after it, so the
  // sequence is incomplete and nlohmann::json refuses to write it.
  const std::string broken = "caf\xE9";
  struct Case {
    const char* name;
    std::function<void()> send;
  };
  // Starts as a success, so the checks after the loop prove that the handler was told of the
  // failure.
  __KVRResult<std::shared_ptr<__KVRUserSession>> registration(true, "", nullptr);
  __KVRHttpResponseCode registrationCode = __KVRHttpResponseCode::OK;
  // Each case puts the broken text into a different input: keyword, client secret, a session
  // argument and the device identifier.
  const std::vector<Case> cases = {
      {"analytics event", [&] {
         __KVRAnalyticsData data;
         data._searchData.emplace_back(broken, false, __KVRCalculatedLocation(), std::vector<__KVRUuid>{});
         // True although nothing was stored: this event can never be written as JSON, so a caller
         // that kept it would try again in vain forever.
         EXPECT_TRUE(requests().postAnalytics(data));
       }},
      {"registration", [&] {
         requests().authenticateDevice("device-9", "client", broken, [&](const auto& r, __KVRHttpResponseCode c) {
           registration = r;
           registrationCode = c;
         });
       }},
      {"sharing session", [&] {
         requests().startLocationSharingSession(broken, 60, nullptr, __KVRLocationSharingNotificationType::Push,
                                                __KVRLocationSharingDirection::Share, {});
       }},
      {"saved positions", [&] {
         // Stays last, since the broken identifier remains set on the shared coordinator for
         // whatever follows.
         _harness._coordinator->setDeviceIdentifier(broken);
         // Unlike the analytics event this reports 0, so the caller keeps the positions: the fault
         // lies in the device identifier, not in them.
         EXPECT_EQ(requests().postSavedLocations({position(47.5, 8.5, 0.0, 1)}), 0u);
       }},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a message logged by an earlier case cannot satisfy this one.
    LogCapture log;
    c.send();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed generate JSON data: `")) << c.name;
    EXPECT_EQ(_harness.settle(), 0u) << c.name;
    // Not even the offending byte of the credential.
    if (std::string(c.name) == "registration") {
      // The library's error text names the byte it stumbled on, so logging that text for a
      // registration would give away part of the secret.
      EXPECT_FALSE(log.contains(LogLevel::Warning, "0xE9"));
    }
  }
  EXPECT_FALSE(registration._success);
  // No transfer took place, so there is no status to pass on; the handler gets Retryable, as it
  // does when the backend was not reached.
  EXPECT_EQ(registrationCode, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(registration._error, "Failed generate JSON data");
  EXPECT_EQ(_harness._store->rowCount(), 0u);
}

TEST_F(RequestBuildersTest, RegistrationWithAStoppedCoordinatorFailsAtOnce) {
  _harness._coordinator->stop();
  // The initial success is what the wait below watches: it turns false only when the handler has
  // run.
  __KVRResult<std::shared_ptr<__KVRUserSession>> result(true, "", nullptr);
  requests().authenticateDevice("device-9", "client", "secret",
                                [&](const auto& r, __KVRHttpResponseCode) { result = r; });
  // Waits for the handler's result instead of assuming that it has run by the time
  // authenticateDevice returns.
  EXPECT_TRUE(KVR::test::waitUntil([&] { return !_harness._coordinator->isStarted() && !result._success; }));
  EXPECT_EQ(result._error, "Rejecting request");
}

}  // namespace
