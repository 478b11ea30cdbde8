// Per-sample cost of sensor fusion's dead reckoning and altitude smoothing. The inertial navigator
// runs over a 60 s synthetic walk at 50 Hz (tests/support/sensor), one fresh navigator per pass; the
// portal detector's smoother (lag 50, one-second window) runs over 60 s of 25 Hz altitude samples of
// a lift ride and a walk, beside a plain Kalman predict and update of the same model on the same
// samples. items_per_second is samples per second; ns per sample is its inverse.
//
// The particle filter: one correction (prediction, weighting against a raw position, the resampling
// test and resampling, the estimate) for 300 to 10 000 particles among 0, 100 or 1 000 wall segments,
// with a portal in use or not, the walls tested through the level's BSP tree (BM_FusionCorrection)
// beside the same correction testing every move against every wall segment (BM_FusionCorrectionBrute).
// BM_FusionSecond is one second of fusion with the defaults: ten ticks, ten outputs and one
// correction of 3 000 particles among 1 000 wall segments; its time per iteration over one second is
// the share of a core that fusion takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/position_manager_configuration.h"
#include "fusion/fixed_lag_smoother.h"
#include "fusion/fusion_engine.h"
#include "fusion/fusion_particle_filter.h"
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

using Item = __KVRPositionManagerConfiguration::Item;

// Boxes of 1 m on a square grid 100 m across about the origin, four segments each, the row through the
// origin left free so the walker's corridor stays open.
std::vector<__KVRBspSegment> wallSegments(int count) {
  std::vector<__KVRBspSegment> segments;
  const int boxes = count / 4;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
  for (int i = 0; i < boxes; ++i) {
    const double x = -50 + 100.0 * (i % side) / side;
    double y = -50 + 100.0 * (i / side) / side;
    if (std::fabs(y) < 2) y += 4;
    const __KVRPoint a{x, y}, b{x + 1, y}, c{x + 1, y + 1}, d{x, y + 1};
    segments.push_back({a, b});
    segments.push_back({b, c});
    segments.push_back({c, d});
    segments.push_back({d, a});
  }
  return segments;
}

std::shared_ptr<__KVRBspTree> wallTree(int count) {
  const std::vector<__KVRBspSegment> segments = wallSegments(count);
  __KVRMultiPolygon polygons;
  for (std::size_t i = 0; i + 3 < segments.size(); i += 4) {
    polygons.addPolygon(
        __KVRPolygon({segments[i].start, segments[i + 1].start, segments[i + 2].start, segments[i + 3].start}, {}));
  }
  return std::make_shared<__KVRBspTree>(polygons);
}

double cross(const __KVRPoint& o, const __KVRPoint& a, const __KVRPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool segmentsIntersect(const __KVRBspSegment& s, const __KVRBspSegment& t) {
  const double d1 = cross(t.start, t.end, s.start), d2 = cross(t.start, t.end, s.end);
  const double d3 = cross(s.start, s.end, t.start), d4 = cross(s.start, s.end, t.end);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool crossesAny(const std::vector<__KVRBspSegment>& walls, const __KVRBspSegment& move) {
  for (const __KVRBspSegment& wall : walls) {
    if (segmentsIntersect(wall, move)) return true;
  }
  return false;
}

std::shared_ptr<__KVRConfiguration> filterConfiguration(int particles) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_positionManager->set(configuration->_positionManager->_integerValues, Item::kFusionNumberOfParticles,
                                       particles, false);
  return configuration;
}

// A filter made about the origin, portal regions at 3 m and 30 m while a portal is in use.
__KVRFusionParticleFilter makeFilter(int particles, int walls, bool portal) {
  __KVRFusionParticleFilter::BspTrees trees;
  if (walls > 0) trees[0] = wallTree(walls);
  __KVRFusionParticleFilter filter(filterConfiguration(particles), trees, __KVRRandom(1), {0, 0}, 0.0);
  filter.initialize({0, 0});
  filter._isPortalActive = portal;
  if (portal) filter._portalRegions = {{{3, 0}, 0, 1, 1}, {{30, 30}, 0, 1, 1}};
  return filter;
}

__KVRRawPosition rawAt(double x) {
  __KVRRawPosition raw;
  raw._x = x;
  raw._y = 0;
  raw._levelIndex = 0;
  return raw;
}

// The correction of the filter with the walls of one brute-force list in place of the tree.
void bruteCorrection(__KVRFusionParticleFilter& filter, const std::vector<__KVRBspSegment>& walls,
                     const __KVRPoint& navigator, const __KVRRawPosition& raw) {
  filter._navigatorPosition = navigator;
  for (__KVRFusionParticle& p : filter._particles)
    filter.predictParticle(p, navigator, 0.0, 1.0, filter._predictionErrors);
  filter._levelIndex = raw._levelIndex;
  const double sigma = 10.0;
  double sum = 0;
  for (__KVRFusionParticle& p : filter._particles) {
    const double d = std::hypot(raw._x - p._position.x, raw._y - p._position.y) / sigma;
    double w = std::exp(-0.5 * d * d) / 2.5066282746310002 / sigma * p._weight;
    if (crossesAny(walls, {p._previousPosition, p._position})) w *= 0.1;
    if (filter._isPortalActive && !filter._portalRegions.empty()) {
      bool inside = false;
      for (const __KVRInternalPosition& portal : filter._portalRegions) {
        const __KVRPoint& centre = portal._point;
        if (std::hypot(centre.x - p._position.x, centre.y - p._position.y) < 10.0 &&
            !crossesAny(walls, {p._position, centre})) {
          inside = true;
          break;
        }
      }
      if (!inside) w *= 0.1;
    }
    p._weight = w + 1e-9;
    sum += p._weight;
  }
  for (__KVRFusionParticle& p : filter._particles) p._weight /= sum;
  if (filter.needsResampling()) filter.resample(&raw);
  filter.updateEstimate();
}

template <bool kBrute>
void BM_Correction(benchmark::State& state) {
  const int particles = static_cast<int>(state.range(0));
  const int walls = static_cast<int>(state.range(1));
  const bool portal = state.range(2) != 0;
  __KVRFusionParticleFilter filter = makeFilter(particles, walls, portal);
  const std::vector<__KVRBspSegment> segments = wallSegments(walls);
  double x = 0;
  for (auto _ : state) {
    // The walker moves 1 m east per correction along the free row, and back after 40 m.
    x = x >= 40 ? 0 : x + 1;
    const __KVRRawPosition raw = rawAt(x);
    if (kBrute) {
      bruteCorrection(filter, segments, {x, 0}, raw);
    } else {
      filter.correct({x, 0}, 0.0, 1.0, &raw);
    }
    benchmark::DoNotOptimize(filter.getMeanParticle());
  }
  state.SetItemsProcessed(state.iterations() * particles);
}

void correctionArguments(benchmark::internal::Benchmark* b) {
  for (const int particles : {300, 1000, 3000, 10000}) {
    for (const int walls : {0, 100, 1000}) {
      for (const int portal : {0, 1}) b->Args({particles, walls, portal});
    }
  }
  b->ArgNames({"particles", "walls", "portal"})->Unit(benchmark::kMicrosecond);
}
void BM_FusionCorrection(benchmark::State& state) { BM_Correction<false>(state); }
void BM_FusionCorrectionBrute(benchmark::State& state) { BM_Correction<true>(state); }
BENCHMARK(BM_FusionCorrection)->Apply(correctionArguments);
BENCHMARK(BM_FusionCorrectionBrute)->Apply(correctionArguments);

class NoListener : public __KVRFusionEngineListener {
 public:
  void onFusionEngineCalculatedPosition(const __KVRFusionPosition& position) override {
    benchmark::DoNotOptimize(position);
  }
  void onFusionEngineUpdatedState(const __KVRTransform2D& transform) override { benchmark::DoNotOptimize(transform); }
};

void BM_FusionSecond(benchmark::State& state) {
  const auto configuration = std::make_shared<__KVRConfiguration>(true);
  NoListener listener;
  __KVRFusionEngine engine(configuration, &listener, __KVRRandom(1));
  engine._bspTrees[0] = wallTree(1000);
  engine._inertialNavigator->_hasHeading = true;
  engine._inertialNavigator->_heading = 0.0;
  engine._latestRawPosition = std::make_shared<__KVRRawPosition>(rawAt(0));
  engine._latestLevelIndex = 0;
  int64_t now = 1700000000000000;
  engine.processMeasurements(__KVRTime::fromMicroseconds(now));
  double x = 0;
  for (auto _ : state) {
    x = x >= 40 ? 0 : x + 1;
    for (int tick = 0; tick < 10; ++tick) {
      // The navigator walks 1 m per second; the raw position arrives just before the correction.
      engine._inertialNavigator->_position.x = x - 1 + 0.1 * (tick + 1);
      if (tick == 8) engine._latestRawPosition = std::make_shared<__KVRRawPosition>(rawAt(x));
      now += 100000;
      engine.processMeasurements(__KVRTime::fromMicroseconds(now));
    }
    benchmark::DoNotOptimize(engine._lastPosition);
  }
}
BENCHMARK(BM_FusionSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
