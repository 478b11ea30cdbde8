// The coordinator's cycle, responses, holds and settings, with transfers answered from a script and
// cycles run by hand.
#include "network/network_coordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fake_package_store.h"
#include "log_capture.h"
#include "network/user_session.h"
#include "scripted_network_coordinator.h"
#include "wait_until.h"

namespace {

using KVR::test::FakePackageStore;
using KVR::test::ResponseLog;
using KVR::test::ScriptedNetworkCoordinator;

// Drives the coordinator one cycle at a time with scripted answers, so that dispatch order,
// back-off, token changes and row deletion can be checked by exact cycle and transfer counts. The
// fixture ties one in-memory store, one scripted coordinator and one response log together: a test
// sends, runs cycles, and waits before it reads results, because transfers are answered on other
// threads. Holding transfers keeps packages in flight and their slots taken. The settings tests
// use the real coordinator and read its log to learn which values it took. Back-offs are multiples
// of this constant, two cycles.
constexpr int64_t kFlushCycles = 2;

class NetworkCoordinatorTest : public ::testing::Test {
 protected:
  // Storage has to be set before start, so it is done here and starting is left to the tests. The
  // members have their default values by the time this body runs.
  NetworkCoordinatorTest() { _coordinator->initializeStorage(_store); }

  // The hold is lifted first because stop waits for packages in flight, and a held transfer would
  // not finish. For a coordinator that is already stopped, stop just writes a log line.
  void TearDown() override {
    _coordinator->holdTransfers(false);
    _coordinator->stop();
  }

  void startWithToken(const std::string& token = "token-1") {
    _coordinator->setDeviceIdentifier("device-1");
    _coordinator->setJwtToken(token);
    _coordinator->start();
  }

  // A retry count of -1 lets the coordinator choose: 8 for Normal, 128 for High, no limit for a
  // persistent package. The body is fixed, so two sends to one path count as duplicates while the
  // first is still queued.
  void send(const std::string& path, __KVRHttpPriority priority = __KVRHttpPriority::Normal,
            bool persistent = false, bool auth = true, int retries = -1) {
    _coordinator->sendApiRequest(
        std::make_shared<__KVRApiRequest>(path, __KVRHttpMethod::Post, "{}", __KVRApiTaskType::Data), priority,
        persistent, auth, _responses.callback(), retries);
  }

  // Runs cycles until `count` transfers have happened, giving each one the time to be answered.
  // Returns the cycle of every transfer.
  std::vector<int64_t> cyclesOfTransfers(size_t count, int maxCycles = 100000) {
    // A cycle that starts three transfers adds its number three times. The result may be shorter
    // than `count` when maxCycles runs out, or longer when the last cycle starts several, so
    // callers that need an exact number check the size.
    std::vector<int64_t> cycles;
    for (int i = 0; i < maxCycles && cycles.size() < count; ++i) {
      const size_t before = _coordinator->transferCount();
      _coordinator->runCycle();
      // Without this wait a failed package might be put back one or more cycles late, and the
      // distances between attempts would vary from run to run.
      _coordinator->waitIdle();
      for (size_t n = before; n < _coordinator->transferCount(); ++n) cycles.push_back(_coordinator->cycle());
    }
    return cycles;
  }

  std::shared_ptr<FakePackageStore> _store = std::make_shared<FakePackageStore>();
  std::shared_ptr<ScriptedNetworkCoordinator> _coordinator =
      std::make_shared<ScriptedNetworkCoordinator>(kFlushCycles);
  // Declared last and so destroyed first. TearDown has stopped the coordinator by then, so the
  // packages that report here have ended.
  ResponseLog _responses;
};

TEST_F(NetworkCoordinatorTest, RejectsRequestsWhileStopped) {
  KVR::test::LogCapture log;
  send("/early", __KVRHttpPriority::Normal, true);
  ASSERT_TRUE(_responses.waitFor(1));
  auto rejected = _responses.responses().front();
  EXPECT_EQ(rejected->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(rejected->_message, "Rejecting request");
  EXPECT_EQ(rejected->_details, "Network coordinator is not started");
  // The request was persistent, yet nothing was saved: the refusal comes before the package
  // reaches the store, so it will not turn up after a restart either.
  EXPECT_EQ(_store->saves(), 0u);

  // Stop before start and a second start are both harmless: each leaves the state as it is and
  // writes one verbose line.
  _coordinator->stop();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "NetworkCoordinator is not started, won't stop again"));
  startWithToken();
  _coordinator->start();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "NetworkCoordinator is already started, will not start again"));
  _coordinator->stop();
  send("/late");
  // Two answers in total, one for the request sent before start and one for the request sent after
  // stop.
  ASSERT_TRUE(_responses.waitFor(2));
  EXPECT_EQ(_responses.responses().back()->_message, "Rejecting request");
  EXPECT_EQ(_coordinator->queuedCount(), 0u);
}

TEST_F(NetworkCoordinatorTest, RequestWithoutUrlIsRefused) {
  // The fixture's coordinator has a base URL, so this case needs one of its own. TearDown does not
  // know it, hence the stop at the end of the test.
  auto coordinator = std::make_shared<ScriptedNetworkCoordinator>(kFlushCycles, 600, "");
  coordinator->start();
  coordinator->sendApiRequest(std::make_shared<__KVRApiRequest>("", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data),
                              __KVRHttpPriority::Normal, false, false, _responses.callback(), -1);
  // No cycle has been run, so the refusal must come when the request is sent and not at dispatch.
  ASSERT_TRUE(_responses.waitFor(1));
  EXPECT_EQ(_responses.responses().front()->_message, "Invalid request - URL does not exist.");
  EXPECT_EQ(_responses.responses().front()->_code, __KVRHttpResponseCode::Retryable);
  coordinator->stop();
}

TEST_F(NetworkCoordinatorTest, SuccessCompletesThePackageAndDeletesItsRow) {
  startWithToken();
  _coordinator->setDefaultAnswer(201, "{\"ok\":1}");
  send("/uploads", __KVRHttpPriority::Normal, true);
  _coordinator->runCycle();
  ASSERT_TRUE(_responses.waitFor(1));
  EXPECT_EQ(_responses.responses().front()->_body, "{\"ok\":1}");
  auto transfers = _coordinator->transfers();
  ASSERT_EQ(transfers.size(), 1u);
  EXPECT_EQ(transfers[0].url, "https://backend.test/api/v8/uploads");
  EXPECT_EQ(transfers[0].jwtToken, "token-1");
  EXPECT_EQ(transfers[0].deviceIdentifier, "device-1");
  // One save and no rows together show that the row was written and then deleted, not that it was
  // never written. The row count is read with no further wait, so the row has to be gone before
  // the callback is told.
  EXPECT_EQ(_store->saves(), 1u);
  EXPECT_EQ(_store->rowCount(), 0u);
}

TEST_F(NetworkCoordinatorTest, DispatchesByPriorityThenNewestWithinFourSlots) {
  startWithToken();
  // With answers held back, the four packages of the first cycle keep their slots while the test
  // looks at them.
  _coordinator->holdTransfers(true);
  for (int i = 0; i < 10; ++i) send("/n/" + std::to_string(i));
  send("/urgent", __KVRHttpPriority::Highest);
  _coordinator->runCycle();
  ASSERT_TRUE(_coordinator->waitForTransfers(4));
  // A second cycle with no free slot must not start a fifth transfer.
  _coordinator->runCycle();
  // The four dispatcher threads record their transfers in any order.
  std::set<std::string> urls;
  for (const auto& transfer : _coordinator->transfers()) urls.insert(transfer.url);
  const std::string api = "https://backend.test/api/v8";
  // The urgent request was sent last but goes first by priority. The three slots left go to the
  // newest of the ten: 9, 8 and 7.
  EXPECT_EQ(urls, (std::set<std::string>{api + "/urgent", api + "/n/9", api + "/n/8", api + "/n/7"}));
  EXPECT_EQ(_coordinator->availablePackageSlots(), 0);
  _coordinator->holdTransfers(false);
  ASSERT_TRUE(_coordinator->waitIdle());
  // Seven packages are left. With at most four in flight, one further cycle after these two is
  // enough to finish them.
  _coordinator->runCycle(2);
  ASSERT_TRUE(_coordinator->waitIdle());
  _coordinator->runCycle();
  ASSERT_TRUE(_responses.waitFor(11));
}

// `transfers` is the first attempt plus the retries, and `ends` tells whether the callback hears
// of a failure after them. A code of -1 stands for a transfer that failed without an HTTP status.
struct RetryCase {
  const char* name;
  __KVRHttpPriority priority;
  bool persistent;
  bool auth;
  int retries;
  int code;
  size_t transfers;
  bool ends;
};

TEST_F(NetworkCoordinatorTest, FailuresAreRetriedAfterALinearBackOffOrEnd) {
  startWithToken();
  // The first case leaves the retries to the coordinator: 8 for Normal, so 9 transfers. Explicit
  // counts of 3, 0 and 2 give 4, 1 and 3. The persistent package has no limit, so its 6 is just
  // the number of attempts watched. It must stay last, because its package lives on and its
  // retries would be counted in any case after it.
  const std::vector<RetryCase> cases = {
      {"normal 503", __KVRHttpPriority::Normal, false, true, -1, 503, 9, true},
      {"token request 401", __KVRHttpPriority::Highest, false, false, 3, 401, 4, true},
      {"no retries", __KVRHttpPriority::Normal, false, true, 0, 429, 1, true},
      {"transport failure", __KVRHttpPriority::Low, false, true, 2, -1, 3, true},
      {"persistent 503 never ends", __KVRHttpPriority::Normal, true, true, -1, 503, 6, false},
  };
  for (const auto& c : cases) {
    const size_t responsesBefore = _responses.count();
    const size_t transfersBefore = _coordinator->transferCount();
    _coordinator->setDefaultAnswer(c.code);
    send(std::string("/retry/") + c.name, c.priority, c.persistent, c.auth, c.retries);
    std::vector<int64_t> cycles = cyclesOfTransfers(c.transfers, 1000);
    ASSERT_EQ(cycles.size(), c.transfers) << c.name;
    for (size_t n = 1; n < cycles.size(); ++n) {
      // The wait grows by one flush interval per failure: 2 cycles, then 4, then 6. A first
      // attempt in cycle 1 is followed by attempts in cycles 3, 7 and 13.
      EXPECT_EQ(cycles[n] - cycles[n - 1], kFlushCycles * static_cast<int64_t>(n)) << c.name << " attempt " << n;
    }
    // Runs long enough for one more attempt if one is due. The persistent case has made 6
    // transfers, so its next wait is 12 cycles; 2 * 6 + 1 = 13 cycles cover that one but not the
    // one after it. A package that has ended adds none.
    _coordinator->runCycle(static_cast<int>(kFlushCycles * c.transfers) + 1);
    _coordinator->waitIdle();
    EXPECT_EQ(_coordinator->transferCount(), transfersBefore + c.transfers + (c.ends ? 0 : 1)) << c.name;
    EXPECT_EQ(_responses.count(), responsesBefore + (c.ends ? 1 : 0)) << c.name;
    if (c.ends) {
      EXPECT_EQ(KVR::toInteger(_responses.responses().back()->_code), c.code) << c.name;
    }
    // A package that is still being retried keeps its row, so it would survive a restart.
    if (!c.ends) {
      EXPECT_EQ(_store->rowCount(), 1u) << c.name;
    }
  }
}

// `message` goes into the scripted answer with the code. For 307 it is the message that marks the
// answer as a refused redirect.
struct DropCase {
  int code;
  const char* message;
  bool rowDeleted;
};

// Every drop ends the package for this run; only a final refusal also deletes its row, so that a
// server error or a misconfigured redirect does not lose an upload for good.
TEST_F(NetworkCoordinatorTest, DropsEndAPersistentPackageButOnlyFinalRefusalsDeleteItsRow) {
  startWithToken();
  const std::vector<DropCase> cases = {
      {301, "", false}, {302, "", false}, {303, "", false}, {305, "", false}, {308, "", false},
      {500, "", false}, {307, __KVRApiResponse::kRedirectRefusedMessage, false}, {400, "", true}, {404, "", true},
  };
  for (const DropCase& c : cases) {
    const size_t before = _responses.count();
    // Kept rows pile up from case to case, so each case is measured against the count before it:
    // the first seven add a row each, and the 400 and 404 leave the total at seven.
    const size_t rowsBefore = _store->rowCount();
    _coordinator->setDefaultAnswer(c.code, "{}", c.message);
    send("/drop/" + std::to_string(c.code), __KVRHttpPriority::Normal, true);
    _coordinator->runCycle();
    ASSERT_TRUE(_responses.waitFor(before + 1)) << c.code;
    _coordinator->waitIdle();
    EXPECT_EQ(KVR::toInteger(_responses.responses().back()->_code), c.code);
    EXPECT_EQ(_store->rowCount(), rowsBefore + (c.rowDeleted ? 0 : 1)) << c.code;
  }
  // One transfer per case: none of these codes is retried, 500 included, although 503 is.
  EXPECT_EQ(_coordinator->transferCount(), cases.size());
  EXPECT_EQ(_coordinator->queuedCount() + _coordinator->onHoldCount(), 0u);
}

// A captive portal answers every request with its own page, often with 200: nothing was delivered.
TEST_F(NetworkCoordinatorTest, AnHtmlPageIsARetryableFailureWhateverItsStatus) {
  startWithToken();
  const std::vector<int> codes = {200, 404, 401};
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    const size_t transfersBefore = _coordinator->transferCount();
    // The message marks the answer as an unexpected page, and it outweighs the code: 200 would
    // otherwise complete the package, 404 would delete its row and 401 would drop the token. The
    // default answer set next serves the second attempt.
    _coordinator->queueAnswer(code, "<HTML>", __KVRApiResponse::kUnexpectedHtmlMessage);
    _coordinator->setDefaultAnswer(201);
    send("/portal/" + std::to_string(code), __KVRHttpPriority::Normal, true);
    const std::vector<int64_t> cycles = cyclesOfTransfers(2, 100);
    ASSERT_EQ(cycles.size(), 2u) << code;
    // The distance of the first back-off, so the page was treated like any other retryable
    // failure.
    EXPECT_EQ(cycles[1] - cycles[0], kFlushCycles) << code;
    ASSERT_TRUE(_responses.waitFor(i + 1)) << code;
    // One answer per package: the caller hears of the delivery and not of the page before it.
    EXPECT_EQ(_responses.count(), i + 1) << code;
    EXPECT_TRUE(_responses.responses().back()->isSuccess()) << code;
    EXPECT_EQ(_coordinator->transferCount(), transfersBefore + 2) << code;
    EXPECT_EQ(_store->rowCount(), 0u) << code;
  }
  // The 401 that came with a page did not count against the token.
  EXPECT_EQ(_coordinator->invalidTokens().size(), 0u);
}

TEST_F(NetworkCoordinatorTest, UnauthorizedResponsesHoldPackagesUntilANewToken) {
  startWithToken("old");
  int registrations = 0;
  _coordinator->addUnauthorizedResponseCallback([&](std::shared_ptr<__KVRApiResponse> response) {
    ++registrations;
    EXPECT_EQ(response->_code, __KVRHttpResponseCode::Unauthorized);
  });
  // Both packages must leave with the old token before either is answered; otherwise the first 401
  // would clear the token and the second package would not be sent at all.
  _coordinator->holdTransfers(true);
  send("/a");
  send("/b", __KVRHttpPriority::Normal, true);
  _coordinator->runCycle();
  ASSERT_TRUE(_coordinator->waitForTransfers(2));
  _coordinator->queueAnswer(401);
  _coordinator->queueAnswer(401);
  _coordinator->holdTransfers(false);
  ASSERT_TRUE(_coordinator->waitIdle());
  // Two rejections, one callback: the first 401 retires the token, and the second concerns a token
  // already known to be invalid, so no second registration is asked for.
  EXPECT_EQ(registrations, 1);
  EXPECT_EQ(_coordinator->jwtToken(), "");
  EXPECT_EQ(_coordinator->invalidTokens(), std::set<std::string>({"old"}));
  // The package that met the 401 first waits for a token. The other one is still to be retried and
  // joins it in the next cycle.
  EXPECT_EQ(_coordinator->awaitingAuthenticationCount(), 1u);
  _coordinator->runCycle();  // the second goes back on the queue, and is held at dispatch
  ASSERT_TRUE(_coordinator->waitIdle());
  EXPECT_EQ(_coordinator->awaitingAuthenticationCount(), 2u);
  EXPECT_EQ(_coordinator->transferCount(), 2u);
  // Neither caller has been told anything; a rejected token delays a package but does not end it.
  EXPECT_EQ(_responses.count(), 0u);

  _coordinator->setJwtToken("new");
  // A single cycle after the new token sends both, which makes two rejected transfers and two
  // accepted ones.
  _coordinator->runCycle();
  ASSERT_TRUE(_responses.waitFor(2));
  auto transfers = _coordinator->transfers();
  ASSERT_EQ(transfers.size(), 4u);
  EXPECT_EQ(transfers[2].jwtToken, "new");
  EXPECT_EQ(transfers[3].jwtToken, "new");
  EXPECT_EQ(registrations, 1);
  EXPECT_TRUE(_responses.responses().back()->isSuccess());
}

TEST_F(NetworkCoordinatorTest, BadStreakHoldsQueuedPackagesAndAGoodStreakReleasesThem) {
  KVR::test::LogCapture log(KVR::LogLevel::Info);
  startWithToken();
  _coordinator->setDefaultAnswer(404);
  for (int i = 0; i < 10; ++i) send("/bad/" + std::to_string(i));
  // With four slots, ten packages can go out as 4 + 4 + 2. A 404 ends its package, so none of them
  // is left in the queue to be counted with the fresh ones below.
  cyclesOfTransfers(10, 10);
  ASSERT_EQ(_coordinator->requestsFailedInARow(), 10);
  _coordinator->setDefaultAnswer(200);
  send("/fresh-1");
  send("/fresh-2");
  _coordinator->runCycle();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Info, "BAD STREAK! un-scheduling all waiting 2 packages from the dispatch queue"));
  EXPECT_TRUE(_coordinator->isBackingOff());
  ASSERT_TRUE(_responses.waitFor(12));  // never failed, so released and dispatched in the same cycle
  _coordinator->waitIdle();
  // The successes of the last cycle are judged at the start of a new one, so one more cycle is
  // needed before the back-off is seen to end.
  _coordinator->runCycle();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Info, "GOOD STREAK! reseting backoffs"));
  EXPECT_FALSE(_coordinator->isBackingOff());
}

TEST_F(NetworkCoordinatorTest, OfflineHoldsEverythingUntilConnectivityReturns) {
  startWithToken();
  send("/queued");
  _coordinator->setHasInternet(false);
  EXPECT_FALSE(_coordinator->hasInternet());
  send("/offline", __KVRHttpPriority::High);
  // The package that was already queued moves to hold when the connection goes, and the one sent
  // while offline goes there directly.
  EXPECT_EQ(_coordinator->onHoldCount(), 2u);
  _coordinator->runCycle(3);
  EXPECT_EQ(_coordinator->transferCount(), 0u);
  _coordinator->setHasInternet(true);
  // The return of the connection puts both back on the queue at once, without a cycle.
  EXPECT_EQ(_coordinator->queuedCount(), 2u);
  send("/low", __KVRHttpPriority::Low);
  // A Low package starts on hold even when online. The cycle below still delivers it along with
  // the other two.
  EXPECT_EQ(_coordinator->onHoldCount(), 1u);
  _coordinator->runCycle();
  ASSERT_TRUE(_responses.waitFor(3));
}

TEST_F(NetworkCoordinatorTest, RetryCountsByPriorityAndPersistence) {
  startWithToken();
  // Retry counts are read while the first attempts are still unanswered, so no failure has changed
  // them. TearDown lifts the hold.
  _coordinator->holdTransfers(true);
  send("/r1", __KVRHttpPriority::Normal);
  send("/r2", __KVRHttpPriority::High);
  send("/r3", __KVRHttpPriority::High, true);
  send("/r4", __KVRHttpPriority::High, true, true, 0);
  _coordinator->runCycle();
  ASSERT_TRUE(_coordinator->waitForTransfers(4));
  // Keyed by URL, since the four transfers are recorded in no fixed order.
  std::map<std::string, int> retries;
  for (const auto& transfer : _coordinator->transfers()) retries[transfer.url] = transfer.package->_retriesLeft;
  const std::string api = "https://backend.test/api/v8";
  EXPECT_EQ(retries[api + "/r1"], 8);
  EXPECT_EQ(retries[api + "/r2"], 128);
  EXPECT_EQ(retries[api + "/r3"], -1);
  // An explicit count wins over persistence: 0 stays 0, where -1 would have meant no limit.
  EXPECT_EQ(retries[api + "/r4"], 0);
}

TEST_F(NetworkCoordinatorTest, TokensReplacedBecomeInvalid) {
  _coordinator->setJwtToken("first");
  _coordinator->setJwtToken("second");
  EXPECT_EQ(_coordinator->invalidTokens(), std::set<std::string>({"first"}));
  // Using a token again takes it off the invalid list and puts the one it replaces there, so the
  // current token is not itself listed as invalid.
  _coordinator->setJwtToken("first");
  EXPECT_EQ(_coordinator->invalidTokens(), std::set<std::string>({"second"}));
  EXPECT_EQ(_coordinator->jwtToken(), "first");

  auto session = std::make_shared<__KVRUserSession>();
  session->_deviceIdentifier = "device-9";
  session->_jwtToken = "third";
  _coordinator->onUserManagerUserSessionUpdated(session);
  EXPECT_EQ(_coordinator->getDeviceIdentifier(), "device-9");
  EXPECT_EQ(_coordinator->jwtToken(), "third");
  // A null session means signed out: both the identifier and the token are cleared.
  _coordinator->onUserManagerUserSessionUpdated(nullptr);
  EXPECT_EQ(_coordinator->getDeviceIdentifier(), "");
  EXPECT_EQ(_coordinator->jwtToken(), "");
}

TEST_F(NetworkCoordinatorTest, DuplicateOfAQueuedRequestReplacesIt) {
  startWithToken();
  send("/same");
  send("/same");
  _coordinator->runCycle();
  // Two answers for one transfer: the first tells a caller that its package was discarded, the
  // second brings the real result. A caller whose request is replaced is therefore not left
  // waiting.
  ASSERT_TRUE(_responses.waitFor(2));
  auto first = _responses.responses().front();
  EXPECT_EQ(first->_code, __KVRHttpResponseCode::Undefined);
  EXPECT_EQ(first->_details, "Package was discarded due to signature collision");
  EXPECT_EQ(_coordinator->transferCount(), 1u);
}

TEST_F(NetworkCoordinatorTest, StopWaitsForPackagesInFlightAndKeepsTheirRows) {
  startWithToken();
  _coordinator->holdTransfers(true);
  send("/in-flight", __KVRHttpPriority::Normal, true);
  _coordinator->runCycle();
  ASSERT_TRUE(_coordinator->waitForTransfers(1));
  // Sent after the cycle, so this package is still queued when stop begins and the two ways of
  // ending can be told apart.
  send("/queued", __KVRHttpPriority::Normal, true);
  _coordinator->setDefaultAnswer(503);
  // Stop blocks until the held transfer ends, so another thread has to release it. That thread
  // waits for the first answer, which can only come from the queued package; stop must therefore
  // clear the queue before it waits for the transfers.
  std::thread releaser([this] {
    KVR::test::waitUntil([this] { return _responses.count() >= 1; });
    _coordinator->holdTransfers(false);
  });
  _coordinator->stop();
  releaser.join();
  ASSERT_EQ(_responses.count(), 2u);
  EXPECT_EQ(_responses.responses()[0]->_details, "Package was discarded on queue clear (from queue)");
  // A 503 would normally lead to a retry. During stop it is passed to the caller as it is, and the
  // row remains for the next run.
  EXPECT_EQ(KVR::toInteger(_responses.responses()[1]->_code), 503);
  EXPECT_EQ(_coordinator->availablePackageSlots(), 4);
  EXPECT_EQ(_store->rowCount(), 2u);
}

struct PeriodCase {
  double period;
  bool accepted;
};

TEST(NetworkCoordinatorSettingsTest, UnusablePeriodsAreRefusedAndThePreviousOneStays) {
  auto coordinator = std::make_shared<__KVRNetworkCoordinator>("");
  // 0.25 appears twice to show that a repeated value is accepted but not reported as a change. The
  // lower limit lies at one microsecond: 1e-7 is refused and 0.000001 is taken.
  const std::vector<PeriodCase> cases = {
      {0.25, true},
      {0.25, true},
      {0.0, false},
      {-1.0, false},
      {1e-7, false},
      {std::nan(""), false},
      {std::numeric_limits<double>::infinity(), false},
      {1e300, false},
      {0.000001, true},
  };
  double previous = 0.1;
  for (const auto& c : cases) {
    // A new capture for each case, so a message from an earlier case cannot satisfy a check here.
    KVR::test::LogCapture log;
    __KVRNetworkCoordinatorSettings settings;
    settings._networkCoordinatorDispatchPeriod = c.period;
    // The flushing period is unusable in every case, which shows that the two periods are judged
    // apart: a bad one does not stop a good dispatch period from taking effect.
    settings._networkCoordinatorFlushingPeriod = std::nan("");
    coordinator->updateConfiguration(settings);
    EXPECT_EQ(log.contains(KVR::LogLevel::Warning, "Ignoring networkCoordinatorDispatchPeriod"), !c.accepted)
        << c.period;
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Ignoring networkCoordinatorFlushingPeriod"));
    const bool changes = c.accepted && c.period != previous;
    char expected[64];
    // The text has two decimals, so one microsecond is reported as "0.00 sec."
    std::snprintf(expected, sizeof(expected), "Changed NetworkCoordinator dispatch period to %.2f sec.", c.period);
    EXPECT_EQ(log.contains(KVR::LogLevel::Info, "Changed NetworkCoordinator dispatch period"), changes) << c.period;
    if (changes) {
      EXPECT_TRUE(log.contains(KVR::LogLevel::Info, expected));
    }
    if (c.accepted) previous = c.period;
  }
  coordinator->stop();
}

TEST(NetworkCoordinatorSettingsTest, AnUnusableSlowTransferRuleIsRefused) {
  auto coordinator = std::make_shared<__KVRNetworkCoordinator>("");
  // Zero, negative, not a number and too large: a window has to be a positive length of time the
  // coordinator can work with.
  for (const double window : {0.0, -1.0, std::nan(""), 1e308}) {
    KVR::test::LogCapture log;
    __KVRNetworkCoordinatorSettings settings;
    settings._transferLimits._slowWindowSeconds = window;
    coordinator->updateConfiguration(settings);
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Ignoring a slow-transfer rule")) << window;
  }
  KVR::test::LogCapture log;
  // The default settings must pass the same check, or every coordinator left at its defaults would
  // log the warning.
  coordinator->updateConfiguration(__KVRNetworkCoordinatorSettings());
  EXPECT_FALSE(log.contains(KVR::LogLevel::Warning, "Ignoring a slow-transfer rule"));
  coordinator->stop();
}

TEST(NetworkCoordinatorSettingsTest, DerivedCycleCounts) {
  __KVRNetworkCoordinatorSettings settings;
  EXPECT_EQ(settings.dispatchPeriodMicroseconds(), 100000);
  // 50 cycles of 0.1 seconds make a flush every 5 seconds.
  EXPECT_EQ(settings.flushCycles(), 50);
  EXPECT_EQ(settings.reportInterval(), 600);
  settings._networkCoordinatorFlushingPeriod = 0.01;
  // 0.01 / 0.1 is a tenth of a cycle and would round to 0; the count is kept at 1 or more.
  EXPECT_EQ(settings.flushCycles(), 1);
  settings._networkCoordinatorFlushingPeriod = 0.25;
  EXPECT_EQ(settings.flushCycles(), 3);  // 2.5 rounds away from zero
}

}  // namespace
