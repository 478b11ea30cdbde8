// The life cycle through device registration: the real coordinator and user manager against the
// loopback backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "configuration/analytics_configuration.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "kavlor_fixture.h"
#include "log_capture.h"
#include "loopback_backend.h"
#include "network/network_coordinator.h"
#include "network/user_manager.h"
#include "network/user_session.h"
#include "services/analytics_manager.h"
#include "services/analytics_storage.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::LoopbackAnswer;
using KVR::test::waitUntil;

// Also the key for requestCount(), so the answer set and the requests counted belong to the same
// path.
constexpr const char* kRegistrationPath = "/api/v8/auth/token";

class KavlorRegistrationTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the backend already has its URL. The two environments get
  // different secrets, so the request body shows which one was picked.
  KavlorRegistrationTest() {
    params = KVR::test::completeParams(files, recorder);
    params._baseUrl = backend.baseUrl();
    params._deviceIdentifier = "device-1";
    params._clientCredentials[static_cast<int>(__KavlorEnvironment::Development)] = "dev-secret";
    params._clientCredentials[static_cast<int>(__KavlorEnvironment::Production)] = "prod-secret";
    core->setParams(params);
  }

  // The same parameters with a state callback that records, then reacts (on "KavlorQueue").
  void reactToStates(std::function<void(__KavlorState)> reaction) {
    // A copy, so the fixture's own parameters keep the plain recording callback.
    __KavlorParams reacting = params;
    // Recording comes before reacting: a start() or stop() called by the reaction reports its
    // states after the one that set it off, and the recorded order stays true.
    reacting._stateCallback = [record = recorder.callback(), reaction](__KavlorState state) {
      record(state);
      reaction(state);
    };
    core->setParams(reacting);
  }

  // Runs what is queued on "KavlorQueue" now, and what that queues in turn.
  void drainCoreQueue() {
    // An empty synchronous task returns only once the tasks ahead of it have run. The second one
    // covers what those tasks queued; work queued a third level down is not waited for.
    core->_queue->dispatchSync([] {});
    core->_queue->dispatchSync([] {});
  }

  void acceptRegistrations() {
    backend.setAnswer(kRegistrationPath, LoopbackAnswer::json(200, KVR::test::registrationAnswer(token)));
  }

  // The count covers every report since the fixture was made, not since the last wait. A second
  // run after a stop is therefore awaited with 7: three reports, the Off, three more. False means
  // the wait timed out.
  bool waitForStates(size_t count) {
    return waitUntil([&] { return recorder.states().size() >= count; });
  }

  static bool contains(const std::vector<std::string>& steps, const std::string& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }

  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  __KavlorParams params;
  KVR::test::LoopbackBackend backend;
  KVR::test::WiringTrace trace;
  std::string token = KVR::test::makeJwt("device-1");
  // Declared last and so destroyed first: its destructor can still report Off to the recorder and
  // steps to the trace, and the backend still answers while the coordinator stops.
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
};

TEST_F(KavlorRegistrationTest, AnAcceptedRegistrationStartsTheManagersAndRuns) {
  acceptRegistrations();
  LogCapture log;
  core->start();
  // start() does not wait for the backend's answer, so the states have to be awaited before they
  // are compared.
  ASSERT_TRUE(waitForStates(3));
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(core->_state.load(), __KavlorState::Running);
  EXPECT_TRUE(contains(trace.steps(), "start _appStateManager"));
  EXPECT_TRUE(contains(trace.steps(), "start _obstacleManager"));
  EXPECT_TRUE(contains(trace.steps(), "start _positionManager"));
  EXPECT_EQ(trace.steps().back(), "start _dataManager") << "the data manager starts last";
  EXPECT_EQ(core->_networkCoordinator->getDeviceIdentifier(), "device-1");
  EXPECT_TRUE(log.contains(LogLevel::Info, "KAVLOR LIBRARY INFO"));

  // Once running, the data manager may already have asked for the content versions: the registration
  // is the first request and the only other kind the backend may see.
  std::vector<KVR::test::LoopbackRequest> requests = backend.requests();
  // Ends the test here on an empty list, since the next lines index the first request.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].method + " " + requests[0].path, "POST /api/v8/auth/token");
  EXPECT_NE(requests[0].body.find(R"("client_id":"client-1")"), std::string::npos);
  EXPECT_NE(requests[0].body.find(R"("client_secret":"dev-secret")"), std::string::npos)
      << "the credential of the parameters' environment";
  // "/api/v8/versions" is 16 characters long, so cutting the path there also accepts a request
  // with a query behind it. A shorter path is compared whole and fails.
  for (size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method + " " + requests[i].path.substr(0, 16), "GET /api/v8/versions") << i;
  }
}

TEST_F(KavlorRegistrationTest, StartingAgainWhileRegisteringOrRunningChangesNothing) {
  LoopbackAnswer slow = LoopbackAnswer::json(200, KVR::test::registrationAnswer(token));
  // The delay keeps the registration open long enough for the second start() to fall into it.
  slow.delay = std::chrono::milliseconds(1000);
  backend.setAnswer(kRegistrationPath, slow);
  core->start();
  // A request at the backend proves that the first start has got as far as registering; without
  // this wait the second call could come earlier.
  ASSERT_TRUE(backend.waitForRequests(1));
  // Created after the first start, so the count of 2 below covers just the two repeated calls.
  LogCapture log;
  core->start();  // while the registration waits for its answer
  ASSERT_TRUE(waitForStates(3));
  core->start();
  EXPECT_EQ(log.count(LogLevel::Error, "Kavlor is already started, will do nothing"), 2u);
  EXPECT_EQ(recorder.states().back(), 4);
  // Exactly three reports: a start that is turned down reports no state, not even the current one
  // again.
  EXPECT_EQ(recorder.states().size(), 3u);
}

TEST_F(KavlorRegistrationTest, ARefusedRegistrationStopsEverythingAndAllowsAnotherStart) {
  backend.setAnswer(kRegistrationPath, LoopbackAnswer::json(400, R"({"error":"invalid_client"})"));
  LogCapture log;
  core->start();
  ASSERT_TRUE(waitForStates(3));
  // The failure itself is the last report. No Off (0) follows the -2, although the managers are
  // stopped.
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, -2}));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Device registration failed, stopping (reason: "));
  EXPECT_FALSE(contains(trace.steps(), "start _appStateManager"));
  EXPECT_TRUE(contains(trace.steps(), "stop _appStateManager")) << "stopped from Registering";

  // Replaces the refusal for the same path, so the same core object can succeed without new
  // parameters.
  acceptRegistrations();
  core->start();
  ASSERT_TRUE(waitForStates(6));
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, -2, 1, 3, 4}));
}

TEST_F(KavlorRegistrationTest, OfflineWithoutASessionEndsInNoInternet) {
  core->_networkCoordinator->setHasInternet(false);
  core->start();
  ASSERT_TRUE(waitForStates(3));
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, -3}));
  // Registering is reported even offline, but the attempt ends before anything is sent.
  EXPECT_EQ(backend.requestCount(), 0u);
}

TEST_F(KavlorRegistrationTest, StopWhileRunningStopsTheManagersAndEndsOff) {
  acceptRegistrations();
  core->start();
  ASSERT_TRUE(waitForStates(3));
  // Drops the steps of construction and start, so the exact list below begins with the stop.
  trace.clear();
  LogCapture log;
  core->stop();
  // Read without a wait: stop() has reported Off by the time it returns.
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, 4, 0}));
  // The flushing managers stop before the coordinator, then every manager in order (their second stop does nothing).
  EXPECT_EQ(trace.steps(), (std::vector<std::string>{"stop _analyticsManager", "stop _maintenanceManager",
                                                     "stop _siteBuildingManager", "stop _appStateManager",
                                                     "stop _beaconCodecManager", "stop _poiManager",
                                                     "stop _graphManager", "stop _obstacleManager",
                                                     "stop _positionManager", "stop _pathManager", "stop _geofenceManager",
                                                     "stop _analyticsManager", "stop _maintenanceManager",
                                                     "stop _locationSharingManager",
                                                     "idle _dataManager"}));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "NetworkCoordinator stopped"));
  EXPECT_FALSE(core->_isStopping.load());
}

TEST_F(KavlorRegistrationTest, AStopDuringTheRegistrationLetsItEndAndNeverRuns) {
  // The answer is held back until releaseStalls(), which keeps the core object in Registering for
  // as long as the test needs.
  backend.setAnswer(kRegistrationPath, LoopbackAnswer::stall());
  core->start();
  ASSERT_TRUE(backend.waitForRequests(1));
  ASSERT_TRUE(waitForStates(2));
  // On a thread of its own, because stop() lets the registration end first, and this thread has to
  // release the answer that the registration is waiting for.
  std::thread stopper([this] { core->stop(); });
  // The flag must be up before the answer is released. Otherwise the registration could succeed
  // before the stop begins, and Running (4) would be reported.
  ASSERT_TRUE(waitUntil([&] { return core->_isStopping.load(); }));
  backend.releaseStalls();
  stopper.join();
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, 0}));
  EXPECT_FALSE(contains(trace.steps(), "start _appStateManager"));
  EXPECT_TRUE(contains(trace.steps(), "stop _appStateManager")) << "the state was Registering";
}

TEST_F(KavlorRegistrationTest, AStopFromTheConfiguringCallbackEndsThatStartForGood) {
  acceptRegistrations();
  // A raw pointer, since the callback goes into the parameters given to the core object. A
  // shared_ptr captured there would make the object own itself, and it would never be destroyed.
  __Kavlor* self = core.get();
  reactToStates([self](__KavlorState state) {
    if (state == __KavlorState::Configuring) self->stop();
  });
  LogCapture log;
  core->start();
  // Lets whatever the start had queued run out, so a late Registering would be seen by the checks
  // below.
  drainCoreQueue();
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 0}));
  EXPECT_EQ(core->_state.load(), __KavlorState::Off);
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "NetworkCoordinator started"));
  EXPECT_EQ(backend.requestCount(), 0u);
}

// Whatever the interleaving, a registration never follows Off without a start of its own between.
TEST_F(KavlorRegistrationTest, AStartRacingAStopNeverRegistersAfterTheStopEnded) {
  acceptRegistrations();
  for (int round = 0; round < 200; ++round) {
    // Both threads spin on this flag, so the two calls begin close together instead of being
    // spaced by the time it takes to create a thread.
    std::atomic<bool> go{false};
    std::thread starter([&] {
      while (!go.load()) std::this_thread::yield();
      core->start();
    });
    std::thread stopper([&] {
      while (!go.load()) std::this_thread::yield();
      core->stop();
    });
    go.store(true);
    starter.join();
    stopper.join();
    // Finishes queued work and then stops, so a round that the start won does not carry its run
    // into the next one.
    drainCoreQueue();
    core->stop();
  }
  std::vector<int> states = recorder.states();
  // Begins as Off, the state of a core object that was never started.
  int last = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i] == 3) {
      // Looks at the report directly before each Registering: 1, 3, 0 passes, while 1, 0, 3 fails
      // because the 3 follows an Off.
      ASSERT_EQ(last, 1) << "Registering at " << i << " follows " << last;
    }
    last = states[i];
  }
  EXPECT_EQ(core->_state.load(), __KavlorState::Off);
}

TEST_F(KavlorRegistrationTest, AStartFromTheOffCallbackOfAStopRunsAgain) {
  acceptRegistrations();
  __Kavlor* self = core.get();
  // Shared with the callback because that outlives this function: the core object is a fixture
  // member, and its destruction can still report an Off that reads the flag.
  auto armed = std::make_shared<std::atomic<bool>>(false);
  reactToStates([self, armed](__KavlorState state) {
    // exchange() disarms as it tests, so one Off restarts the core object and the Off of the later
    // stop() does not.
    if (state == __KavlorState::Off && armed->exchange(false)) self->start();
  });
  core->start();
  ASSERT_TRUE(waitForStates(3));
  armed->store(true);
  core->stop();
  // Seven reports: 1, 3, 4 of the first run, the Off, then 1, 3, 4 of the run started from inside
  // the Off callback.
  ASSERT_TRUE(waitForStates(7));
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 3, 4, 0, 1, 3, 4}));
  core->stop();
  core->start();
  // Four more than before: the Off of the second stop and the three states of the third run.
  ASSERT_TRUE(waitForStates(11)) << "a later start is accepted";
}

TEST_F(KavlorRegistrationTest, DroppingARunningCoreObjectStopsManagersAndCoordinatorBeforeTheQueues) {
  acceptRegistrations();
  core->start();
  ASSERT_TRUE(waitForStates(3));
  trace.clear();
  LogCapture log;
  // The fixture holds the owning pointer, so this runs the destructor while the core object is
  // still Running, with no stop() before it.
  core.reset();
  std::vector<std::string> steps = trace.steps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), "stop _analyticsManager");
  EXPECT_EQ(recorder.states().back(), 0);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "NetworkCoordinator stopped"));
}

TEST_F(KavlorRegistrationTest, TheBannerShowsTheStoredSessionsDevice) {
  acceptRegistrations();
  core->start();
  ASSERT_TRUE(waitForStates(3));
  core->stop();
  LogCapture log;
  core->start();
  ASSERT_TRUE(waitForStates(7));
  EXPECT_TRUE(log.contains(LogLevel::Info, "User ID : device-1\n"));
  // The second run passes through the same states, but the backend still counts the single
  // registration of the first.
  EXPECT_EQ(backend.requestCount(kRegistrationPath), 1u) << "the fresh session is used again";
}

}  // namespace

namespace {

// The analytics record is handed to the coordinator before it stops, so it leaves the analytics table
// for the package table and reaches the backend, in this run or the next.
TEST_F(KavlorRegistrationTest, AStopWhileRunningHandsTheAnalyticsOverBeforeTheCoordinatorStops) {
  acceptRegistrations();
  backend.setAnswer("/api/v8/mobile-sdk-analytics", LoopbackAnswer::json(200, "{}"));
  core->start();
  ASSERT_TRUE(waitForStates(3));
  auto runtime = std::make_shared<__KVRConfiguration>(true);
  ASSERT_TRUE(runtime->_analytics->setBoolean(__KVRAnalyticsConfiguration::kIsEnabled, true, true));
  core->_configurationManager->updateRuntimeConfiguration(runtime);
  core->_analyticsManager->onPoiManagerUpdatedSearchedPoi(nullptr, __KVRUuid(), "cof");
  // Shows that a record was stored. Without this check the null expected after the stop would
  // prove nothing.
  ASSERT_NE(__KVRAnalyticsStorage(core->_dataStorage).getAnalytics(), nullptr);
  core->stop();
  EXPECT_EQ(__KVRAnalyticsStorage(core->_dataStorage).getAnalytics(), nullptr);

  core->start();
  ASSERT_TRUE(waitForStates(6));
  // Requests of both runs are searched, since the hand-over may reach the backend before the first
  // run has ended or only after the second start.
  EXPECT_TRUE(waitUntil([&] {
    for (const KVR::test::LoopbackRequest& request : backend.requests()) {
      if (request.path == "/api/v8/mobile-sdk-analytics" && request.body.find(R"("keyword":"cof")") != std::string::npos) {
        return true;
      }
    }
    return false;
  }));
}

}  // namespace

namespace {

enum class CalledLast { Stop, Start };

// One interleaving to try, repeated for a number of rounds; the label names it in the failure
// text.
struct StartStopCase {
  const char* label;
  CalledLast last;
  // The later call waits for the earlier one to show (the start's Configuring reported, the stop's
  // flag set), then this long more.
  int laterByMicroseconds;
  int registrationMilliseconds;  // the backend's delay before it accepts
  bool expiredSessions;          // every start registers anew
};

// A start on one thread and a stop on another, one called while the other is under way: the one
// called last wins. A stop called after the start leaves the core object Off with nothing reported
// after its Off, from Configuring, Registering or Running; a start called while a stop is under way
// (its coordinator stopping) runs after the stop and ends Running.
TEST_F(KavlorRegistrationTest, OfAStartAndAStopOnTwoThreadsTheOneCalledLastWins) {
  const std::vector<StartStopCase> cases = {
      {"stop at the start's Configuring", CalledLast::Stop, 0, 0, false},
      {"stop 200 us after Configuring", CalledLast::Stop, 200, 0, true},
      {"stop 1 ms after Configuring, while registering", CalledLast::Stop, 1000, 5, true},
      {"stop 8 ms after Configuring, once running", CalledLast::Stop, 8000, 1, true},
      {"start as the stop begins", CalledLast::Start, 0, 0, false},
      {"start 50 us into the stop", CalledLast::Start, 50, 0, false},
      {"start 200 us into the stop, registering anew", CalledLast::Start, 200, 0, true},
  };
  // Seven cases of 20 rounds each make 140 rounds, because a single try could miss the
  // interleaving that goes wrong.
  constexpr int kRounds = 20;
  int lost = 0;
  std::string lostRounds;  // per case: how many, and what the first one reported
  for (const StartStopCase& c : cases) {
    int lostHere = 0;
    std::string firstReported;
    KVR::test::TestJwtClaims claims;
    claims.subject = "device-1";
    // A token that has already expired cannot be used again by the next start, so each round goes
    // through a real registration with the delay of its case.
    if (c.expiredSessions) claims.expires = -100;
    LoopbackAnswer answer = LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt(claims)));
    answer.delay = std::chrono::milliseconds(c.registrationMilliseconds);
    backend.setAnswer(kRegistrationPath, answer);
    for (int round = 0; round < kRounds; ++round) {
      // The recorder keeps the reports of earlier rounds. Searching from this index keeps an old
      // Configuring from being taken for the one of this round.
      const size_t before = recorder.states().size();
      std::atomic<size_t> atStopReturn{0};
      auto configuring = [&] {
        const std::vector<int> states = recorder.states();
        return std::find(states.begin() + static_cast<std::ptrdiff_t>(before), states.end(), 1) != states.end();
      };
      std::atomic<bool> stopReturned{false};
      // The stop's flag may come and go between two looks: a stop that has returned is under way no more.
      auto stopping = [&] { return core->_isStopping.load() || stopReturned.load(); };
      // Spins instead of sleeping: a sleep may overrun by more than the 50 or 200 microseconds
      // that the cases ask for.
      auto laterBy = [](int microseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
      };
      std::thread starter([&] {
        if (c.last == CalledLast::Start) {
          while (!stopping()) std::this_thread::yield();
          laterBy(c.laterByMicroseconds);
        }
        core->start();
      });
      std::thread stopper([&] {
        if (c.last == CalledLast::Stop) {
          // The wait is bounded and its result ignored, so stop() is called even if Configuring
          // never shows, and the thread can be joined.
          waitUntil(configuring, std::chrono::milliseconds(10000));
          laterBy(c.laterByMicroseconds);
        }
        core->stop();
        // Taken right after stop() returns and before the flag below is set. Any report that
        // arrives later makes the final count larger than this one.
        atStopReturn = recorder.states().size();
        stopReturned = true;
      });
      starter.join();
      stopper.join();
      // Whatever the registration still does ends within the bound, in Off or in Running.
      ASSERT_TRUE(waitUntil([&] {
        const __KavlorState state = core->_state.load();
        return state != __KavlorState::Configuring && state != __KavlorState::Registering;
      }));
      // Queued callbacks must have run before the count is compared, or a report after Off could
      // go unnoticed.
      drainCoreQueue();
      const std::vector<int> states = recorder.states();
      // For a stop, being Off is not enough: if 12 reports were there when it returned and 13 are
      // there now, something was reported after Off and the round is lost.
      const bool won = c.last == CalledLast::Stop
                           ? core->_state.load() == __KavlorState::Off && states.size() == atStopReturn.load()
                           : core->_state.load() == __KavlorState::Running;
      // The increment is reached only for a lost round, and just the first of a case writes down
      // its states. Later ones are merely counted.
      if (!won && lostHere++ == 0) {
        for (size_t i = before; i < states.size(); ++i) firstReported += " " + std::to_string(states[i]);
      }
      core->stop();
    }
    if (lostHere > 0)
      lostRounds += "\n" + std::string(c.label) + ": " + std::to_string(lostHere) + ", as" + firstReported;
    lost += lostHere;
  }
  // Checked once at the end, so that one lost round does not hide how the remaining cases fare.
  EXPECT_EQ(lost, 0) << "of " << cases.size() * kRounds << " rounds" << lostRounds;
}

}  // namespace
