/*
 * Drives the core object through refused starts, a stop without a start and direct state changes,
 * with no backend answering. Each test applies parameters first and opens a LogCapture afterwards
 * where it checks the log, so lines from setParams do not count. The state callback feeds a
 * StateRecorder, whose integers are compared in order: 1 is Configuring and 0 is Off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/kavlor.h"
#include "foundation/dispatch_queue.h"
#include "kavlor_fixture.h"
#include "log_capture.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

class KavlorLifeCycleTest : public ::testing::Test {
 protected:
  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
};

TEST_F(KavlorLifeCycleTest, IncompleteParametersGoFromConfiguringBackToOff) {
  struct Case {
    void (*change)(__KavlorParams&);
    const char* refusal;
  };
  const Case cases[] = {
      {[](__KavlorParams& p) { p._internalFilesPath = ""; }, "Missing internal files path, Kavlor will not start"},
      {[](__KavlorParams& p) { p._baseUrl = ""; },
       "Base url and/or clientInternalIdentifier is not set, Kavlor will not start"},
      {[](__KavlorParams& p) { p._clientInternalIdentifier = ""; },
       "Base url and/or clientInternalIdentifier is not set, Kavlor will not start"},
  };
  // Each case gets its own core object and recorder, so the expected states are those of a single
  // start.
  for (const Case& c : cases) {
    KVR::test::StateRecorder states;
    __KavlorParams params = KVR::test::completeParams(files, states);
    c.change(params);
    auto fresh = KVR::test::makeCore();
    fresh->setParams(params);
    LogCapture log;
    fresh->start();
    // The states are read right after start without waiting, so a refusal has to be complete, back
    // to Off, by the time start returns.
    EXPECT_EQ(states.states(), (std::vector<int>{1, 0})) << c.refusal;
    EXPECT_TRUE(log.contains(LogLevel::Info, "Kavlor state: Configuring"));
    EXPECT_TRUE(log.contains(LogLevel::Error, c.refusal));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Kavlor state: Off"));
    // The banner must not appear for a refused start.
    EXPECT_FALSE(log.contains(LogLevel::Info, "KAVLOR LIBRARY INFO"));
  }
}

TEST_F(KavlorLifeCycleTest, StoppingACoreObjectThatNeverStartedReportsNothing) {
  core->setParams(KVR::test::completeParams(files, recorder));
  LogCapture log;
  core->stop();
  EXPECT_TRUE(recorder.states().empty());
  EXPECT_FALSE(log.contains(LogLevel::Info, "Kavlor state:"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "NetworkCoordinator is not started, won't stop again"));
  // A stop that finds nothing to stop must still leave the stopping flag cleared.
  EXPECT_FALSE(core->_isStopping.load());
}

TEST_F(KavlorLifeCycleTest, SettingTheSameStateAgainReportsNothing) {
  core->setParams(KVR::test::completeParams(files, recorder));
  // State changes are made on the core object's queue; dispatchSync returns after all three, so
  // the recorder can be read at once. Three calls give two reports, because the second Configuring
  // changes nothing.
  core->_queue->dispatchSync([&] {
    core->setState(__KavlorState::Configuring);
    core->setState(__KavlorState::Configuring);
    core->setState(__KavlorState::Off);
  });
  EXPECT_EQ(recorder.states(), (std::vector<int>{1, 0}));
}

TEST_F(KavlorLifeCycleTest, TheBannerNamesVersionDeviceEndpointClientAndMode) {
  __KavlorParams params = KVR::test::completeParams(files, recorder);
  params._os = "Android";
  params._osVersion = "14";
  params._storageIdentifier = "tenant";
  core->setParams(params);
  LogCapture log;
  // The banner is logged directly, without a start, so no user is known and the User ID line reads
  // N/A. The operating system's name leads its version line, and the storage identifier follows
  // the client in brackets.
  core->_queue->dispatchSync([&] { core->logLibraryInformation(); });
  EXPECT_TRUE(log.contains(LogLevel::Info,
                           "\n========== KAVLOR LIBRARY INFO ==========\n"
                           "Library Version : 3.12.0\n"
                           "Android Version : 14\n"
                           "Configured Endpoint : http://127.0.0.1:9\n"
                           "User ID : N/A\n"
                           "Client : client-1 (tenant)\n"
                           "Kavlor Mode : Development\n"
                           "========================================="));
}

}  // namespace
