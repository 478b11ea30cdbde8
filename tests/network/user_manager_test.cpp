// The user manager over a coordinator that ticks by itself and answers from a script: when it
// registers (synchronously, in the background or not at all), what a failed registration leaves, the
// offline grace, identifiers, languages, and what its listeners hear.
#include "network/user_manager.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fake_clock.h"
#include "fake_package_store.h"
#include "fake_user_session_store.h"
#include "foundation/uuid.h"
#include "log_capture.h"
#include "network/network_coordinator.h"
#include "network/non_versioned_requests.h"
#include "network/user_session.h"
#include "recording_listener.h"
#include "scripted_network_coordinator.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeUserSessionStore;
using KVR::test::LogCapture;
using KVR::test::makeJwt;
using KVR::test::registrationAnswer;
using KVR::test::waitUntil;

// Times in this suite are in microseconds, the unit the values passed to __KVRTime::Duration are
// counted in.
constexpr int64_t kSecond = 1000000;
constexpr int64_t kDay = 24 * 3600 * kSecond;

// Both callbacks write into one list of texts, so a test can compare the order of language and
// session events as well as their content.
class RecordingUserListener : public __KVRUserManagerListener, public KVR::test::RecordingListener<std::string> {
 public:
  void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) override {
    // A dropped session arrives as a null pointer, so it gets its own text and is not
    // dereferenced.
    record(session ? "session " + session->_jwtToken : "session null");
  }
  void onUserManagerPreferredLanguageUpdated(const std::string& language) override { record("language " + language); }
};

// Wires a real manager to the scripted coordinator, a fake store and a fake clock. The manager
// answers from a session it has cached and reads the store when it has none, so tests that plant a
// session must do so before the manager loads one, or call resetCache() first.
class UserManagerTest : public ::testing::Test {
 protected:
  UserManagerTest() {
    // Real ticks every 5 ms, so that a synchronous registration is answered while the test waits on it.
    __KVRNetworkCoordinatorSettings fast;
    fast._networkCoordinatorDispatchPeriod = 0.005;
    fast._networkCoordinatorFlushingPeriod = 0.005;
    _coordinator->updateConfiguration(fast);
    _coordinator->start();
    _coordinator->setUserManager(_manager);
    _manager->addListener(_listener, nullptr);
    // These two values end up as client_id and client_secret in the registration request, which
    // RegistersTheIdentifierItWasGiven compares as text.
    _manager->setClientIdentifier("client");
    _manager->setClientCredential("credential");
    // Unless a test scripts another answer, each registration succeeds with _newToken, so that
    // token in a session shows it came from a registration and not from plantSession().
    _coordinator->setDefaultAnswer(200, registrationAnswer(_newToken));
  }

  // A test that returns early on a failed ASSERT may leave transfers held, so they are released
  // before the coordinator stops. The manager's queue is stopped here, while the members its
  // callback writes to still exist.
  ~UserManagerTest() override {
    _coordinator->holdTransfers(false);
    _coordinator->stop();
    _manager->stopQueue();
  }

  // A session stored by an earlier run whose freshness ends secondsLeft from now.
  __KVRUserSession plantSession(double secondsLeft, const std::string& token = "stored.token.text") {
    // secondsLeft may be negative for a session already past its freshness. It must not exceed
    // 1800, because the creation date would then lie in the future and the manager would ignore
    // the session as not valid.
    __KVRUserSession session;
    session._langCode = "fr";
    session._deviceIdentifier = "stored-device";
    session._jwtToken = token;
    session._expirationDate = _clock.now() + __KVRTime::Duration(static_cast<int64_t>(secondsLeft * kSecond));
    // Creation is worked back from the expiration so that the two stay exactly one freshness
    // period (30 minutes) apart, as in a registered session. With 30 seconds left, the session was
    // created 29.5 minutes ago.
    session._creationDate = session._expirationDate - __KVRTime::Duration(__KVRUserSession::kFreshnessMicroseconds);
    // Planting goes straight into the store: it does not count in writes(), and neither the
    // manager nor the coordinator hears of it.
    _store->plant(session);
    return session;
  }

  // Registrations performed so far, once the coordinator has answered everything it holds.
  size_t registrations() {
    // The count covers the whole test, so callers that loop over cases compare the values before
    // and after. Waiting for idle makes sure a background refresh already requested is counted
    // too.
    _coordinator->runCycle(2);
    _coordinator->waitIdle();
    return _coordinator->transferCount();
  }

  // Polls, because a background refresh replaces the session some time after authenticateDevice()
  // has returned. A missing session counts as not there yet.
  bool waitForSession(const std::string& token) {
    return waitUntil([&] {
      auto session = _manager->getUserSession();
      return session && session->_jwtToken == token;
    });
  }

  KVR::test::FakeClock _clock;
  const std::string _newToken = makeJwt("registered");
  std::shared_ptr<KVR::test::ScriptedNetworkCoordinator> _coordinator =
      std::make_shared<KVR::test::ScriptedNetworkCoordinator>();
  std::shared_ptr<FakeUserSessionStore> _store = std::make_shared<FakeUserSessionStore>();
  // Each language the manager hands to its callback, repeats included, in order. It is declared
  // before _manager, whose callback writes to it, so it is also destroyed after that member.
  std::vector<std::string> _languagesApplied;
  std::shared_ptr<__KVRUserManager> _manager = std::make_shared<__KVRUserManager>(
      std::make_shared<__KVRNonVersionedRequests>(_coordinator), _store,
      [this](const std::string& language) { _languagesApplied.push_back(language); });
  std::shared_ptr<RecordingUserListener> _listener = std::make_shared<RecordingUserListener>();
};

// One row of the decision table: the state before authenticateDevice(), then what the call must
// return and how many requests it may cause.
struct DecisionCase {
  const char* name;
  bool online;
  bool stored;
  // Read only when stored is true; negative means that many seconds past the expiration.
  double secondsLeft;
  bool force;
  // Counts background refreshes as well as registrations the caller waits for.
  size_t registrations;
  bool success;
  const char* error;
  // The result carries the stored session (else the registered one, when it succeeded).
  bool storedSession;
};

// Online, a session with no time left is replaced before the call returns, while one with 30
// seconds left, or a forced fresh one, is returned as it is and refreshed in the background.
// Offline, no request is made even when forced, and a stored session is accepted until seven days
// past its expiration: 6 * 86400 = 518400 seconds passes, exactly 604800 does not.
TEST_F(UserManagerTest, DecidesWhenToRegister) {
  const std::vector<DecisionCase> cases = {
      {"first start", true, false, 0, false, 1, true, "", false},
      {"expired", true, true, 0, false, 1, true, "", false},
      {"about to expire", true, true, 30, false, 1, true, "", true},
      {"fresh, forced", true, true, 600, true, 1, true, "", true},
      {"fresh", true, true, 600, false, 0, true, "", true},
      {"offline, six days past", false, true, -6.0 * 86400, false, 0, true, "", true},
      {"offline, seven days past", false, true, -7.0 * 86400, false, 0, false, "No Internet", false},
      {"offline, eight days past", false, true, -8.0 * 86400, true, 0, false, "No Internet", false},
      {"offline, fresh", false, true, 600, true, 0, true, "", true},
      {"offline, nothing stored", false, false, 0, false, 0, false, "No Internet", false},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the cached and the stored session must go, or the result of the previous case would
    // decide this one.
    _manager->resetCache();
    _store->setUserSession(nullptr);
    _coordinator->setHasInternet(c.online);
    const size_t before = registrations();
    if (c.stored) plantSession(c.secondsLeft);

    const __KVRUserManager::Result result = _manager->authenticateDevice(c.force);
    EXPECT_EQ(result._success, c.success);
    EXPECT_EQ(result._error, c.error);
    if (c.storedSession) {
      ASSERT_TRUE(result._value);
      EXPECT_EQ(result._value->_jwtToken, "stored.token.text");
    } else if (c.success) {
      ASSERT_TRUE(result._value);
      EXPECT_EQ(result._value->_jwtToken, _newToken);
    } else {
      EXPECT_FALSE(result._value);
    }
    // For a background refresh the result above already holds the old session, so this count is
    // what shows that a request was made at all.
    EXPECT_EQ(registrations() - before, c.registrations);
    // A background refresh replaces the session once it is answered.
    if (c.registrations == 1) {
      // Waiting here also keeps a late answer from landing in the next case after its cache was
      // reset.
      EXPECT_TRUE(waitForSession(_newToken));
    }
  }
}

// The language is set before any session exists, so the manager has to remember it and put it into
// the session it registers.
TEST_F(UserManagerTest, FirstRegistrationAnnouncesLanguageThenSession) {
  _manager->setPreferredLanguage("pt-BR");
  const __KVRUserManager::Result result = _manager->authenticateDevice(false);
  ASSERT_TRUE(result._success);
  const __KVRUserSession& session = *result._value;
  // No device identifier was set in this test, so the manager made up a UUID for the registration.
  EXPECT_TRUE(__KVRUuid::isValidUuidString(session._deviceIdentifier, false)) << session._deviceIdentifier;
  EXPECT_EQ(session._langCode, "pt_BR");  // the form the backend is sent
  EXPECT_EQ(session._expirationDate - session._creationDate,
            __KVRTime::Duration(__KVRUserSession::kFreshnessMicroseconds));
  // Heard in the form getPreferredLanguage answers when it was set (no session yet), again in that form
  // with the new session, then the session: a Java layer may compare the text it hears.
  ASSERT_TRUE(_listener->waitForEvents(3));
  EXPECT_EQ(_listener->events(),
            (std::vector<std::string>{"language pt_BR", "language pt_BR", "session " + _newToken}));
  ASSERT_TRUE(_store->stored());
  EXPECT_EQ(_store->stored()->_jwtToken, _newToken);
  // The coordinator listens too: it now holds the identifier and the token.
  EXPECT_TRUE(waitUntil([&] { return _coordinator->jwtToken() == _newToken; }));
  EXPECT_EQ(_coordinator->getDeviceIdentifier(), session._deviceIdentifier);
}

// The identifier goes into the session, not into the request body, which carries only the client
// pair and the grant type. With no preferred language set, the session gets "en".
TEST_F(UserManagerTest, RegistersTheIdentifierItWasGiven) {
  _manager->setDeviceIdentifier("device-7");
  const __KVRUserManager::Result result = _manager->authenticateDevice(false);
  ASSERT_TRUE(result._success);
  EXPECT_EQ(result._value->_deviceIdentifier, "device-7");
  EXPECT_EQ(result._value->_langCode, "en");
  const auto transfers = _coordinator->transfers();
  ASSERT_EQ(transfers.size(), 1u);
  // Compared as raw text, so the order of the members and the absence of spaces count too.
  EXPECT_EQ(transfers[0].package->_request->_requestData,
            R"({"client_id":"client","client_secret":"credential","grant_type":"client_credentials"})");
}

struct FailureCase {
  const char* name;
  // An HTTP status, or -1 when no answer came from the backend at all.
  int code;
  std::string body;
  std::string error;
  bool keepsSession;
};

// The planted session is 60 seconds past its expiration, so the caller waits for the registration
// and gets its failure. An answer that refuses or cannot be read drops the session everywhere:
// store, cache, coordinator token and listeners. With code -1 all four stay as they were.
TEST_F(UserManagerTest, AFailedSynchronousRegistrationDropsTheSessionUnlessTheBackendWasUnreachable) {
  const std::vector<FailureCase> cases = {
      {"rejected", 400, "{}", "Request failed", false},
      {"unreadable answer", 200, R"({"token_type":"bearer"})", "Failed to parse device registration response", false},
      {"unreachable", -1, "", "Request failed", true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    _manager->resetCache();
    plantSession(-60);
    // Besides checking the session, this loads it into the manager's cache, so the case covers
    // dropping a cached session.
    ASSERT_TRUE(_manager->getUserSession());
    // Planting bypasses the coordinator, so its token is set by hand; otherwise it could not be
    // seen to be cleared or kept.
    _coordinator->setJwtToken("stored.token.text");
    // The listener keeps its events across the cases, so each case looks only at what was added
    // after this point.
    const size_t eventsBefore = _listener->eventCount();
    _coordinator->setDefaultAnswer(c.code, c.body);

    const __KVRUserManager::Result result = _manager->authenticateDevice(false);
    EXPECT_FALSE(result._success);
    EXPECT_EQ(result._error, c.error);
    EXPECT_FALSE(result._value);
    EXPECT_EQ(_store->hasSession(), c.keepsSession);
    EXPECT_EQ(static_cast<bool>(_manager->getUserSession()), c.keepsSession);
    if (c.keepsSession) {
      EXPECT_EQ(_coordinator->jwtToken(), "stored.token.text");
      EXPECT_EQ(_listener->eventCount(), eventsBefore);
    } else {
      ASSERT_TRUE(_listener->waitForEvents(eventsBefore + 1));
      EXPECT_EQ(_listener->events().back(), "session null");
      EXPECT_TRUE(waitUntil([&] { return _coordinator->jwtToken().empty(); }));
    }
  }
}

// With 30 seconds left the call succeeds with the old session before the refresh is answered. A
// 400, which drops the session in a synchronous registration, must change nothing here.
TEST_F(UserManagerTest, AFailedBackgroundRefreshKeepsTheSession) {
  LogCapture log;
  plantSession(30);
  _coordinator->setJwtToken("stored.token.text");
  _coordinator->setDefaultAnswer(400, "{}");
  const size_t writes = _store->writes();
  const __KVRUserManager::Result result = _manager->authenticateDevice(false);
  ASSERT_TRUE(result._success);
  EXPECT_EQ(result._value->_jwtToken, "stored.token.text");
  // The log line is the sign that the refresh has failed; the checks below would prove nothing if
  // they ran before it.
  ASSERT_TRUE(waitUntil([&] { return log.contains(LogLevel::Info, "Failed to refresh auth token"); }));
  EXPECT_EQ(_manager->getUserSession()->_jwtToken, "stored.token.text");
  EXPECT_TRUE(_store->hasSession());
  EXPECT_EQ(_store->writes(), writes);
  EXPECT_EQ(_coordinator->jwtToken(), "stored.token.text");
  EXPECT_EQ(_listener->eventCount(), 0u);
}

// Two reasons to ignore a session: a creation date one second ahead of the clock, and no token at
// all. Neither makes the manager delete the stored entry.
TEST_F(UserManagerTest, StoredSessionsThatAreNotValidAreIgnoredButKept) {
  __KVRUserSession future = plantSession(600);
  future._creationDate = _clock.now() + __KVRTime::Duration(kSecond);
  _store->plant(future);
  EXPECT_FALSE(_manager->getUserSession());
  EXPECT_TRUE(_store->hasSession());
  _store->plant(__KVRUserSession());
  EXPECT_FALSE(_manager->getUserSession());
  EXPECT_TRUE(_store->hasSession());
}

TEST_F(UserManagerTest, ANewDeviceIdentifierDropsTheSession) {
  LogCapture log;
  plantSession(600);
  // Loads the session into the cache. Without this, a new identifier would leave the stored
  // session alone, as SettingsMadeBeforeLoadingLeaveTheStoredSessionAsItIs shows.
  ASSERT_TRUE(_manager->getUserSession());
  // Same identifier as in the session, so nothing is dropped or announced.
  _manager->setDeviceIdentifier("stored-device");
  EXPECT_TRUE(_manager->getUserSession());
  EXPECT_EQ(_listener->eventCount(), 0u);

  _manager->setDeviceIdentifier("");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Device identifier is not set, will use a random UUID on every register request"));
  EXPECT_FALSE(_store->hasSession());
  ASSERT_TRUE(_listener->waitForEvents(1));
  EXPECT_EQ(_listener->events(), std::vector<std::string>{"session null"});
  // Nothing cached any more, so the stored session (none now) is looked up again.
  EXPECT_FALSE(_manager->getUserSession());
}

TEST_F(UserManagerTest, PreferredLanguageGoesIntoTheCachedSession) {
  LogCapture log;
  plantSession(600);
  _manager->setPreferredLanguage("de-CH");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "user session doesn't exist - will update on new session"));
  EXPECT_EQ(_manager->getPreferredLanguage(), "de_CH");
  // Announced now, so that the translators follow it, in the form getPreferredLanguage answers.
  ASSERT_TRUE(_listener->waitForEvents(1));
  EXPECT_EQ(_listener->events(), std::vector<std::string>{"language de_CH"});

  // From here the loaded session's own language, "fr", takes the place of the one set earlier.
  ASSERT_TRUE(_manager->getUserSession());
  EXPECT_EQ(_manager->getPreferredLanguage(), "fr");
  _manager->setPreferredLanguage("de-CH");
  // The cached session keeps the text as given, with the hyphen, whereas without a session the
  // manager answered "de_CH".
  EXPECT_EQ(_manager->getUserSession()->_langCode, "de-CH");
  EXPECT_EQ(_store->stored()->_langCode, "de-CH");
  EXPECT_EQ(_manager->getPreferredLanguage(), "de-CH");
  ASSERT_TRUE(_listener->waitForEvents(2));
  EXPECT_EQ(_listener->events(), (std::vector<std::string>{"language de_CH", "language de-CH"}));

  _manager->setPreferredLanguage("de-CH");
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Trying to set the same preferred language - won't update"));
  _manager->resetCache();
  EXPECT_EQ(_manager->getPreferredLanguage(), "");
  // The callback ran for each of the three calls, even the one that changed nothing, and once with
  // an empty text for the reset. Loading the session with "fr" did not call it.
  EXPECT_EQ(_languagesApplied, (std::vector<std::string>{"de-CH", "de-CH", "de-CH", ""}));
  EXPECT_EQ(_listener->eventCount(), 2u);
}

// Neither setting is merged into a session that is loaded later: the stored identifier and
// language win, and nothing is written back.
TEST_F(UserManagerTest, SettingsMadeBeforeLoadingLeaveTheStoredSessionAsItIs) {
  plantSession(600);
  _manager->setDeviceIdentifier("new-device");
  _manager->setPreferredLanguage("it");
  const auto session = _manager->getUserSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->_deviceIdentifier, "stored-device");
  EXPECT_EQ(session->_langCode, "fr");
  EXPECT_EQ(_manager->getPreferredLanguage(), "fr");
  EXPECT_EQ(_store->writes(), 0u);
}

TEST_F(UserManagerTest, RegistrationsNeverOverlap) {
  _coordinator->holdTransfers(true);
  auto first = std::async(std::launch::async, [&] { return _manager->authenticateDevice(false); });
  // Makes sure the first registration is in flight before the second call starts.
  ASSERT_TRUE(_coordinator->waitForTransfers(1));
  auto second = std::async(std::launch::async, [&] { return _manager->authenticateDevice(false); });
  _coordinator->holdTransfers(false);
  const auto firstResult = first.get();
  const auto secondResult = second.get();
  ASSERT_TRUE(firstResult._success);
  ASSERT_TRUE(secondResult._success);
  // Compares pointers: the second call gets the very session the first one registered, which is
  // fresh by then and needs no request of its own.
  EXPECT_EQ(firstResult._value, secondResult._value);
  EXPECT_EQ(registrations(), 1u);
}

TEST_F(UserManagerTest, WithoutACoordinatorTheDeviceIsOffline) {
  auto manager = std::make_shared<__KVRUserManager>(std::make_shared<__KVRNonVersionedRequests>(nullptr), _store);
  EXPECT_EQ(manager->authenticateDevice(false)._error, "No Internet");
  // -kDay / kSecond is -86400 seconds, one day past the expiration and so within the offline
  // grace.
  plantSession(-kDay / kSecond);
  EXPECT_TRUE(manager->authenticateDevice(false)._success);
  manager->stopQueue();
  // A stopped queue runs nothing: the operations give their initial results.
  EXPECT_FALSE(manager->authenticateDevice(false)._success);
  EXPECT_EQ(manager->authenticateDevice(false)._error, "");
  EXPECT_FALSE(manager->getUserSession());
  EXPECT_EQ(manager->getPreferredLanguage(), "");
}

}  // namespace
