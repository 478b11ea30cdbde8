/*
 * Builds a running core over a freshly made package of the sample site, then lets a visitor walk
 * through it towards a destination. Both ways of navigating create a SessionDriver on the core's
 * path manager and differ in where locations come from: navigateTo computes them from the truth
 * records, while navigateOnPositions replays sensor streams through a position manager. Each run
 * then replaces the session and start time kept here and returns the driver's events.
 */
#include "navigation_walk.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "package_maker.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "poi_model/poi.h"
#include "poi/poi_manager.h"
#include "positioning/position_manager.h"
#include "session_driver.h"
#include "wait_until.h"
#include "walk_replay.h"
#include "walk_streams.h"

namespace KVR::test {

namespace {

constexpr int kSite = 42;
// Given both to the truth records and to the driver in navigateTo, so that the two count walk time
// from the same instant.
const __KVRTime::TimePoint kWalkStart = __KVRTime::fromMicroseconds(1800000000000000);

}  // namespace

// Members are initialised in the order of their declaration, which matters here: the walk and the
// radio are built from the plan, and the truth from the walk.
NavigationWalk::NavigationWalk()
    : _plan(SitePlan::load(VELMORA_SAMPLE_SITE_DIR "/content")),
      _walk(SampleWalk::load(VELMORA_SAMPLE_SITE_DIR "/sim/walk-main.json", _plan)),
      _radio(_plan, BeaconRadio::loadTransmitters(VELMORA_SAMPLE_SITE_DIR "/sim/rf-beacons.json"),
             BeaconRadio::loadMaterials(VELMORA_SAMPLE_SITE_DIR "/sim/rf-materials.json")),
      _truth(_walk.truthRecord(_walk.script().truth(), kWalkStart)) {
  __KavlorParams params;
  params._internalFilesPath = _files.file("files");
  params._offlineContentPath = _files.file("package");
  params._baseUrl = "http://127.0.0.1:9";
  params._clientInternalIdentifier = "client-1";
  params._environment = __KavlorEnvironment::Development;
  std::filesystem::create_directories(params._offlineContentPath);
  // The file name carries the suffix of the environment set in the parameters above, so the two
  // must change together. An empty result means success; other text is the failure.
  const std::string failure = KVR::packageMaker::makePackage(
      VELMORA_SAMPLE_SITE_DIR "/content", params._offlineContentPath + "/KavlorContent" +
                                              KVR::environmentStorageSuffix(params._environment) + ".zip");
  if (!failure.empty()) throw std::runtime_error("package: " + failure);
  _core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  _core->setParams(params);
  _core->_dataManager->loadGlobalData();
  _core->_dataManager->loadDataForSite(kSite);
  // Loading is waited for by polling, for at most 30 seconds. A throw here or above skips the
  // destructor, since the object was never fully constructed.
  if (!waitUntil([&] { return _core->_dataManager->isContentForSiteReady(kSite); }, std::chrono::seconds(30))) {
    throw std::runtime_error("the sample site's content did not load from the package");
  }
  // Started only once the content is ready, with the path manager last, after the managers that
  // routing follows; the destructor stops it first.
  _core->_siteBuildingManager->start();
  _core->_beaconCodecManager->start();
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
  // The predicate also stores what it finds, so the last poll's result is returned. An unknown
  // identifier costs the full ten seconds and gives null.
  waitUntil([&] { return (found = _core->_poiManager->getPoiWithEid(site, eid)) != nullptr; },
            std::chrono::seconds(10));
  return found;
}

__KVRCalculatedLocation NavigationWalk::locationAt(const TruthRecord& sample) const {
  return trueLocation(_plan, _walk.bridge(), kSite, sample);
}

std::vector<NavigationEvent> NavigationWalk::navigateTo(const std::shared_ptr<__KVRLocationAware>& destination,
                                                        const Detour& detour) {
  SessionDriver driver(_core->_pathManager, destination, kWalkStart);
  // The detour sees the true location and may replace it for this sample; with no detour, or on
  // nullopt, the true location goes through unchanged.
  driveOnTruth(driver, _truth, [&](double time, const TruthRecord& sample) {
    const __KVRCalculatedLocation location = locationAt(sample);
    return detour ? detour(time, location).value_or(location) : location;
  });
  _session = driver.session();
  _sessionStartTime = driver.sessionStartTime();
  return driver.events();
}

std::vector<NavigationEvent> NavigationWalk::navigateOnPositions(const std::shared_ptr<__KVRLocationAware>& destination,
                                                                 uint32_t seed, __KVRTime::TimePoint start) {
  // The same start goes to the streams and the driver, so that event times are relative to the
  // start of the replayed walk; the stored truth, which begins at kWalkStart, is not used here.
  StreamSettings settings;
  settings.seed = seed;
  settings.start = start;
  const WalkStreams streams = makeWalkStreams(_walk, _plan, _radio, settings);
  SessionDriver driver(_core->_pathManager, destination, start);
  ReplayHooks hooks;
  // The position manager exists only once the replay has started, so the driver's follower is
  // registered from this hook, to be called on the driver's queue.
  hooks.started = [&](__KVRPositionManager& manager) { manager.addListener(driver.follower(), driver.queue()); };
  // One driver step per replayed slot, whose time is ignored here. The hooks refer to the local
  // driver, so they must not outlive this call.
  hooks.slotEnded = [&](__KVRTime::TimePoint) { driver.step(); };
  replayWalk(*_core, _plan, streams, seed, hooks);
  _session = driver.session();
  _sessionStartTime = driver.sessionStartTime();
  return driver.events();
}

}  // namespace KVR::test
