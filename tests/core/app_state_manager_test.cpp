/*
 * Feeds an app state manager native state codes, charging codes and battery levels, then checks
 * what its getters return and which changes a listener hears. Reports are handled on the manager's
 * own queue and listeners are served on the global queue, so the tests call a getter to flush the
 * first and then drain the second before judging events or logs. Settings arrive through a real
 * configuration manager and count only while the manager is started, which is why just the
 * configuration tests call start(). The last test checks the conversion from text to performance
 * mode by itself, without the fixture.
 */
#include "core/app_state_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "log_capture.h"
#include "queue_drain.h"
#include "recording_listener.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

using Change = std::pair<__KVRAppState, __KVRPerformanceMode>;

// One callback carries both values, so a change of mode is recorded together with the app state of
// that moment, and the reverse.
class RecordingAppStateListener : public __KVRAppStateManagerListener, public KVR::test::RecordingListener<Change> {
 public:
  void onAppStateManagerChangeState(__KVRAppState appState, __KVRPerformanceMode mode) override {
    record({appState, mode});
  }
};

class AppStateManagerTest : public ::testing::Test {
 protected:
  // The manager is left unstarted, and reports are still handled. Tests that depend on settings
  // start it themselves.
  void SetUp() override {
    configurationManager = std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
    manager = std::make_shared<__KVRAppStateManager>(configurationManager);
    manager->addListener(listener, nullptr);
  }

  // Waits for the reports posted so far and for their deliveries on the global queue.
  std::vector<Change> changesAfterReports() {
    // Called only for its wait: the getter returns after the reports queued before it. It has to
    // precede the drain, since handling those reports is what posts the deliveries.
    manager->getAppState();
    KVR::test::drainGlobalQueue();
    return listener->events();
  }

  // Each call hands over a new configuration with this one item set. A failing ASSERT here leaves
  // only the helper, and the calling test goes on.
  void setRuntimeAppStateText(const char* name, const char* value) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(runtime->_appStateManager->setString(name, value, true));
    configurationManager->updateRuntimeConfiguration(runtime);
  }

  std::shared_ptr<__KVRConfigurationManager> configurationManager;
  std::shared_ptr<__KVRAppStateManager> manager;
  std::shared_ptr<RecordingAppStateListener> listener = std::make_shared<RecordingAppStateListener>();
};

TEST_F(AppStateManagerTest, StartsWithNoAppStateHighPerformanceAndUnknownBattery) {
  EXPECT_EQ(manager->getAppState(), 0);
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::HighPerformance);
  EXPECT_EQ(manager->getChargingState(), 0);
  // The unknown level is far below any threshold, yet the mode above is HighPerformance, so the
  // initial mode is not worked out from it.
  EXPECT_EQ(manager->getBatteryLevel(), -999999.0f);
}

TEST_F(AppStateManagerTest, NativeStatesMapThroughTheTableAndOnlyChangesAreAdvertised) {
  struct Case {
    __KVRNativeAppState reported;
    __KVRAppState expected;
  };
  // 9 and 0 are outside the table and change nothing.
  const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 2}, {6, 4}, {9, 4}, {0, 4}, {7, 2}, {8, 2}};
  for (const Case& c : cases) {
    manager->onAppStateChanged(c.reported);
    // Reading after each report makes sure that this report has been handled before the next one
    // is sent.
    EXPECT_EQ(manager->getAppState(), c.expected) << "native state " << c.reported;
  }
  const auto high = __KVRPerformanceMode::HighPerformance;
  // Ten reports give six changes: 5 maps to 2 while the state is already 2, 9 and 0 are ignored,
  // and 8 repeats the 2 that came from 7.
  EXPECT_EQ(changesAfterReports(), (std::vector<Change>{{1, high}, {2, high}, {3, high}, {2, high}, {4, high}, {2, high}}));
}

TEST_F(AppStateManagerTest, ChargingReportsAreStoredWithoutAdvertisement) {
  manager->onChargingStatusChanged(2);
  EXPECT_EQ(manager->getChargingState(), 2);
  EXPECT_TRUE(changesAfterReports().empty());
}

TEST_F(AppStateManagerTest, BatteryLevelsAroundTheDefaultThresholdSwitchTheMode) {
  const auto high = __KVRPerformanceMode::HighPerformance;
  const auto saving = __KVRPerformanceMode::BatterySaving;
  struct Case {
    double level;
    __KVRPerformanceMode mode;
  };
  // The threshold itself counts as low: 0.25 saves while 0.26 does not. The order matters for the
  // events below, as only the second and fourth levels change the mode.
  const Case cases[] = {{0.26, high}, {0.25, saving}, {0.0, saving}, {1.0, high}};
  for (const Case& c : cases) {
    manager->onBatteryLevelChanged(c.level);
    EXPECT_EQ(manager->getPerformanceMode(), c.mode) << c.level;
    // The level is kept as a float, and 0.26 as a double would not equal its float value.
    EXPECT_EQ(manager->getBatteryLevel(), static_cast<float>(c.level));
  }
  // The app state in both pairs is 0 because no native state was reported.
  EXPECT_EQ(changesAfterReports(), (std::vector<Change>{{0, saving}, {0, high}}));
}

TEST_F(AppStateManagerTest, LevelsOutsideZeroToOneAreRefusedWithAWarning) {
  // A valid level first, so that the check below can tell a refused level from a stored one.
  manager->onBatteryLevelChanged(0.5);
  LogCapture log;
  for (double level : {1.01, -0.01, 1.5}) manager->onBatteryLevelChanged(level);
  // This getter also waits for the three reports, so the log is complete when it is counted.
  EXPECT_EQ(manager->getBatteryLevel(), 0.5f);
  EXPECT_EQ(log.count(LogLevel::Warning, "Invalid battery reading"), 3u);
  EXPECT_TRUE(log.contains(LogLevel::Warning,
                           "Invalid battery reading 1.010000, expected range is [0, 1.0] mapped to (0-100%)"));
}

TEST_F(AppStateManagerTest, ALevelThatIsNotANumberIsStoredAndGivesTheDefaultMode) {
  // Puts the manager into BatterySaving first. Otherwise the HighPerformance expected below could
  // simply be the initial mode.
  manager->onBatteryLevelChanged(0.1);
  manager->onBatteryLevelChanged(std::numeric_limits<double>::quiet_NaN());
  // NaN compares unequal even to itself, so EXPECT_EQ could not be used.
  EXPECT_TRUE(std::isnan(manager->getBatteryLevel()));
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::HighPerformance);
}

TEST_F(AppStateManagerTest, AnUnchangedModeLogsVerboseAndAdvertisesNothing) {
  LogCapture log;
  manager->onBatteryLevelChanged(0.9);
  // Waits for the report to be handled before the log is searched.
  manager->getAppState();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "App mode is the same as before, not updating, mode=1, level=0.900000"));
  EXPECT_TRUE(changesAfterReports().empty());
}

TEST_F(AppStateManagerTest, AModeChangeIsLoggedWithBothModeNames) {
  LogCapture log;
  manager->onBatteryLevelChanged(0.1);
  manager->getAppState();
  EXPECT_TRUE(log.contains(LogLevel::Info,
                           "App mode change detected from mode=HighPerformance to mode=BatterySaving, battery level=0.100000"));
}

TEST_F(AppStateManagerTest, AForcedModeInAnyCaseWinsWhateverTheBatteryOnceStarted) {
  manager->start();
  setRuntimeAppStateText("performanceModeForced", "batterySAVING");
  // The setting reaches the manager asynchronously, hence the polling.
  EXPECT_TRUE(KVR::test::waitUntil([&] { return manager->getPerformanceMode() == __KVRPerformanceMode::BatterySaving; }));
  // Without the forced mode, 0.9 would switch back to HighPerformance.
  manager->onBatteryLevelChanged(0.9);
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::BatterySaving);
  manager->stop();
}

TEST_F(AppStateManagerTest, ConfigurationChangesReachOnlyAStartedManager) {
  setRuntimeAppStateText("performanceModeForced", "BatterySaving");
  // Gives a delivery the chance to run, so that the unchanged mode is not just the result of
  // looking too early.
  KVR::test::drainGlobalQueue();
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::HighPerformance) << "not started";

  manager->start();  // takes the configuration of now
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::BatterySaving);

  manager->stop();
  setRuntimeAppStateText("performanceModeForced", "HighPerformance");
  KVR::test::drainGlobalQueue();
  manager->getAppState();
  // Stopping does not reset the mode: the one taken at start remains.
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::BatterySaving) << "stopped";
}

TEST_F(AppStateManagerTest, AnUnknownDefaultModeGivesUnknownWithTheConversionWarning) {
  setRuntimeAppStateText("performanceModeDefault", "Turbo");
  // Capturing can begin after the setting is made, because the unstarted manager converts the text
  // only in start().
  LogCapture log;
  manager->start();
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::Unknown);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Trying to convert unknown performance mode from string `Turbo`"));
}

TEST_F(AppStateManagerTest, StartingTwiceAndStoppingWhenStoppedOnlyLog) {
  LogCapture log;
  manager->stop();
  manager->start();
  manager->start();
  manager->stop();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Not started, skipping stop"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "AppStateManager initialized"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Already started, skipping start"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "AppStateManager stopped"));
}

TEST_F(AppStateManagerTest, GettersGiveZeroOnceTheQueueHasStopped) {
  manager->onAppStateChanged(2);
  manager->onBatteryLevelChanged(0.5);
  // Flushes both reports before the queue stops. The state is then 2, so the 0 below comes from
  // the stopped queue and not from the initial state.
  manager->getAppState();
  manager->stopQueue();
  EXPECT_EQ(manager->getAppState(), 0);
  EXPECT_EQ(manager->getPerformanceMode(), __KVRPerformanceMode::Unknown);
  EXPECT_EQ(manager->getBatteryLevel(), 0.0f);
}

TEST(PerformanceModeFromString, NamesMatchWholeAndWithoutRegardToCase) {
  LogCapture log;
  struct Case {
    std::string text;
    __KVRPerformanceMode mode;
  };
  // The explicit length 14 keeps the trailing null character after the 13 letters, so a comparison
  // that stopped at the null would wrongly accept this text.
  const Case cases[] = {
      {"HighPerformance", __KVRPerformanceMode::HighPerformance}, {"batterysaving", __KVRPerformanceMode::BatterySaving},
      {"UNKNOWN", __KVRPerformanceMode::Unknown},                 {"HighPerformanceX", __KVRPerformanceMode::Unknown},
      {std::string("BatterySaving\0", 14), __KVRPerformanceMode::Unknown},
      {"", __KVRPerformanceMode::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(__KVRPerformanceModeFromString(c.text), c.mode) << c.text;
  // Four texts give Unknown but only three warn, since "UNKNOWN" is itself a valid name.
  EXPECT_EQ(log.count(LogLevel::Warning, "Trying to convert unknown performance mode"), 3u);
}

}  // namespace
