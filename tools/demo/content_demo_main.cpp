// The sample site loading through the core object: the offline package is unpacked and stored, then
// the local backend serves the same content with a newer Poi version. Prints the passes with a count
// per data type, then the sites, buildings and levels the site and building manager knows.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

#include "backend_params.h"
#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "geometry/building.h"
#include "geometry/site.h"
#include "loopback_backend.h"
#include "package_maker.h"
#include "routed_sample_content.h"
#include "temp_dir.h"
#include "test_jwt.h"

namespace {

// Prints the data manager's events and tallies them per source, with online false for the package
// and true for the backend. The mutex guards both maps, since main polls completed() while
// callbacks may still be adding to them.
class PassPrinter : public __KVRDataManagerListener {
 public:
  void onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site, bool online) override {
    std::printf("%s pass for site %d\n", online ? "backend" : "package", site->getInternalIdentifier());
  }
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override {
    std::lock_guard<std::mutex> lock(_mutex);
    // The entry is created before success is checked, so a type that only failed is listed later
    // with a count of 0.
    auto& count = _stored[online][KVR::toString(type)];
    if (success) ++count;
    std::printf("  site %d: %-12s %s\n", site->getInternalIdentifier(), KVR::toString(type),
                success ? "stored" : (errors.empty() ? "failed" : errors.front().c_str()));
  }
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                       const std::vector<std::string>&) override {
    std::lock_guard<std::mutex> lock(_mutex);
    // Failed passes count too: this tells that a pass ended, not that it stored anything.
    ++_completed[online];
  }
  // Not const, because looking up a source without passes inserts a 0.
  int completed(bool online) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _completed[online];
  }
  void printCounts() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (bool online : {false, true}) {
      std::printf("types stored from the %s:", online ? "backend" : "package");
      // Empty only when no type finished processing from this source, as failures leave an entry
      // as well.
      if (_stored[online].empty()) std::printf(" none (nothing newer)");
      for (const auto& [type, count] : _stored[online]) std::printf(" %s=%d", type.c_str(), count);
      std::printf("\n");
    }
  }

 private:
  std::mutex _mutex;
  std::map<bool, std::map<std::string, int>> _stored;
  std::map<bool, int> _completed;
};

// Polls up to 400 times at 25 ms, about 10 s. The condition is evaluated once more for the result,
// so it must stay true once met and be harmless to repeat.
bool waitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 400 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return condition();
}

}  // namespace

int main() {
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
  // Declared before the backend, the core and the queue, so the directory is deleted only after
  // they are destroyed.
  KVR::test::TempDir files;
  const std::string content = KVR::test::routedSampleContent(VELMORA_SAMPLE_CONTENT_DIR, files.file("content"));
  // The package's file name carries the storage suffix of the Development environment, and it lies
  // in the directory that is handed to the core as its storage path below.
  const std::string suffix = KVR::environmentStorageSuffix(__KavlorEnvironment::Development);
  KVR::packageMaker::makePackage(content, files.file("KavlorContent" + suffix + ".zip"));

  KVR::test::LoopbackBackend backend;
  backend.serveContent(content, "client-1");
  std::string versions = __KVRFileHelper::getContents(content + "/42/versions.json");
  // The content address in the versions file is replaced by that of the running loopback backend.
  versions = std::regex_replace(versions, std::regex(R"re("cdnUrl"\s*:\s*"[^"]*")re"),
                                "\"cdnUrl\": \"" + backend.cdnUrl() + "\"");
  // Only the Poi version goes up, from 100 to 200. The pattern needs this exact spacing and value:
  // without a match the text stays as it is and Poi is no newer than in the package.
  versions = std::regex_replace(versions, std::regex(R"("poi": 100)"), R"("poi": 200)");
  backend.setAnswer("/api/v8/sites/42/versions", KVR::test::LoopbackAnswer::json(200, versions));
  backend.setAnswer("/api/v8/auth/token",
                    KVR::test::LoopbackAnswer::json(200, KVR::test::registrationAnswer(KVR::test::makeJwt("demo"))));
  __KavlorParams params = KVR::test::backendParams(files.path(), backend.baseUrl(), "demo-device", "demo-secret");

  auto core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  auto printer = std::make_shared<PassPrinter>();
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("DemoQueue");
  // Registered before start(), so that the printer is there for the first pass.
  core->_dataManager->addListener(printer, queue);
  core->setParams(params);
  core->start();
  // The second wait begins only if Poi and Graph arrive within 10 s, so both together take about
  // 20 s at most. It wants two completed backend passes, successful or not.
  const bool loaded = core->waitUntil({42}, {__KVRDataType::Poi, __KVRDataType::Graph}, 10.0) &&
                      waitFor([&] { return printer->completed(true) >= 2; });
  // The queue is serial, so this empty task returns only after the callbacks queued before it have
  // run, and the counts include them.
  queue->dispatchSync([] {});
  printer->printCounts();
  for (const auto& site : core->_siteBuildingManager->getSites()) {
    std::printf("site %d \"%s\": %zu buildings\n", site->getInternalIdentifier(), site->getTitle().c_str(),
                site->getBuildings().size());
    for (const auto& building : site->getBuildings()) {
      std::printf("  building \"%s\": %zu levels\n", building->getTitle().c_str(), building->getLevels().size());
    }
  }
  core->stop();
  // The counts and the listing are printed even after a timeout; only the exit code tells the
  // difference.
  return loaded ? 0 : 1;
}
