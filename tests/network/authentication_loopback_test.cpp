// Registration, token refresh and the request builders end to end: the real coordinator with real
// ticks and transfers against the loopback backend, the user manager on top.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fake_package_store.h"
#include "fake_user_session_store.h"
#include "log_capture.h"
#include "loopback_backend.h"
#include "network/network_coordinator.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "network/user_session.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LoopbackAnswer;
using KVR::test::LoopbackBackend;
using KVR::test::LoopbackRequest;
using KVR::test::makeJwt;
using KVR::test::registrationAnswer;
using KVR::test::waitUntil;

constexpr const char* kCredential = "client-credential-never-logged";
constexpr const char* kRegistrationPath = "/api/v8/auth/token";
constexpr const char* kSubscribersPath = "/api/v8/location-sharing/tokens/all/subscribers";
constexpr const char* kPositionsPath = "/api/v8/location-sharing/positions";
constexpr int64_t kOneSecond = 1000000;

class AuthenticationLoopbackTest : public ::testing::Test {
 protected:
  AuthenticationLoopbackTest() {
    _backend.setDefaultAnswer(LoopbackAnswer::json(200, R"({"body":[]})"));
    __KVRNetworkCoordinatorSettings fast;
    fast._networkCoordinatorDispatchPeriod = 0.005;
    fast._networkCoordinatorFlushingPeriod = 0.02;
    _coordinator->updateConfiguration(fast);
    _coordinator->initializeStorage(_packages);
    _coordinator->setUserManager(_manager);
    _coordinator->start();
    _manager->setClientIdentifier("client-1");
    _manager->setClientCredential(kCredential);
  }

  ~AuthenticationLoopbackTest() override {
    _coordinator->stop();
    _manager->stopQueue();
  }

  // What the core object does with a successful registration.
  __KVRUserManager::Result authenticate(bool force = false) {
    __KVRUserManager::Result result = _manager->authenticateDevice(force);
    if (result._success) {
      _coordinator->setDeviceIdentifier(result._value->_deviceIdentifier);
      _coordinator->setJwtToken(result._value->_jwtToken);
    }
    return result;
  }

  void plantSession(double secondsLeft, const std::string& token) {
    __KVRUserSession session;
    session._deviceIdentifier = "stored-device";
    session._jwtToken = token;
    session._expirationDate =
        __KVRTime::now() + __KVRTime::Duration(static_cast<int64_t>(secondsLeft * static_cast<double>(kOneSecond)));
    session._creationDate = session._expirationDate - __KVRTime::Duration(__KVRUserSession::kFreshnessMicroseconds);
    _sessions->plant(session);
  }

  std::vector<LoopbackRequest> requestsTo(const std::string& path) const {
    std::vector<LoopbackRequest> matching;
    for (const auto& request : _backend.requests()) {
      if (request.path == path) matching.push_back(request);
    }
    return matching;
  }

  // Asks for the subscriber list; the counter grows (on the coordinator queue) when the answer has
  // been handled.
  void askForSubscribers(std::shared_ptr<std::atomic<int>> answered) {
    _requests->getLocationSharingSubscribers(
        [answered](const std::vector<__KVRLocationSharingSubscriberData>&) { ++*answered; });
  }

  // Asks for the positions of the last n seconds (distinct n, or the queue keeps only the newest).
  void askForPositions(int64_t lastNSeconds, std::shared_ptr<std::atomic<int>> answered) {
    _requests->getLocationSharingLocations(__KVRLocationSharingPeerType::Unknown, lastNSeconds,
                                           [answered](const std::vector<__KVROnlineLocation>&) { ++*answered; });
  }

  LoopbackBackend _backend;
  std::shared_ptr<KVR::test::FakePackageStore> _packages = std::make_shared<KVR::test::FakePackageStore>();
  std::shared_ptr<__KVRNetworkCoordinator> _coordinator = std::make_shared<__KVRNetworkCoordinator>(_backend.baseUrl());
  std::shared_ptr<__KVRNonVersionedRequests> _requests = std::make_shared<__KVRNonVersionedRequests>(_coordinator);
  std::shared_ptr<KVR::test::FakeUserSessionStore> _sessions = std::make_shared<KVR::test::FakeUserSessionStore>();
  std::shared_ptr<__KVRUserManager> _manager = std::make_shared<__KVRUserManager>(_requests, _sessions);
};

TEST_F(AuthenticationLoopbackTest, RegistrationSucceedsAndTheTokenReachesTheCoordinator) {
  const std::string token = makeJwt("first");
  _backend.setAnswer(kRegistrationPath, LoopbackAnswer::json(200, registrationAnswer(token)));
  _manager->setDeviceIdentifier("device-1");
  // Through the listener alone, without the core object's explicit hand-over.
  const __KVRUserManager::Result result = _manager->authenticateDevice(false);
  ASSERT_TRUE(result._success) << result._error;
  EXPECT_EQ(result._value->_jwtToken, token);

  auto answered = std::make_shared<std::atomic<int>>(0);
  ASSERT_TRUE(waitUntil([&] { return _coordinator->getDeviceIdentifier() == "device-1"; }));
  askForSubscribers(answered);
  ASSERT_TRUE(waitUntil([&] { return *answered == 1; }));

  const auto registrations = requestsTo(kRegistrationPath);
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].method, "POST");
  EXPECT_EQ(registrations[0].body,
            std::string(R"({"client_id":"client-1","client_secret":")") + kCredential +
                R"(","grant_type":"client_credentials"})");
  EXPECT_FALSE(registrations[0].hasHeader("Authorization"));
  EXPECT_EQ(registrations[0].header("Content-Type"), "application/json");
  const auto subscribers = requestsTo(kSubscribersPath);
  ASSERT_EQ(subscribers.size(), 1u);
  EXPECT_EQ(subscribers[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(subscribers[0].header("deviceIdentifier"), "device-1");
  EXPECT_EQ(_sessions->stored()->_jwtToken, token);
}

TEST_F(AuthenticationLoopbackTest, ARejectedTokenIsReplacedOnceAndTheHeldRequestsGoOutWithTheNewOne) {
  const std::string first = makeJwt("first");
  const std::string second = makeJwt("second");
  _backend.queueAnswer(kRegistrationPath, LoopbackAnswer::json(200, registrationAnswer(first)));
  LoopbackAnswer slowSecond = LoopbackAnswer::json(200, registrationAnswer(second));
  slowSecond.delay = std::chrono::milliseconds(300);
  _backend.queueAnswer(kRegistrationPath, slowSecond);
  _backend.queueAnswer(kPositionsPath, LoopbackAnswer::json(401, R"({"error":{"message":"token revoked"}})"));
  ASSERT_TRUE(authenticate()._success);

  auto answered = std::make_shared<std::atomic<int>>(0);
  askForPositions(60, answered);
  // The 401 has cleared the token and asked for a new one; what is sent now waits for it.
  ASSERT_TRUE(waitUntil([&] { return requestsTo(kRegistrationPath).size() == 2; }));
  askForPositions(61, answered);
  askForPositions(62, answered);
  ASSERT_TRUE(waitUntil([&] { return *answered == 3; }));

  EXPECT_EQ(requestsTo(kRegistrationPath).size(), 2u);
  const auto positions = requestsTo(kPositionsPath);
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[0].header("Authorization"), "Bearer " + first);
  for (size_t i = 1; i < positions.size(); ++i) {
    EXPECT_EQ(positions[i].header("Authorization"), "Bearer " + second) << i;
  }
  EXPECT_EQ(_manager->getUserSession()->_jwtToken, second);
  EXPECT_EQ(_sessions->stored()->_jwtToken, second);
}

TEST_F(AuthenticationLoopbackTest, AFailedBackgroundRefreshKeepsTheSessionAndItsToken) {
  KVR::test::LogCapture log;
  const std::string stored = makeJwt("stored");
  plantSession(30, stored);
  _backend.setAnswer(kRegistrationPath, LoopbackAnswer::json(400, R"({"error":{"message":"invalid_client"}})"));
  const __KVRUserManager::Result result = authenticate();
  ASSERT_TRUE(result._success);
  EXPECT_EQ(result._value->_jwtToken, stored);
  ASSERT_TRUE(waitUntil([&] { return log.contains(LogLevel::Info, "Failed to refresh auth token"); }));
  EXPECT_EQ(_sessions->stored()->_jwtToken, stored);
  EXPECT_EQ(_manager->getUserSession()->_jwtToken, stored);

  auto answered = std::make_shared<std::atomic<int>>(0);
  askForSubscribers(answered);
  ASSERT_TRUE(waitUntil([&] { return *answered == 1; }));
  EXPECT_EQ(requestsTo(kSubscribersPath).back().header("Authorization"), "Bearer " + stored);
}

TEST_F(AuthenticationLoopbackTest, ARejectedRegistrationDropsTheSession) {
  plantSession(-60, makeJwt("stored"));
  _backend.setAnswer(kRegistrationPath, LoopbackAnswer::json(400, R"({"error":{"message":"invalid_client"}})"));
  const __KVRUserManager::Result result = authenticate();
  EXPECT_FALSE(result._success);
  EXPECT_EQ(result._error, "Request failed:invalid_client");
  EXPECT_FALSE(_sessions->hasSession());
  EXPECT_FALSE(_manager->getUserSession());
  EXPECT_EQ(requestsTo(kRegistrationPath).size(), 1u);
}

TEST_F(AuthenticationLoopbackTest, AnUnreachableBackendKeepsTheSessionForTheOfflineGrace) {
  const std::string stored = makeJwt("stored");
  plantSession(-60, stored);
  std::string closedBaseUrl;
  {
    LoopbackBackend gone;
    closedBaseUrl = gone.baseUrl();
  }
  _coordinator->setBaseUrl(closedBaseUrl);
  const __KVRUserManager::Result result = authenticate();
  EXPECT_FALSE(result._success);
  EXPECT_EQ(result._error, "Failed to connect");
  EXPECT_EQ(_sessions->stored()->_jwtToken, stored);

  _coordinator->setHasInternet(false);
  const __KVRUserManager::Result offline = authenticate();
  ASSERT_TRUE(offline._success);
  EXPECT_EQ(offline._value->_jwtToken, stored);
}

TEST_F(AuthenticationLoopbackTest, OfflineStartsWorkOnARecentSessionOnly) {
  _coordinator->setHasInternet(false);
  plantSession(-6.0 * 86400, makeJwt("recent"));
  EXPECT_TRUE(authenticate()._success);
  _manager->resetCache();
  plantSession(-8.0 * 86400, makeJwt("old"));
  const __KVRUserManager::Result old = authenticate();
  EXPECT_FALSE(old._success);
  EXPECT_EQ(old._error, "No Internet");
  EXPECT_EQ(_backend.requestCount(), 0u);
}

// Every main flow under one capture: no line may carry the client credential, a bearer token or a
// location sharing token, wherever it travels (bodies, headers, paths, answers).
TEST_F(AuthenticationLoopbackTest, NoLogLineCarriesASecret) {
  KVR::test::LogCapture log(KVR::LogLevel::Verbose);
  const std::string first = makeJwt("first");
  const std::string second = makeJwt("second");
  const std::string sharingToken = "sharing-token-0123456789";
  // A token in an answer that is no success (202 is none) is logged no more than one in a success.
  for (int attempt = 0; attempt < 4; ++attempt) {
    _backend.queueAnswer(kRegistrationPath, LoopbackAnswer::json(202, registrationAnswer(first)));
  }
  _backend.queueAnswer(kRegistrationPath, LoopbackAnswer::json(200, "{\"access_token\":\"" + first + "\""));
  _backend.queueAnswer(kRegistrationPath, LoopbackAnswer::json(200, registrationAnswer(first)));
  _backend.queueAnswer(kRegistrationPath, LoopbackAnswer::json(200, registrationAnswer(second)));
  _backend.queueAnswer(kSubscribersPath, LoopbackAnswer::json(401, R"({"error":{"message":"expired"}})"));
  _backend.setAnswer(kSubscribersPath, LoopbackAnswer::json(
                                           200, R"({"body":[{"token":")" + sharingToken + R"(","subscribers":[5]}]})"));
  _backend.queueAnswer("/api/v8/location-sharing/tokens",
                       LoopbackAnswer::json(400, R"({"body":{"token":")" + sharingToken + "\"}}"));
  _backend.setAnswer("/api/v8/location-sharing/tokens",
                     LoopbackAnswer::json(201, R"({"body":{"token":)" + std::string("[\"") + sharingToken + "\"]}}"));

  EXPECT_FALSE(authenticate()._success);  // 202 is no success
  EXPECT_FALSE(authenticate()._success);  // an unreadable answer
  ASSERT_TRUE(authenticate()._success);
  auto answered = std::make_shared<std::atomic<int>>(0);
  askForSubscribers(answered);  // 401, refresh, resent
  ASSERT_TRUE(waitUntil([&] { return *answered == 1; }));
  for (const char* alias : {"me", "me too"}) {
    _requests->startLocationSharingSession(alias, 60, nullptr, __KVRLocationSharingNotificationType::Push,
                                           __KVRLocationSharingDirection::Share, {"peer"});
  }
  _requests->subscribeToLocationSharing(sharingToken, "alias", __KVRLocationSharingPeerType::Group);
  _requests->stopLocationSharingSession(sharingToken);
  _requests->postGeofenceUpdate("0f8fad5b-d9cb-469f-a165-70867728950e", __KVRGeofenceEventType::Enter);
  ASSERT_TRUE(waitUntil([&] { return _backend.requestCount() >= 14; }));
  ASSERT_TRUE(waitUntil([&] { return _packages->rowCount() == 0; }));
  _coordinator->stop();

  const std::string subscribePath = "/api/v8/location-sharing/tokens/" + sharingToken + "/subscribers";
  EXPECT_EQ(requestsTo(subscribePath).size(), 1u);
  EXPECT_EQ(requestsTo("/api/v8/location-sharing/tokens/" + sharingToken).size(), 1u);
  const std::vector<std::string> secrets = {kCredential, first, second, sharingToken,
                                            first.substr(first.find('.') + 1, 20)};
  ASSERT_GT(log.lines().size(), 20u);
  for (const auto& line : log.lines()) {
    for (const std::string& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "/location-sharing/tokens/<24 chars>"));
}

}  // namespace
