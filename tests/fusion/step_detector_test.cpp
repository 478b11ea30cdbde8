#include "fusion/step_detector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "log_capture.h"

namespace {

using KVR::test::LogCapture;
using Sample = __KVRStepDetector::__KVRSample;

constexpr double kGravity = 9.80665;
constexpr int64_t kStepStart = 1700000000000000;
constexpr int64_t kStepTick = 20000;  // µs

// Feeds a level device (identity attitude) one vertical acceleration per 20 ms tick; the detector
// sees the mean of the last ten.
class StepDetectorTest : public ::testing::Test {
 protected:
  void feed(double vertical, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      detector.processSample(std::make_shared<__KVRVector3D>(__KVRVector3D{0, 0, kGravity + vertical}), level,
                             __KVRTime::fromMicroseconds(kStepStart + _tick * kStepTick));
      ++_tick;
    }
  }
  // A plateau of the value from the given tick on, baseline 0 up to it.
  void plateauAt(int tick, double value, int ticks) {
    feed(0, tick - _tick);
    feed(value, ticks);
  }
  int64_t timeOf(int tick) const { return kStepStart + tick * kStepTick; }
  void restart() {
    detector = __KVRStepDetector(configuration);
    _tick = 0;
  }

  std::shared_ptr<__KVRConfiguration> configuration = std::make_shared<__KVRConfiguration>(true);
  std::shared_ptr<__KVRQuaternion> level = std::make_shared<__KVRQuaternion>(__KVRQuaternion{1, 0, 0, 0});
  __KVRStepDetector detector{configuration};
  int _tick = 0;
};

// One-sample spikes raise the smoothed value by a tenth of the spike for 200 ms, so each spike is one
// peak whose highest value is the spike's first sample.
TEST_F(StepDetectorTest, PeaksTooSoonTooStrongOrTooWeakAreDropped) {
  const struct {
    int tick;
    double spike;
    bool kept;
  } spikes[] = {
      {50, 8.0, true},     // 0.8
      {61, 8.0, false},    // 0.22 s after the kept one
      {75, 8.0, true},     // 0.5 s after it
      {100, 60.0, false},  // 6.0 m/s^2
      {130, 2.5, false},   // never above 0.3
      {160, 4.0, true},
  };
  std::vector<int64_t> expected;
  for (const auto& s : spikes) {
    plateauAt(s.tick, s.spike, 1);
    if (s.kept) expected.push_back(timeOf(s.tick));
  }
  feed(0, 20);
  ASSERT_EQ(detector._peaks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(detector._peaks[i]._time.time_since_epoch().count(), expected[i]);
  EXPECT_EQ(detector._distance, 0.0);
}

// Valleys at -0.95 and a peak at +0.95 midway (below 1, so the stretch is not split): the smoothed
// value reaches each plateau 180 ms after it starts. The first valley only pairs with the boundary at time 0; the
// second closes no step (no peak before it); the third closes one when it lies within 2.0 s of the second.
TEST_F(StepDetectorTest, StepCountsWhenItsValleysLieWithinTwoSeconds) {
  for (const int gapTicks : {100, 105}) {
    SCOPED_TRACE(gapTicks);
    restart();
    plateauAt(20, -0.95, 15);
    plateauAt(95, -0.95, 15);
    EXPECT_EQ(detector._valleys.size(), 1u);
    EXPECT_EQ(detector._distance, 0.0);
    plateauAt(95 + gapTicks / 2, 0.95, 15);
    plateauAt(95 + gapTicks, -0.95, 15);
    feed(0, 20);
    const double expected = gapTicks * kStepTick <= 2000000 ? 0.51 * std::pow(1.9, 0.25) : 0.0;
    EXPECT_NEAR(detector._distance, expected, 1e-9);
    EXPECT_TRUE(detector._peaks.empty());
  }
}

// Valleys 2.6 s apart hold no step of their own. A strong peak (above 1) midway, with a shallow dip
// (a local minimum that opens no valley) 0.4 s before and after it, splits the stretch: the dips
// become boundaries and the step between them counts. A weaker peak is passed over.
TEST_F(StepDetectorTest, StrongPeakSplitsALongStretchAtTheNearbyMinima) {
  for (const double peak : {1.5, 0.9}) {
    SCOPED_TRACE(peak);
    restart();
    plateauAt(20, -0.95, 15);   // valley at tick 29
    plateauAt(65, -0.05, 12);   // dip at tick 74
    plateauAt(85, peak, 12);    // peak at tick 94
    plateauAt(105, -0.05, 12);  // dip at tick 114
    plateauAt(150, -0.95, 15);  // valley at tick 159
    feed(0, 20);
    const double expected = peak > 1.0 ? 0.51 * std::pow(peak + 0.05, 0.25) : 0.0;
    EXPECT_NEAR(detector._distance, expected, 1e-9);
  }
}

// Setting off after a stand: the series before the first peak is flat (no dip to split at) and the
// peak of a step taken while speeding up stays below 1. The step counts at the valley that closes it
// when that valley lies as far below the peak as a dip and a strong peak would; a shallower swing, a
// wobble of a device held still, counts nothing. The same holds after an earlier walk.
TEST_F(StepDetectorTest, FirstStepAfterAStandCountsAtItsValley) {
  const struct {
    double valley;
    bool counts;
  } cases[] = {{-0.9, true}, {-0.4, false}};
  for (const bool walkedBefore : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "valley " << c.valley << (walkedBefore ? ", after a walk" : ""));
      restart();
      if (walkedBefore) plateauAt(20, -0.95, 15);
      plateauAt(150, 0.9, 12);       // peak at tick 159
      plateauAt(170, c.valley, 15);  // valley at about tick 179, 0.4 s after it
      feed(0, 20);
      EXPECT_NEAR(detector._distance, c.counts ? 0.51 * std::pow(0.9 - c.valley, 0.25) : 0.0, 1e-9);
    }
  }
}

// Slow steps, 1.2 to 2 s apart, each with two humps and a shallow dip between them (the gait's push
// off and its heel strike, as a slow walk shows): a weak hump 0.3 s after the valley, a dip of -0.2,
// and the main peak 0.4 s before the closing valley. Neither hump is strong enough to split the
// stretch, and the stretch is short enough to hold one step, so each counts once, over its whole
// swing. (One-sample spikes: a tenth of the spike for 200 ms of the smoothed series.)
TEST_F(StepDetectorTest, SlowStepsWithTwoHumpsCountOnceEach) {
  for (const int gapTicks : {60, 75, 90, 100}) {
    SCOPED_TRACE(testing::Message() << gapTicks * kStepTick / 1000 << " ms apart");
    restart();
    constexpr int kFirstValley = 20;
    constexpr int kSteps = 4;
    for (int step = 0; step < kSteps; ++step) {
      const int valley = kFirstValley + step * gapTicks;
      plateauAt(valley, -9.5, 1);                 // -0.95
      plateauAt(valley + 15, 4.0, 1);             // weak hump, 0.4
      plateauAt(valley + 28, -2.0, 1);            // dip, -0.2: opens no valley of its own
      plateauAt(valley + gapTicks - 20, 9.0, 1);  // main peak, 0.9
    }
    plateauAt(kFirstValley + kSteps * gapTicks, -9.5, 1);
    feed(0, 20);
    EXPECT_NEAR(detector._distance, kSteps * 0.51 * std::pow(0.9 + 0.95, 0.25), 1e-9);
  }
}

TEST_F(StepDetectorTest, StepLengthFollowsTheSwingAndTheCoefficient) {
  detector._verticalSeries = {{0.2, __KVRTime::fromMicroseconds(10)},
                              {-1.0, __KVRTime::fromMicroseconds(20)},
                              {1.0, __KVRTime::fromMicroseconds(30)},
                              {3.0, __KVRTime::fromMicroseconds(40)}};
  const Sample start{0, __KVRTime::fromMicroseconds(20)}, end{0, __KVRTime::fromMicroseconds(30)};
  EXPECT_NEAR(detector.calculateDistance(start, end), 0.51 * std::pow(2.0, 0.25), 1e-15);
  configuration->_positionManager->setFloat("stepDistanceCoefficient", 1.5, false);
  EXPECT_NEAR(detector.calculateDistance(start, end), 1.5 * 0.51 * std::pow(2.0, 0.25), 1e-15);
}

TEST_F(StepDetectorTest, SpanWithoutTwoDistinctValuesWarnsAndMeasuresNothing) {
  LogCapture log;
  detector._verticalSeries = {{0.5, __KVRTime::fromMicroseconds(10)}, {0.5, __KVRTime::fromMicroseconds(20)}};
  EXPECT_EQ(detector.calculateDistance({0, __KVRTime::fromMicroseconds(5)}, {0, __KVRTime::fromMicroseconds(25)}), 0.0);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Step detector might be working incorrectly 0.500000 0.500000 2"));
}

// A device lying still never closes a valley; the series keeps only its last ten seconds.
TEST_F(StepDetectorTest, SeriesOfAStillDeviceStaysBounded) {
  feed(0, 3000);  // one minute
  EXPECT_EQ(detector._verticalSeries.size(), 501u);
  EXPECT_EQ(detector._accelerationWindow.size(), 10u);
}

}  // namespace
