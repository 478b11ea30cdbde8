#include "fusion/fusion_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "configuration/position_manager_configuration.h"
#include "log_capture.h"
#include "portal_nodes.h"
#include "recording_listener.h"
#include "sensor_streams.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;
using KVR::test::LogCapture;
using KVR::test::SensorStreams;
using KVR::test::SyntheticWalk;

constexpr double kEnginePi = 3.14159265358979323846;
constexpr int64_t kStart = 1700000000000000;
constexpr int64_t kTick = 100000;  // µs

class RecordingFusionListener : public __KVRFusionEngineListener {
 public:
  void onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) override { positions.push_back(position); }
  void onFusionEngineUpdatedState(const __KVRTransform2D& transform) override { states.push_back(transform); }

  std::vector<__KVRFusionPosition> positions;
  std::vector<__KVRTransform2D> states;
};

__KVRRawPosition rawAt(double x, double y, int level = 0) {
  __KVRRawPosition position;
  position._x = x;
  position._y = y;
  position._levelIndex = level;
  position._accuracy = 3;
  return position;
}

// A solid box from (x0, y0) to (x1, y1), corners counter-clockwise.
__KVRPolygon box(double x0, double y0, double x1, double y1) {
  return __KVRPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {});
}

// The engine's timer stays paused; the test drives the ticks and waits for posted inputs.
class FusionEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { engine.reset(); }

  void make() {
    engine = std::make_unique<__KVRFusionEngine>(configuration, &listener, __KVRRandom(11));
    run([this] { engine->_isStarted = true; });
  }
  void run(const std::function<void()>& task) { ASSERT_TRUE(engine->getQueue()->dispatchSync(task)); }
  void flush() {
    run([] {});
  }
  void giveHeading(double heading = 0.0) {
    engine->_inertialNavigator->_hasHeading = true;
    engine->_inertialNavigator->_heading = heading;
  }
  void feed(const __KVRRawPosition& position) {
    engine->feedRawPosition(position);
    flush();
  }
  void tick() {
    ++ticks;
    engine->processMeasurements(__KVRTime::fromMicroseconds(kStart + ticks * kTick));
  }
  void setReal(int key, double value) {
    configuration->_positionManager->set(configuration->_positionManager->_floatValues, key, value, false);
  }

  std::shared_ptr<__KVRConfiguration> configuration = std::make_shared<__KVRConfiguration>(true);
  RecordingFusionListener listener;
  std::unique_ptr<__KVRFusionEngine> engine;
  int64_t ticks = 0;
};

TEST_F(FusionEngineTest, OutputEveryTickCorrectionEveryTenthAndTheFirstOutputUnsmoothed) {
  make();
  EXPECT_TRUE(engine->getQueue()->isTimerPaused());
  feed(rawAt(10, 20));
  tick();  // no heading yet: the raw position waits
  EXPECT_TRUE(listener.states.empty());
  giveHeading(0.3);
  for (int i = 0; i < 19; ++i) tick();  // ticks 2 to 20: initialised on 2, corrected on 10 and 20
  EXPECT_EQ(listener.states.size(), 3u);
  ASSERT_EQ(listener.positions.size(), 19u);
  const __KVRFusionPosition& first = listener.positions.front();
  // At the navigator's origin the mean transform maps onto the mean position itself.
  EXPECT_NEAR(first._x, 10, 0.5);
  EXPECT_NEAR(first._y, 20, 0.5);
  EXPECT_EQ(first._levelIndex, 0);
  EXPECT_FALSE(first._isHeadingValid);
  EXPECT_GT(first._headingAccuracy, 2.0);
  EXPECT_GT(first._accuracy, 0.95 * 20 + 0.05 * 10 - 1e-9);  // the sample at least the minimum of 10 m
  EXPECT_LT(first._accuracy, 20.0);
  EXPECT_EQ(engine->_particleFilter->_particles.size(), 3000u);
}

TEST_F(FusionEngineTest, ConvergenceLatchesUntilReset) {
  setReal(Item::kFusionHeadingAccuracyThresholdForConvergence, 10.0);
  make();
  giveHeading();
  feed(rawAt(0, 0));
  tick();
  ASSERT_EQ(listener.positions.size(), 1u);
  EXPECT_TRUE(listener.positions[0]._isHeadingValid);
  setReal(Item::kFusionHeadingAccuracyThresholdForConvergence, -1.0);
  tick();
  EXPECT_TRUE(listener.positions[1]._isHeadingValid);
  const __KVRTime::TimePoint before = __KVRTime::now();
  engine->reset();
  EXPECT_GE(engine->getResetTime(), before);
  EXPECT_EQ(engine->_lastPosition._x, -999999.0);
  giveHeading();
  feed(rawAt(0, 0));
  tick();
  EXPECT_FALSE(listener.positions.back()._isHeadingValid);
}

TEST_F(FusionEngineTest, InvalidRawPositionsChangeNothingAndInputsWhileStoppedAreDropped) {
  make();
  feed(rawAt(1, 2, 3));
  feed(rawAt(5, 5, -999999));
  feed(rawAt(-999999, 5, 1));
  EXPECT_EQ(engine->_latestLevelIndex, 3);
  ASSERT_TRUE(engine->_latestRawPosition);
  EXPECT_EQ(engine->_latestRawPosition->_x, 1);
  engine->stop();
  EXPECT_FALSE(engine->_latestRawPosition);
  feed(rawAt(1, 2, 4));
  EXPECT_FALSE(engine->_latestRawPosition);
  EXPECT_EQ(engine->_latestLevelIndex, -999999);
}

TEST_F(FusionEngineTest, ResetAndStopKeepTheTreesAndPortalsAndTheFilterTakesThem) {
  make();
  const auto tree = std::make_shared<__KVRBspTree>(__KVRMultiPolygon({box(0, 0, 1, 1)}));
  engine->updateBspTrees({{0, tree}});
  engine->updatePortalNodes(KVR::test::portalNodes({{5, 6}}));
  giveHeading();
  feed(rawAt(5, 5));
  tick();
  ASSERT_TRUE(engine->_particleFilter);
  EXPECT_EQ(engine->_particleFilter->_bspTrees.at(0), tree);
  ASSERT_TRUE(engine->_portalActivityDetector);
  EXPECT_EQ(engine->_portalActivityDetector->_portalNodes, engine->_portalNodes);
  feed(rawAt(5, 5));
  EXPECT_EQ(engine->_portalActivityDetector->_nearestPortalDistance, 1.0);
  // New portal nodes replace the detector's copy and start its estimate afresh.
  engine->updatePortalNodes(KVR::test::portalNodes({{1, 1}, {2, 2}}));
  flush();
  EXPECT_EQ(engine->_portalActivityDetector->_portalNodes.size(), 2u);
  EXPECT_EQ(engine->_portalActivityDetector->_nearestPortalDistance, 1e9);
  EXPECT_FALSE(engine->_portalActivityDetector->_hasPrior);
  // An altitude sample without a value never reaches the detector.
  __KVRBarometerData noAltitude;
  noAltitude._altitude = -999999;
  noAltitude._timestamp = __KVRTime::fromMicroseconds(kStart);
  engine->feedBarometerData(noAltitude);
  flush();
  EXPECT_EQ(engine->_portalActivityDetector->_previousSampleTime.time_since_epoch().count(), 0);
  engine->stop();
  EXPECT_FALSE(engine->_particleFilter);
  EXPECT_FALSE(engine->_portalActivityDetector);
  EXPECT_FALSE(engine->_inertialNavigator->hasHeading());
  EXPECT_TRUE(engine->getQueue()->isTimerPaused());
  run([this] { engine->_isStarted = true; });
  engine->reset();
  EXPECT_EQ(engine->_bspTrees.at(0), tree);
  EXPECT_EQ(engine->_portalNodes.size(), 2u);
  giveHeading();
  feed(rawAt(5, 5));
  tick();
  ASSERT_TRUE(engine->_particleFilter);
  EXPECT_EQ(engine->_particleFilter->_bspTrees.at(0), tree);
  ASSERT_TRUE(engine->_portalActivityDetector);
  EXPECT_EQ(engine->_portalActivityDetector->_portalNodes.size(), 2u);
}

TEST_F(FusionEngineTest, PeriodsFromTheConfiguration) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double process, output, correction;
    int64_t periodMicroseconds;
    int outputTicks, correctionTicks;
  } cases[] = {
      {0.1, 0.1, 1.0, 100000, 1, 10},         {0.2, 0.5, 1.0, 200000, 3, 5},   // 2.5 rounds away from zero
      {0.1, 0.01, 0.0, 100000, 1, 1},         {nan, 0.1, 1.0, 100000, 1, 10},  // counts of at least 1; NaN refused
      {0.0, 0.1, 1.0, 100000, 1, 10},         {-1, 0.1, 1.0, 100000, 1, 10},   // not a period
      {1e-7, 0.1, 1.0, 100000, 1, 10},        {inf, 0.1, 1.0, 100000, 1, 10},  // under 1 µs; infinite
      {0.1, nan, inf, 100000, 1, 2147483647},
  };
  for (const auto& c : cases) {
    setReal(Item::kFusionEngineProcessPeriod, c.process);
    setReal(Item::kFusionEngineOutputPeriod, c.output);
    setReal(Item::kFusionEngineCorrectionPeriod, c.correction);
    make();
    EXPECT_EQ(engine->_processPeriod.count(), c.periodMicroseconds) << c.process;
    EXPECT_EQ(engine->_outputPeriodTicks, c.outputTicks) << c.output;
    EXPECT_EQ(engine->_correctionPeriodTicks, c.correctionTicks) << c.correction;
  }
  // A new configuration with a bad period keeps the one in force.
  auto next = std::make_shared<__KVRConfiguration>(true);
  next->_positionManager->set(next->_positionManager->_floatValues, Item::kFusionEngineProcessPeriod, 0.25, false);
  engine->updateConfiguration(next);
  flush();
  EXPECT_EQ(engine->_processPeriod.count(), 250000);
  auto bad = std::make_shared<__KVRConfiguration>(true);
  bad->_positionManager->set(bad->_positionManager->_floatValues, Item::kFusionEngineProcessPeriod, nan, false);
  engine->updateConfiguration(bad);
  flush();
  EXPECT_EQ(engine->_processPeriod.count(), 250000);
  EXPECT_EQ(engine->_correctionPeriodTicks, 4);
}

// Raw positions 30 m from where the filter started, from its first correction on: the disagreement is
// averaged over the recovery time, so the filter restarts only once that much time has passed since it
// started, and then at once.
TEST_F(FusionEngineTest, DisagreementRestartsTheFilterOnlyOnceTheRecoveryTimeHasPassed) {
  LogCapture log(KVR::LogLevel::Info);
  make();
  giveHeading();
  feed(rawAt(0, 0));
  tick();  // the filter starts at the first raw position
  ASSERT_TRUE(engine->_particleFilter);
  for (int i = 2; i < 10; ++i) tick();  // up to the first correction
  int corrections = 0, restartedAt = 0;
  while (restartedAt == 0 && corrections < 15) {
    feed(rawAt(30, 0));
    tick();  // a correction with it, one a second
    ++corrections;
    if (log.contains(KVR::LogLevel::Info, "Restarting fusion filter")) restartedAt = corrections;
    for (int i = 1; i < 10; ++i) tick();
  }
  // The first correction starts the count: the eleventh comes ten seconds later.
  EXPECT_EQ(restartedAt, 11);
}

class QueuedFusionListener : public __KVRFusionEngineListener,
                             public KVR::test::RecordingListener<__KVRFusionPosition> {
 public:
  void onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) override { record(position); }
  void onFusionEngineUpdatedState(const __KVRTransform2D& /*transform*/) override {}
};

// Started, the timer ticks on the engine's own thread; stopped, it pauses and the state starts over.
TEST(FusionEngineTimerTest, StartTicksOnTheEngineThreadAndStopPauses) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_positionManager->set(configuration->_positionManager->_floatValues, Item::kFusionEngineProcessPeriod,
                                       0.01, false);
  QueuedFusionListener listener;
  __KVRFusionEngine engine(configuration, &listener, __KVRRandom(2));
  engine.start();
  EXPECT_FALSE(engine.getQueue()->isTimerPaused());
  ASSERT_TRUE(engine.getQueue()->dispatchSync([&engine] {
    engine._inertialNavigator->_hasHeading = true;
    engine._inertialNavigator->_heading = 0.0;
  }));
  engine.feedRawPosition(rawAt(4, 2));
  ASSERT_TRUE(listener.waitForEvents(3));
  EXPECT_NEAR(listener.events()[0]._x, 4, 0.5);
  engine.stop();
  EXPECT_TRUE(engine.getQueue()->isTimerPaused());
  bool cleared = false;
  ASSERT_TRUE(engine.getQueue()->dispatchSync([&] { cleared = !engine._particleFilter && !engine._isStarted; }));
  EXPECT_TRUE(cleared);
}

// The walk drives the navigator directly and the engine tick by tick; raw positions (truth plus noise)
// arrive once a second.
class FusionWalkTest : public FusionEngineTest {
 protected:
  void walk(const SyntheticWalk& script, const std::function<void()>& afterCorrection = {}) {
    KVR::test::SensorStreamOptions options;
    options.seed = 5;
    const SensorStreams streams = KVR::test::makeSensorStreams(script, options);
    __KVRRandom noise(3);
    for (std::size_t i = 0; i < streams.inertial.size(); ++i) {
      engine->_inertialNavigator->onSensorDataUpdated(streams.inertial[i]);
      if (i % 5 != 4) continue;
      const KVR::test::WalkTruth& truth = streams.truth[i];
      if (i % 50 == 49) {
        const double errorX = 2 * noise.normal(), errorY = 2 * noise.normal();
        const double shift = rawShift ? rawShift(truth.time) : 0.0;
        feed(rawAt(truth.x + errorX, truth.y + errorY + shift));
      }
      engine->processMeasurements(streams.inertial[i]._timestamp);
      if (i % 50 == 49 && afterCorrection && engine->_particleFilter) afterCorrection();
    }
    last = streams.truth.back();
  }

  KVR::test::WalkTruth last{};
  // Metres added to the raw positions' y at a time of the walk (s); none when unset.
  std::function<double(double)> rawShift;
};

TEST_F(FusionWalkTest, StraightCorridorConvergesAndKeepsTheHeading) {
  LogCapture log(KVR::LogLevel::Info);
  make();
  engine->updateBspTrees(
      {{0, std::make_shared<__KVRBspTree>(__KVRMultiPolygon({box(-10, 2, 60, 3), box(-10, -3, 60, -2)}))}});
  SyntheticWalk script(0, 0, 0);
  script.stand(2).walkTo(45, 0);
  walk(script);
  ASSERT_FALSE(listener.positions.empty());
  const __KVRFusionPosition& end = listener.positions.back();
  EXPECT_TRUE(end._isHeadingValid);
  EXPECT_NEAR(end._x, last.x, 3.0);
  EXPECT_NEAR(end._y, last.y, 2.0);
  EXPECT_NEAR(std::remainder(end._heading - 0.0, 2 * kEnginePi), 0.0, 0.3);
  EXPECT_LT(end._accuracy, 10.0);
  EXPECT_FALSE(log.contains(KVR::LogLevel::Info, "Restarting fusion filter"));  // agreeing raw positions
}

// A wall of weight 0 beside the walk: after every correction the particles whose move crossed it carry
// next to no weight, and no output lies beyond it.
TEST_F(FusionWalkTest, NoParticleCrossesAWall) {
  setReal(Item::kFusionObstacleWeightMultiplier, 0.0);
  make();
  const auto tree = std::make_shared<__KVRBspTree>(__KVRMultiPolygon({box(-10, 1.5, 60, 1.7)}));
  engine->updateBspTrees({{0, tree}});
  SyntheticWalk script(0, 0, 0);
  script.stand(2).walkTo(20, 0).walkTo(20, -5).walkTo(40, -5);
  int checked = 0;
  walk(script, [&] {
    double crossing = 0;
    for (const __KVRFusionParticle& p : engine->_particleFilter->_particles) {
      // New particles (no move yet) may lie inside the wall; only moves count.
      if (p._previousPosition != p._position && tree->intersectsSegment({p._previousPosition, p._position})) {
        crossing += p._weight;
      }
    }
    EXPECT_LT(crossing, 1e-4) << checked;
    ++checked;
  });
  EXPECT_GT(checked, 20);
  for (const __KVRFusionPosition& position : listener.positions) ASSERT_LT(position._y, 1.5);
}

// A filter forced into a wrong lock: every particle turned half a circle about its own position, so the
// estimate stays where it is but dead-reckons backwards. The raw positions keep disagreeing with it;
// the filter starts again from them and ends on the walker with the right heading.
TEST_F(FusionWalkTest, AWrongLockIsLeftForTheRawPositions) {
  LogCapture log(KVR::LogLevel::Info);
  setReal(Item::kFusionDistanceSigma, 4.0);  // a raw-position spread calibrated to raw errors of 2 to 4 m
  make();
  SyntheticWalk script(0, 0, 0);
  script.stand(2).walkTo(90, 0);
  bool locked = false;
  double lockedHeading = 0;
  walk(script, [&] {
    __KVRFusionParticleFilter& filter = *engine->_particleFilter;
    if (locked || !engine->_lastPosition._isHeadingValid || filter.getMeanParticle()._position.x < 10) return;
    for (__KVRFusionParticle& p : filter._particles) {
      __KVRTransform2D& t = p._transform;
      t._rotation = KVR::wrapAngle(t._rotation + kEnginePi);
      t._x = 2 * p._position.x - t._x;
      t._y = 2 * p._position.y - t._y;
      p._heading = KVR::wrapAngle(p._heading + kEnginePi);
    }
    filter.updateEstimate();
    lockedHeading = filter.getMeanParticle()._heading;
    locked = true;
  });
  ASSERT_TRUE(locked);
  EXPECT_NEAR(std::fabs(lockedHeading), kEnginePi, 0.5);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Info, "Restarting fusion filter"));
  const __KVRFusionPosition& end = listener.positions.back();
  EXPECT_NEAR(std::remainder(end._heading, 2 * kEnginePi), 0.0, 0.3);
  EXPECT_NEAR(end._x, last.x, 3.0);
  EXPECT_NEAR(end._y, last.y, 3.0);
}

// The raw positions jump 10 m aside for 3 s, as when the raw engine briefly follows beacons behind a
// wall, and come back. Disagreement that short is no wrong lock: the filter keeps its estimate and
// ends on the walker. The same jump outlasts a recovery time of 2 s and restarts the filter.
TEST_F(FusionWalkTest, AShortJumpOfTheRawPositionsRestartsTheFilterOnlyWhenItOutlastsTheRecoveryTime) {
  const struct {
    double recoverySeconds;
    bool restarts;
  } cases[] = {{10.0, false}, {2.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "recovery over " << c.recoverySeconds << " s");
    LogCapture log(KVR::LogLevel::Info);
    setReal(Item::kFusionRecoveryTimeInSeconds, c.recoverySeconds);
    make();
    listener.positions.clear();
    rawShift = [](double time) { return time >= 25 && time < 28 ? 10.0 : 0.0; };
    SyntheticWalk script(0, 0, 0);
    script.stand(2).walkTo(60, 0);
    walk(script);
    EXPECT_EQ(log.contains(KVR::LogLevel::Info, "Restarting fusion filter"), c.restarts);
    if (c.restarts) continue;
    const __KVRFusionPosition& end = listener.positions.back();
    EXPECT_TRUE(end._isHeadingValid);
    EXPECT_NEAR(end._x, last.x, 3.0);
    EXPECT_NEAR(end._y, last.y, 3.0);
  }
}

}  // namespace
