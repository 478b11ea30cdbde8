// Cold start of the core object from the sample site's offline package, to Running with the offline
// pass of the client level and of site 42 complete (unpack, parse, store, announce), against the same
// start with the package already unpacked. The backend accepts the registration and serves no content.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "backend_params.h"
#include "content/data_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "geometry/site.h"
#include "loopback_backend.h"
#include "package_maker.h"
#include "routed_sample_content.h"
#include "temp_dir.h"
#include "test_jwt.h"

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

// One start in filesDirectory (which holds the package); false when it did not reach its end.
bool coldStart(const std::string& filesDirectory) {
  __KavlorParams params = KVR::test::backendParams(filesDirectory, setup().backend.baseUrl(), "device-1", "secret");
  auto core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  auto passes = std::make_shared<OfflinePasses>();
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("BenchListenerQueue");
  core->_dataManager->addListener(passes, queue);
  core->setParams(params);
  core->start();
  // Running, then the load of site 42 is posted and both offline passes end.
  const bool done = core->waitUntil({42}, {}, 20.0) && passes->waitFor(2);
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
    if (!coldStart(directory)) {
      state.SkipWithError("the start did not complete");
      break;
    }
    state.PauseTiming();
    std::filesystem::remove_all(directory);
    state.ResumeTiming();
  }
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
  for (auto _ : state) {
    state.PauseTiming();
    removeDatabases();
    state.ResumeTiming();
    if (!coldStart(directory)) {
      state.SkipWithError("the start did not complete");
      break;
    }
  }
}
BENCHMARK(BM_ColdStartWithThePackageUnpacked)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
