/*
 * Checks a linear Kalman filter and a fixed-lag smoother against hand-worked numbers, reference
 * values and simulated tracks. The filter tests write the model matrices straight into the object,
 * call predict or update, and read back the state, covariance and gain. The smoother tests feed
 * timed altitudes through one shared helper that predicts, updates and then smooths for each
 * sample. Estimates carry over from call to call, so the order of the steps matters and the caller
 * must hand on the time of the previous sample.
 */
#include "fusion/kalman_filter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "fusion/fixed_lag_smoother.h"
#include "matrix_expect.h"

namespace {

using KVR::test::matrixNear;
using KVR::test::throwsWithMessage;

TEST(KalmanFilter, FreshFilterPredictsZeroWithGrownCovariance) {
  __KVRKalmanFilter filter(2, 1, 0);
  const __KVRMatrix& prior = filter.predict(__KVRMatrix());
  EXPECT_TRUE(matrixNear(prior, 2, 1, {0, 0}, 0));
  EXPECT_TRUE(matrixNear(filter._x, 2, 1, {0, 0}, 0));
  // Each variance starts at 1 and one prediction adds 0.001 of process noise; the prior and the
  // current covariance both hold the result.
  EXPECT_TRUE(matrixNear(filter._P, 2, 2, {1.001, 0, 0, 1.001}, 1e-15));
  EXPECT_TRUE(matrixNear(filter._PPrior, 2, 2, {1.001, 0, 0, 1.001}, 1e-15));
}

// H has one row per measurement and one column per state. With more measurements than states the
// extra rows are zero, so they observe nothing.
TEST(KalmanFilter, MeasurementMatrixPicksTheLeadingComponents) {
  EXPECT_TRUE(matrixNear(__KVRKalmanFilter(2, 1, 0)._H, 1, 2, {1, 0}, 0));
  EXPECT_TRUE(matrixNear(__KVRKalmanFilter(1, 2, 0)._H, 2, 1, {1, 0}, 0));
  EXPECT_EQ(__KVRKalmanFilter(2, 1, 0)._B.rows(), 0);
  EXPECT_EQ(__KVRKalmanFilter(2, 1, 0)._B.cols(), 0);
}

// From x = 0, P = I, R = 0.1: S = 1.1, K = (1/1.1, 0).
TEST(KalmanFilter, UpdateWithoutPredictCorrectsTheLatestEstimate) {
  __KVRKalmanFilter filter(2, 1, 0);
  const __KVRMatrix& x = filter.update(__KVRMatrix(1, 1, {1.0}));
  EXPECT_TRUE(matrixNear(x, 2, 1, {1 / 1.1, 0}, 1e-12));
  EXPECT_TRUE(matrixNear(filter._xPrior, 2, 1, {0, 0}, 0));
  EXPECT_TRUE(matrixNear(filter._K, 2, 1, {1 / 1.1, 0}, 1e-12));
  // The measured component's variance shrinks from 1 to 1 - 1/1.1, about 0.09. The other keeps 1,
  // because nothing correlates it with the measurement yet.
  EXPECT_TRUE(matrixNear(filter._P, 2, 2, {1 - 1 / 1.1, 0, 0, 1}, 1e-12));
}

TEST(KalmanFilter, ControlIsAddedOnlyWhenTheFilterHasControlInputs) {
  const __KVRMatrix control(1, 1, {2.0});
  __KVRKalmanFilter without(1, 1, 0);
  EXPECT_TRUE(matrixNear(without.predict(control), 1, 1, {0}, 0));
  __KVRKalmanFilter with(1, 1, 1);
  with._B = __KVRMatrix(1, 1, {0.5});
  // B times control is 0.5 * 2 = 1. The empty control on the next call adds nothing, so the state
  // stays at 1.
  EXPECT_TRUE(matrixNear(with.predict(control), 1, 1, {1.0}, 0));
  EXPECT_TRUE(matrixNear(with.predict(__KVRMatrix()), 1, 1, {1.0}, 0));
}

TEST(KalmanFilter, ConstantVelocityTrackConverges) {
  __KVRKalmanFilter filter(2, 1, 0);
  filter._F = __KVRMatrix(2, 2, {1, 0.1, 0, 1});
  for (int i = 1; i <= 400; ++i) {
    filter.predict(__KVRMatrix());
    filter.update(__KVRMatrix(1, 1, {0.3 * i}));  // 3 m/s sampled every 0.1 s
  }
  // The last measurement is 0.3 * 400 = 120. Speed is never measured; the filter infers it from
  // the 0.1 in F, which ties position to speed.
  EXPECT_NEAR(filter._x(0, 0), 120.0, 0.05);
  EXPECT_NEAR(filter._x(1, 0), 3.0, 0.05);
}

TEST(KalmanFilter, MismatchedOrSingularModelsThrow) {
  __KVRKalmanFilter filter(2, 1, 0);
  EXPECT_TRUE(
      throwsWithMessage<std::range_error>([&] { filter.update(__KVRMatrix(2, 1)); }, "Matrix dimensions must agree."));
  // A 3x3 F cannot multiply the two-row state.
  filter._F = __KVRMatrix(3, 3);
  EXPECT_TRUE(throwsWithMessage<std::range_error>([&] { filter.predict(__KVRMatrix()); },
                                                  "Matrix inner dimensions must agree."));
  // With P and R both zero the innovation covariance is 0 as well, and the gain needs its inverse.
  __KVRKalmanFilter singular(1, 1, 0);
  singular._R = __KVRMatrix(1, 1, {0.0});
  singular._P = __KVRMatrix(1, 1, {0.0});
  EXPECT_TRUE(throwsWithMessage<std::logic_error>([&] { singular.update(__KVRMatrix(1, 1, {1.0})); },
                                                  "Determinant of matrix is zero."));
}

// The altitude model of the portal detector: constant vertical speed, measurement noise 0.4 m.
class FixedLagSmootherTest : public ::testing::Test {
 protected:
  static constexpr int64_t kStart = 1700000000000000;

  static __KVRFixedLagSmoother make(int lag) {
    __KVRFixedLagSmoother smoother(2, 1, 0, lag, __KVRTime::Duration(1000000));
    // The altitude starts practically unknown and the speed almost surely zero, so the first
    // sample sets the altitude: 99.9 * 10000 / 10000.16 = 99.8984, the first reference row below.
    smoother._P = __KVRMatrix(2, 2, {10000, 0, 0, 0.0001});
    return smoother;
  }

  // Predicts when there is a previous sample, updates and smooths, as the detector does.
  static const __KVRMatrix& step(__KVRFixedLagSmoother& smoother, int64_t previous, int64_t time, double altitude) {
    // Zero marks the first sample, which has no interval to predict over; real times start at
    // kStart and so are never zero.
    if (previous != 0) {
      const double dt = static_cast<double>(time - previous) / 1e6;
      const double s2 = 0.05 * 0.05;
      // F and Q depend on the interval, so they are rebuilt before each predict. Q models a random
      // acceleration of 0.05 m/s² held over dt: at dt = 0.4 the speed variance grows by 0.0025 *
      // 0.16 = 0.0004.
      smoother._F = __KVRMatrix(2, 2, {1, dt, 0, 1});
      smoother._Q =
          __KVRMatrix(2, 2, {s2 * dt * dt * dt * dt / 4, s2 * dt * dt * dt / 2, s2 * dt * dt * dt / 2, s2 * dt * dt});
      smoother.predict(__KVRMatrix());
    }
    smoother._R = __KVRMatrix(1, 1, {0.16});
    const __KVRMatrix z(1, 1, {altitude});
    smoother.update(z);
    return smoother.smooth(z, __KVRTime::fromMicroseconds(time));
  }
};

// Reference values of the same steps computed independently. Samples 0.4 s apart with a one-second
// window hold three samples at most: a lag of 5 is bound by the window, a lag of 2 by itself.
TEST_F(FixedLagSmootherTest, OutputIsTheOldestEstimateInsideWindowAndLag) {
  struct Row {
    int lag, index;
    double altitude, speed;
  };
  const Row rows[] = {
      {2, 0, 99.8984016256, 0},
      {2, 1, 100.073906448, 0.000569984139131},
      {2, 2, 100.394307488, 0.00185235790564},
      {2, 3, 100.681253495, 0.00658575238434},
      {2, 5, 101.223373782, 0.0291935070436},
      {5, 0, 99.8984016256, 0},
      {5, 2, 100.196913862, 0.00315174507327},
      {5, 3, 100.566429624, 0.00908068963163},
      {5, 4, 100.842801591, 0.018199816241},
      {5, 5, 101.146171383, 0.0362140782589},
  };
  for (int lag : {2, 5}) {
    __KVRFixedLagSmoother smoother = make(lag);
    int64_t previous = 0;
    for (int i = 0; i < 6; ++i) {
      const int64_t time = kStart + i * 400000;
      const __KVRMatrix& out = step(smoother, previous, time, 100 + 0.5 * i + (i % 2 ? 0.1 : -0.1));
      previous = time;
      for (const Row& row : rows) {
        if (row.lag != lag || row.index != i) continue;
        SCOPED_TRACE(testing::Message() << "lag " << lag << " sample " << i);
        EXPECT_TRUE(matrixNear(out, 2, 1, {row.altitude, row.speed}, 1e-9));
      }
    }
    // At the last sample the held ones are 0, 0.4 and 0.8 s old; the one 1.2 s old is gone. The
    // lag does not trim this list, so both lags end with three, while the count covers all six.
    EXPECT_EQ(smoother._samples.size(), 3u);
    EXPECT_EQ(smoother._sampleCount, 6);
  }
}

TEST_F(FixedLagSmootherTest, FirstStepOutputsTheCorrectedEstimate) {
  __KVRFixedLagSmoother smoother = make(50);
  const __KVRMatrix& out = step(smoother, 0, kStart, 12.0);
  EXPECT_TRUE(matrixNear(out, 2, 1, {smoother._x(0, 0), smoother._x(1, 0)}, 0));
  // The tolerance of 12 lets the newest row hold the estimate, just under 12, so this mainly
  // checks the shape: one row per lag step, one column per state. The next line checks that the
  // second row is still zero.
  EXPECT_TRUE(matrixNear(smoother._history, 50, 2, std::vector<double>(100, 0.0), 12.0));
  EXPECT_EQ(smoother._history(1, 0), 0.0);
}

// Entries exactly one window older than the newest are gone, so widely spaced samples output the
// newest corrected estimate.
TEST_F(FixedLagSmootherTest, WindowDropsEntriesOneWindowOldOrOlder) {
  __KVRFixedLagSmoother smoother = make(50);
  int64_t previous = 0;
  for (int64_t offset : {0, 1000000, 2500000}) {
    step(smoother, previous, kStart + offset, 5.0 + static_cast<double>(offset) / 1e6);
    previous = kStart + offset;
    EXPECT_EQ(smoother._samples.size(), 1u);
    EXPECT_TRUE(matrixNear(smoother._smoothed, 2, 1, {smoother._x(0, 0), smoother._x(1, 0)}, 1e-12));
  }
  // The sample before is 999999 microseconds old, one short of the window, so it stays.
  step(smoother, previous, kStart + 3499999, 8.5);
  EXPECT_EQ(smoother._samples.size(), 2u);
}

// A climb at 1.2 m/s sampled at 25 Hz: the smoothed speed settles near it (the corrections of the
// older rows overshoot by a few percent), for the sample a second back.
TEST_F(FixedLagSmootherTest, SmoothedSpeedFollowsASteadyClimb) {
  __KVRFixedLagSmoother smoother = make(50);
  int64_t previous = 0;
  for (int i = 0; i < 500; ++i) {
    const int64_t time = kStart + i * 40000;
    step(smoother, previous, time, 400 + 1.2 * 0.04 * i);
    previous = time;
  }
  // At 40 ms spacing the ages run from 0 to 960 ms, which makes 25 samples; the window binds
  // before the lag of 50.
  EXPECT_EQ(smoother._samples.size(), 25u);
  EXPECT_NEAR(smoother._smoothed(1, 0), 1.2, 0.1);
  EXPECT_NEAR(smoother._x(1, 0), 1.2, 0.02);
  // The oldest held sample is number 499 - 24 = 475, so the output is compared with the altitude
  // at that time, 422.8 m, not with the newest.
  EXPECT_NEAR(smoother._smoothed(0, 0), 400 + 1.2 * 0.04 * 475, 0.3);
}

}  // namespace
