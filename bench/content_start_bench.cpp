// Cold start of the core object from the sample site's offline package, to Running with the offline
// pass of the client level and of site 42 complete (unpack, parse, store, announce), against the same
// start with the package already unpacked. The backend accepts the registration and serves no content.
// Each start also times, from the core object's making with the package in place, the end of its
// making, of setParams, the moment its state is Running (polled every 0.1 ms) and the end of both
// offline passes, and the CPU time of the whole process to that end.
//
// Then the time to the first position on the sample site's main walk (seed 1): the core over the
// package with the site's content loaded and the managers positioning follows started, the walk's
// first 30 s of streams replayed on the library's clock (tests/support/navigation/walk_replay.h), and
// the walk time from its first sample to the first calculated location (the engines' windows and
// periods, not the replay's own speed), and to the first indoor one. The last line:
//   summary start running_ms=<median of the cold starts, package to Running> first_position_ms=<walk ms>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend_params.h"
#include "content/data_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "geometry/site.h"
#include "loopback_backend.h"
#include "navigation_walk.h"
#include "package_maker.h"
#include "routed_sample_content.h"
#include "temp_dir.h"
#include "test_jwt.h"
#include "walk_replay.h"
#include "walk_streams.h"

namespace {

// Counts the ends of the offline passes.
class OfflinePasses : public __KVRDataManagerListener {
 public:
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool, bool online,
                                       const std::vector<std::string>&) override {
    if (online) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _completed.insert(site->getInternalIdentifier());
    _changed.notify_all();
  }
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite>, __KVRDataType, bool, bool,
                                             const std::vector<std::string>&) override {}
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, std::chrono::seconds(20), [&] { return _completed.size() >= count; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  std::set<int> _completed;
};

struct Setup {
  Setup() {
    if (!getenv("BENCH_LOG")) KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
    content = KVR::test::routedSampleContent(VELMORA_SAMPLE_CONTENT_DIR, files.file("content"));
    // The package's name enters its signature.
    package = files.file("KavlorContent" + KVR::environmentStorageSuffix(__KavlorEnvironment::Development) + ".zip");
    KVR::packageMaker::makePackage(content, package);
    backend.setAnswer("/api/v8/auth/token",
                      KVR::test::LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt("d"))));
  }
  KVR::test::TempDir files;
  std::string content;
  std::string package;
  KVR::test::LoopbackBackend backend;
};

Setup& setup() {
  static Setup instance;
  return instance;
}

// The milliseconds of each start, from the core object's making, to Running and to the end of both
// offline passes, and the CPU time of the whole process to that end.
struct StartTimes {
  std::vector<double> made;    // the core object made and wired
  std::vector<double> params;  // the parameters applied (the offline package handed to the data manager)
  std::vector<double> running;
  std::vector<double> content;
  std::vector<double> cpu;  // CPU time of the whole process, every thread, to the end of the passes
};
StartTimes g_unpacking;  // the starts that unpack the package

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Polls the state every 0.1 ms; false when it is not Running within the timeout.
bool waitForRunning(const __Kavlor& core, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (core._state.load() != __KavlorState::Running) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// One start in filesDirectory (which holds the package); false when it did not reach its end.
bool coldStart(const std::string& filesDirectory, StartTimes* times = nullptr) {
  __KavlorParams params = KVR::test::backendParams(filesDirectory, setup().backend.baseUrl(), "device-1", "secret");
  const double cpuStart = processCpuMs();
  const auto made = std::chrono::steady_clock::now();
  auto core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  const double madeMs = millisecondsSince(made);
  auto passes = std::make_shared<OfflinePasses>();
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("BenchListenerQueue");
  core->_dataManager->addListener(passes, queue);
  core->setParams(params);
  const double paramsMs = millisecondsSince(made);
  core->start();
  const bool running = waitForRunning(*core, std::chrono::seconds(20));
  const double runningMs = millisecondsSince(made);
  // Running, then the load of site 42 is posted and both offline passes end.
  const bool done = running && core->waitUntil({42}, {}, 20.0) && passes->waitFor(2);
  if (done && times) {
    times->made.push_back(madeMs);
    times->params.push_back(paramsMs);
    times->running.push_back(runningMs);
    times->content.push_back(millisecondsSince(made));
    times->cpu.push_back(processCpuMs() - cpuStart);
  }
  core->stop();
  return done;
}

std::string packageDirectory(const std::string& directory) {
  std::filesystem::create_directories(directory);
  const std::string target =
      directory + "/KavlorContent" + KVR::environmentStorageSuffix(__KavlorEnvironment::Development) + ".zip";
  std::filesystem::copy_file(setup().package, target, std::filesystem::copy_options::overwrite_existing);
  return directory;
}

void BM_ColdStartUnpackingThePackage(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string directory = packageDirectory(setup().files.file("cold" + std::to_string(round++)));
    state.ResumeTiming();
    if (!coldStart(directory, &g_unpacking)) {
      state.SkipWithError("the start did not complete");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove_all(directory);
    state.ResumeTiming();
  }
  state.counters["made_ms"] = median(g_unpacking.made);
  state.counters["params_ms"] = median(g_unpacking.params);
  state.counters["running_ms"] = median(g_unpacking.running);
  state.counters["content_ms"] = median(g_unpacking.content);
  state.counters["process_cpu_ms"] = median(g_unpacking.cpu);
}
BENCHMARK(BM_ColdStartUnpackingThePackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The package is unpacked once; every start gets an empty database.
void BM_ColdStartWithThePackageUnpacked(benchmark::State& state) {
  const std::string directory = packageDirectory(setup().files.file("warm"));
  coldStart(directory);
  auto removeDatabases = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (entry.path().filename().string().rfind("kavlor-data-storage", 0) == 0) std::filesystem::remove(entry);
    }
  };
  StartTimes times;
  for (auto _ : state) {
    state.PauseTiming();
    removeDatabases();
    state.ResumeTiming();
    if (!coldStart(directory, &times)) {
      state.SkipWithError("the start did not complete");
      break;
    }
  }
  state.counters["made_ms"] = median(times.made);
  state.counters["params_ms"] = median(times.params);
  state.counters["running_ms"] = median(times.running);
  state.counters["content_ms"] = median(times.content);
  state.counters["process_cpu_ms"] = median(times.cpu);
}
BENCHMARK(BM_ColdStartWithThePackageUnpacked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The streams stamped before the end, and the truth up to it (which ends the replay).
KVR::test::WalkStreams firstSeconds(KVR::test::WalkStreams streams, __KVRTime::TimePoint end) {
  const auto cut = [end](auto& samples) {
    samples.erase(
        std::remove_if(samples.begin(), samples.end(), [end](const auto& sample) { return sample._timestamp > end; }),
        samples.end());
  };
  streams.truth.erase(std::remove_if(streams.truth.begin(), streams.truth.end(),
                                     [end](const KVR::test::TruthRecord& record) { return record.time > end; }),
                      streams.truth.end());
  cut(streams.sightings);
  cut(streams.inertial);
  cut(streams.barometer);
  cut(streams.gps);
  return streams;
}

// Walk milliseconds from the walk's first sample to its first calculated location (any, and indoor);
// -1 where none came within the replayed seconds.
struct FirstPosition {
  double anyMs = -1.0;
  KVR::test::FixType anyType = KVR::test::FixType::Unknown;
  double indoorMs = -1.0;
};

FirstPosition firstPositionOnTheWalk() {
  KVR::test::NavigationWalk walk;
  const KVR::test::SampleWalk sample =
      KVR::test::SampleWalk::load(VELMORA_SAMPLE_SITE_DIR "/sim/walk-main.json", walk.plan());
  const KVR::test::BeaconRadio radio(
      walk.plan(), KVR::test::BeaconRadio::loadTransmitters(VELMORA_SAMPLE_SITE_DIR "/sim/rf-beacons.json"),
      KVR::test::BeaconRadio::loadMaterials(VELMORA_SAMPLE_SITE_DIR "/sim/rf-materials.json"));
  KVR::test::StreamSettings settings;
  settings.seed = 1;
  settings.start = __KVRTime::fromMicroseconds(1800000000000000);
  const KVR::test::WalkStreams all = KVR::test::makeWalkStreams(sample, walk.plan(), radio, settings);
  const __KVRTime::TimePoint begin = all.truth.front().time;
  const KVR::test::WalkStreams streams = firstSeconds(all, begin + __KVRTime::Duration(30000000));
  const KVR::test::ReplayResult replay = KVR::test::replayWalk(walk.core(), walk.plan(), streams, settings.seed);
  FirstPosition first;
  const auto walkMs = [begin](__KVRTime::TimePoint time) {
    return static_cast<double>(__KVRTime::microseconds(time) - __KVRTime::microseconds(begin)) / 1000.0;
  };
  for (const KVR::test::EstimatedFix& fix : replay.fixes) {
    if (first.anyMs < 0.0) {
      first.anyMs = walkMs(fix.time);
      first.anyType = fix.type;
    }
    if (first.indoorMs < 0.0 && fix.type == KVR::test::FixType::Indoor) first.indoorMs = walkMs(fix.time);
  }
  return first;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Last: the replay sets the library's clock and ticks by hand for the rest of the process.
  FirstPosition first;
  try {
    first = firstPositionOnTheWalk();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "the sample walk could not be replayed: %s\n", error.what());
    return 1;
  }
  std::printf("start first position on the sample walk (seed 1): any=%.0f ms (%s) indoor=%.0f ms of walk time\n",
              first.anyMs, KVR::test::nameOf(first.anyType), first.indoorMs);
  std::printf("summary start running_ms=%.1f first_position_ms=%.0f\n", median(g_unpacking.running), first.anyMs);
  return 0;
}
