// The position engine's per-period and per-sighting costs. One raw position engine tick over 5 to 100
// fresh candidate beacons on one level of a floor with a grid of walls, with clustering off (automatic
// count) and on (cluster regions cut by the walls), caches warm; the same tick with its caches emptied
// before each run (the first tick after a reset or new walls). Beacon intake of 1 000 sightings of a
// building (validation, distance, measurement, building vote, coverage entry and the post to the
// engine) beside validation and the post alone. The clock is fixed so that no measurement ages out;
// the engine's timer stays paused and its tick is called on the benchmark thread, which is then the
// only one touching it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "configuration/geofence_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "geometry/bsp_tree.h"
#include "positioning/beacon_coverage_estimator.h"
#include "positioning/beacon_intake.h"
#include "positioning/building_estimator.h"
#include "positioning/raw_position_engine.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

const __KVRTime::TimePoint kNow = __KVRTime::fromMicroseconds(1700000000000000);
__KVRTime::TimePoint fixedNow() { return kNow; }

class NoListener : public __KVRRawPositionEngineListener {
 public:
  void onRawPositionEngineCalculatedPosition(const __KVRRawPosition&) override {}
  void onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>&) override {}
};

const __KVRUuid kUuid(0x1234, 0x5678);

// Walls 0.2 m thick every 10 m in both directions over 60 m x 60 m, with 2 m doorways.
__KVRMultiPolygon wallGrid() {
  __KVRMultiPolygon walls;
  for (int i = 1; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const double at = i * 10.0, from = j * 10.0 + 2, to = j * 10.0 + 10;
      walls.addPolygon(__KVRPolygon({{at, from}, {at + 0.2, from}, {at + 0.2, to}, {at, to}}, {}));
      walls.addPolygon(__KVRPolygon({{from, at}, {to, at}, {to, at + 0.2}, {from, at + 0.2}}, {}));
    }
  }
  return walls;
}

struct EngineSetup {
  explicit EngineSetup(int beacons, bool clustering) {
    __KVRTime::setClock(&fixedNow);
    configuration->setInteger(Item::kRequiredMeasurementsForPositionReporting, 1, false);
    configuration->setFloat("requiredDurationBeforeInitialRawPosition", 0.0, false);
    configuration->setBoolean(Item::kIsBeaconClusteringEnabled, clustering, false);
    engine = std::make_unique<__KVRRawPositionEngine>(configuration, &listener);
    const __KVRMultiPolygon walls = wallGrid();
    engine->_obstaclePolygons = {{0, walls}};
    engine->_bspTrees = {{0, std::make_shared<__KVRBspTree>(walls)}};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0, 60), distance(1, 12);
    for (int i = 0; i < beacons; ++i) {
      const __KVRRawBeaconData raw(kNow, 0, 1, static_cast<uint16_t>(i + 1), kUuid, -70, {});
      const __KVRInternalBeaconData beacon(raw, place(random), place(random), 0, 1, 1, distance(random));
      engine->_measurementHistory[__KVRBeaconIdentity::of(beacon)] = beacon;
    }
    engine->_measurementCount = beacons;
    engine->_firstMeasurementTime = kNow;
    engine->calculate();  // the level, and warm caches
  }
  ~EngineSetup() { __KVRTime::setClock(nullptr); }

  std::shared_ptr<__KVRPositionManagerConfiguration> configuration =
      std::make_shared<__KVRPositionManagerConfiguration>(true);
  NoListener listener;
  std::unique_ptr<__KVRRawPositionEngine> engine;
};

void BM_RawEngineTick(benchmark::State& state) {
  EngineSetup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    setup.engine->calculate();
    benchmark::DoNotOptimize(setup.engine->_lastRawPosition);
  }
  state.counters["chosen"] = static_cast<double>(setup.engine->_chosenBeacons.size());
}
BENCHMARK(BM_RawEngineTick)
    ->ArgNames({"beacons", "clustering"})
    ->ArgsProduct({{5, 20, 50, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_RawEngineFirstTick(benchmark::State& state) {
  EngineSetup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    setup.engine->_beaconRegionCache.clear();
    setup.engine->_edgeShiftCache.clear();
    state.ResumeTiming();
    setup.engine->calculate();
    benchmark::DoNotOptimize(setup.engine->_lastRawPosition);
  }
}
BENCHMARK(BM_RawEngineFirstTick)
    ->ArgNames({"beacons", "clustering"})
    ->ArgsProduct({{5, 20, 50, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One second of sightings: 1 000 from 40 beacons of building 1.
std::vector<__KVRBeaconData> sightings() {
  std::vector<__KVRBeaconData> result;
  for (int i = 0; i < 1000; ++i) {
    const __KVRRawBeaconData raw(kNow, 0, 1, static_cast<uint16_t>(i % 40 + 1), kUuid, -60 - i % 30, {});
    const __KVRLocation location(__KVRGeoPoint(47.0 + (i % 40) * 1e-5, 8.0), 0, 1, 1);
    result.emplace_back(raw, location, true, __KVRBeaconData::DecodedValues{});
  }
  return result;
}

struct IntakeSetup {
  IntakeSetup() {
    configuration->setInteger(Item::kRequiredMeasurementsForPositionReporting, 1000000, false);
    engine = std::make_unique<__KVRRawPositionEngine>(configuration, &listener);
    engine->_isStarted = true;
  }
  // Waits for the engine's queue, so each pass starts with an empty task list.
  void drain() {
    engine->_queue->dispatchSync([] {});
  }

  std::shared_ptr<__KVRPositionManagerConfiguration> configuration =
      std::make_shared<__KVRPositionManagerConfiguration>(true);
  NoListener listener;
  std::unique_ptr<__KVRRawPositionEngine> engine;
  std::vector<__KVRBeaconData> input = sightings();
};

void BM_BeaconIntake(benchmark::State& state) {
  IntakeSetup setup;
  __KVRBuildingEstimator buildings(std::make_shared<__KVRGeofenceManagerConfiguration>(false));
  __KVRBeaconCoverageEstimator coverage(setup.configuration);
  const __KVRGeoPoint centre(47.0, 8.0);
  for (auto _ : state) {
    for (const __KVRBeaconData& beacon : setup.input) {
      if (!KVR::isBeaconValidForPositioning(beacon)) continue;
      buildings.feedBeaconData(beacon);
      buildings.checkExitTimeout();
      if (beacon._location.getBuildingId() != buildings.getCurrentBuildingId()) continue;
      const double distance = KVR::beaconDistance(beacon._rssi, 4);
      const __KVRInternalBeaconData measurement = KVR::makeBeaconMeasurement(beacon, centre, distance);
      coverage.addMeasurement(measurement);
      setup.engine->feedBeaconData(measurement);
    }
    state.PauseTiming();
    setup.drain();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.input.size()));
}
BENCHMARK(BM_BeaconIntake)->Unit(benchmark::kMicrosecond);

void BM_BeaconValidationAndPostOnly(benchmark::State& state) {
  IntakeSetup setup;
  for (auto _ : state) {
    for (const __KVRBeaconData& beacon : setup.input) {
      if (!KVR::isBeaconValidForPositioning(beacon)) continue;
      setup.engine->feedBeaconData(__KVRInternalBeaconData(beacon, 0, 0, 0, 1, 1, 1));
    }
    state.PauseTiming();
    setup.drain();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(setup.input.size()));
}
BENCHMARK(BM_BeaconValidationAndPostOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
