#include "navigation_walk.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "package_maker.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "pathfinding/path_session_listener.h"
#include "poi/model/poi.h"
#include "poi/poi_manager.h"
#include "wait_until.h"

namespace KVR::test {

namespace {

constexpr int kSite = 42;
// The path manager's tick of the sample site's configuration.
constexpr double kTickSeconds = 0.25;
const __KVRTime::TimePoint kWalkStart = __KVRTime::fromMicroseconds(1800000000000000);

double secondsSinceStart(__KVRTime::TimePoint time) {
  return static_cast<double>(__KVRTime::microseconds(time) - __KVRTime::microseconds(kWalkStart)) / 1e6;
}

// What the session advertises, stamped with the fake clock's walk time.
class SessionRecorder : public __KVRPathSessionListener {
 public:
  void onPathSessionCalculatedPath(std::shared_ptr<__KVRPathSession>, std::shared_ptr<__KVRPath> path) override {
    add({now(), NavigationEvent::Kind::Path, kPathSessionCreated, std::move(path), {}});
  }
  void onPathSessionCalculatedLiveDirection(std::shared_ptr<__KVRPathSession>,
                                            const __KVRLiveDirection& direction) override {
    add({now(), NavigationEvent::Kind::Live, kPathSessionCreated, nullptr, direction});
  }
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession>, __KVRPathSessionState state) override {
    add({now(), NavigationEvent::Kind::State, state, nullptr, {}});
  }
  std::vector<NavigationEvent> events() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _events;
  }

 private:
  static double now() { return secondsSinceStart(__KVRTime::now()); }
  void add(NavigationEvent event) {
    std::lock_guard<std::mutex> lock(_mutex);
    _events.push_back(std::move(event));
  }
  std::mutex _mutex;
  std::vector<NavigationEvent> _events;
};

bool isFinal(__KVRPathSessionState state) {
  return state == kPathSessionArrived || state == kPathSessionAborted || state == kPathSessionFailed;
}

}  // namespace

NavigationWalk::NavigationWalk()
    : _plan(SitePlan::load(VELMORA_SAMPLE_SITE_DIR "/content")),
      _walk(SampleWalk::load(VELMORA_SAMPLE_SITE_DIR "/sim/walk-main.json", _plan)),
      _truth(_walk.truthRecord(_walk.script().truth(), kWalkStart)) {
  __KavlorParams params;
  params._internalFilesPath = _files.file("files");
  params._offlineContentPath = _files.file("package");
  params._baseUrl = "http://127.0.0.1:9";
  params._clientInternalIdentifier = "client-1";
  params._environment = __KavlorEnvironment::Development;
  std::filesystem::create_directories(params._offlineContentPath);
  const std::string failure = KVR::packageMaker::makePackage(
      VELMORA_SAMPLE_SITE_DIR "/content", params._offlineContentPath + "/KavlorContent" +
                                              KVR::environmentStorageSuffix(params._environment) + ".zip");
  if (!failure.empty()) throw std::runtime_error("package: " + failure);
  _core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  _core->setParams(params);
  _core->_dataManager->loadGlobalData();
  _core->_dataManager->loadDataForSite(kSite);
  if (!waitUntil([&] { return _core->_dataManager->isContentForSiteReady(kSite); }, std::chrono::seconds(30))) {
    throw std::runtime_error("the sample site's content did not load from the package");
  }
  _core->_siteBuildingManager->start();
  _core->_graphManager->start();
  _core->_obstacleManager->start();
  _core->_poiManager->start();
  _core->_pathManager->start();
}

NavigationWalk::~NavigationWalk() {
  _core->_pathManager->stop();
  _core->stop();
}

std::shared_ptr<__KVRLocationAware> NavigationWalk::poi(const std::string& eid) const {
  std::shared_ptr<__KVRSite> site = _core->_siteBuildingManager->getSite(kSite);
  std::shared_ptr<__KVRLocationAware> found;
  waitUntil([&] { return (found = _core->_poiManager->getPoiWithEid(site, eid)) != nullptr; },
            std::chrono::seconds(10));
  return found;
}

__KVRCalculatedLocation NavigationWalk::locationAt(const TruthRecord& sample) const {
  int building = sample.building;
  int level = sample.level;
  if (sample.isOnBridge) {
    const SampleWalk::Bridge& bridge = _walk.bridge();
    const bool west = sample.x < (bridge.westX + bridge.eastX) / 2;
    building = west ? bridge.buildingA : bridge.buildingB;
    level = west ? bridge.levelA : bridge.levelB;
  }
  const bool indoor = building != KVR::kUnsetInteger;
  // Stamped now: the walk sets the clock to the sample's time first.
  __KVRCalculatedLocation location(__KVRLocation(_plan.toGeo({sample.x, sample.y}), level, kSite, building),
                                   indoor ? __KVRLocationType::Indoor : __KVRLocationType::Outdoor,
                                   __KVRLocationState::Active, indoor ? 2.0 : 5.0,
                                   compassFromMathematical(sample.heading), 0.1, __KVRHeadingAccuracyClass::High);
  return location;
}

std::vector<NavigationEvent> NavigationWalk::navigateTo(const std::shared_ptr<__KVRLocationAware>& destination,
                                                        const Detour& detour) {
  FakeClock clock(kWalkStart);
  std::shared_ptr<__KVRPathManager> paths = _core->_pathManager;
  auto recorder = std::make_shared<SessionRecorder>();
  auto listenerQueue = std::make_shared<__KVRSerialDispatchQueue>("NavigationWalkListenerQueue");
  _session.reset();
  _sessionStartTime = -1;
  double nextTick = 0;
  for (const TruthRecord& sample : _truth) {
    const double time = secondsSinceStart(sample.time);
    if (time < nextTick) continue;
    nextTick += kTickSeconds;
    clock.set(sample.time);
    __KVRCalculatedLocation location = locationAt(sample);
    if (detour) location = detour(time, location).value_or(location);
    paths->queue()->dispatchSync([&] { paths->onPositionManagerCalculatedLocation(location); });
    if (!_session) {
      if (location.getType() != __KVRLocationType::Indoor) continue;
      _session = paths->startPathSession({destination});
      if (!_session) break;
      _sessionStartTime = time;
      // Ticks come from this loop alone, at the walk's times.
      paths->queue()->pauseTimer();
      _session->addListener(recorder, listenerQueue);
    }
    paths->queue()->dispatchSync([&] { paths->periodicTask(); });
    listenerQueue->dispatchSync([] {});
    if (isFinal(_session->getState())) break;
  }
  listenerQueue->dispatchSync([] {});
  if (_session) _session->removeListener(recorder);
  listenerQueue->stop();
  return recorder->events();
}

}  // namespace KVR::test
