// Per-sample cost of sensor fusion's dead reckoning and altitude smoothing. The inertial navigator
// runs over a 60 s synthetic walk at 50 Hz (tests/support/sensor), one fresh navigator per pass; the
// portal detector's smoother (lag 50, one-second window) runs over 60 s of 25 Hz altitude samples of
// a lift ride and a walk, beside a plain Kalman predict and update of the same model on the same
// samples. items_per_second is samples per second; ns per sample is its inverse.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "configuration/configuration.h"
#include "fusion/fixed_lag_smoother.h"
#include "fusion/inertial_navigator.h"
#include "sensor_streams.h"

namespace {

using KVR::test::SensorStreams;
using KVR::test::SyntheticWalk;

const SensorStreams& streams() {
  static const SensorStreams walk = [] {
    SyntheticWalk script(0, 0, 0);
    script.stand(3).walkTo(20, 0).walkTo(20, 8).stand(5).rideElevator(8).stand(3).walkTo(0, 8).walkTo(0, 0).stand(3);
    return KVR::test::makeSensorStreams(script);
  }();
  return walk;
}

void BM_InertialNavigatorPerSample(benchmark::State& state) {
  const std::vector<__KVRInertialData>& samples = streams().inertial;
  const auto configuration = std::make_shared<__KVRConfiguration>(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto navigator = std::make_shared<__KVRInertialNavigator>(configuration);
    state.ResumeTiming();
    for (const __KVRInertialData& sample : samples) navigator->onSensorDataUpdated(sample);
    benchmark::DoNotOptimize(navigator->getPosition());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples.size()));
}
BENCHMARK(BM_InertialNavigatorPerSample)->Unit(benchmark::kMillisecond);

// The detector's constant-velocity model for the time since the previous sample.
void setModel(__KVRKalmanFilter& filter, double dt) {
  const double s2 = 0.05 * 0.05;
  filter._F = __KVRMatrix(2, 2, {1, dt, 0, 1});
  filter._Q =
      __KVRMatrix(2, 2, {s2 * dt * dt * dt * dt / 4, s2 * dt * dt * dt / 2, s2 * dt * dt * dt / 2, s2 * dt * dt});
  filter._R = __KVRMatrix(1, 1, {0.16});
}

template <bool kSmooth>
void altitudePass(const std::vector<__KVRBarometerData>& samples) {
  __KVRFixedLagSmoother filter(2, 1, 0, 50, __KVRTime::Duration(1000000));
  filter._P = __KVRMatrix(2, 2, {10000, 0, 0, 0.0001});
  const __KVRMatrix noControl;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i > 0) {
      setModel(filter, static_cast<double>((samples[i]._timestamp - samples[i - 1]._timestamp).count()) / 1e6);
      filter.predict(noControl);
    }
    const __KVRMatrix z(1, 1, {samples[i]._altitude});
    filter.update(z);
    if (kSmooth) benchmark::DoNotOptimize(filter.smooth(z, samples[i]._timestamp));
  }
  benchmark::DoNotOptimize(filter._x);
}

void BM_AltitudeKalmanPerSample(benchmark::State& state) {
  const std::vector<__KVRBarometerData>& samples = streams().barometer;
  for (auto _ : state) altitudePass<false>(samples);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples.size()));
}
BENCHMARK(BM_AltitudeKalmanPerSample)->Unit(benchmark::kMillisecond);

void BM_AltitudeSmootherPerSample(benchmark::State& state) {
  const std::vector<__KVRBarometerData>& samples = streams().barometer;
  for (auto _ : state) altitudePass<true>(samples);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples.size()));
}
BENCHMARK(BM_AltitudeSmootherPerSample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
