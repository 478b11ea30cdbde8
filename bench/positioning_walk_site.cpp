/*
 * Builds a temporary site whose content comes from a package made on the spot, and keeps its
 * managers running for the life of the object. The constructor packs the content, creates the
 * core, attaches a listener, starts the managers and then blocks until the client's and the site's
 * offline passes have succeeded. The listener hands completions from its dispatch queue to the
 * waiting constructor through a mutex, a condition variable and a set of site ids. With default
 * calibration a runtime configuration is laid over the loaded one last.
 */
#include "positioning_walk_site.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "geometry/site.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "package_maker.h"
#include "pathfinding/path_manager.h"
#include "poi_model/poi.h"
#include "poi/poi_manager.h"
#include "wait_until.h"

namespace KVR::bench {

namespace {

// The ends of the offline passes.
class OfflinePasses : public __KVRDataManagerListener {
 public:
  void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                       const std::vector<std::string>&) override {
    if (online) return;
    std::lock_guard<std::mutex> lock(_mutex);
    // Only a successful pass is recorded. After a failed one the waiter wakes, finds its id absent
    // and goes on waiting until its time runs out, so a later success can still satisfy it.
    if (success) _completed.insert(site->getInternalIdentifier());
    _changed.notify_all();
  }
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite>, __KVRDataType, bool, bool,
                                             const std::vector<std::string>&) override {}
  bool waitFor(int siteId) {
    std::unique_lock<std::mutex> lock(_mutex);
    // The set remembers finished passes, so one that ended before this call is seen at once and
    // the two waits in the constructor can run in either order. The result is false after 30
    // seconds without the id.
    return _changed.wait_for(lock, std::chrono::seconds(30), [&] { return _completed.count(siteId) != 0; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  std::set<int> _completed;
};

using Item = __KVRPositionManagerConfiguration::Item;

// Keys listed here keep whatever the site's configuration says even under default calibration; a
// new item that states a fact about the site has to be added, or setToDefaults() will override it.
bool describesTheSite(int key) {
  static const std::set<int> facts = {
      Item::kBeaconPowerLevel,  Item::kTypicalLevelHeight, Item::kOutdoorBuildingInternalIdentifier,
      Item::kOutdoorLevelIndex, Item::kHeadingOffset,      Item::kIsFusionEnabled};
  return facts.count(key) != 0;
}

template <typename Container>
void setToDefaults(std::unordered_map<int, Container>& values) {
  for (auto& [key, holder] : values) {
    // An item left out here is simply not assigned in the runtime layer.
    if (!describesTheSite(key)) holder.assign(holder._defaultValue);
  }
}

// A runtime layer that sets every position manager item but the site's facts to its default, over
// whatever the site's layers set.
std::shared_ptr<__KVRConfiguration> positioningDefaults() {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  __KVRConfigurationSection& section = *configuration->_positionManager;
  setToDefaults(section._integerValues);
  setToDefaults(section._floatValues);
  setToDefaults(section._stringValues);
  setToDefaults(section._booleanValues);
  setToDefaults(section._stringListValues);
  return configuration;
}

}  // namespace

WalkSite::WalkSite(const std::string& contentDirectory, int siteId, Calibration calibration) : _siteId(siteId) {
  __KavlorParams params;
  params._internalFilesPath = _files.file("files");
  params._offlineContentPath = _files.file("package");
  params._baseUrl = "http://127.0.0.1:9";
  params._clientInternalIdentifier = "client-1";
  params._deviceIdentifier = "device-1";
  params._environment = __KavlorEnvironment::Development;
  params._clientCredentials[static_cast<int>(__KavlorEnvironment::Development)] = "secret";
  std::filesystem::create_directories(params._offlineContentPath);
  // The file name takes its suffix from the same environment as the parameters above; the two must
  // change together.
  const std::string package = params._offlineContentPath + "/KavlorContent" +
                              KVR::environmentStorageSuffix(__KavlorEnvironment::Development) + ".zip";
  const std::string failure = KVR::packageMaker::makePackage(contentDirectory, package);
  // makePackage() reports failure as a text, and an empty one means success.
  if (!failure.empty()) throw std::runtime_error("package: " + failure);

  _core = std::make_shared<__Kavlor>("3.12.0", params._networkCoordinatorFactory);
  auto passes = std::make_shared<OfflinePasses>();
  auto queue = std::make_shared<__KVRSerialDispatchQueue>("WalkSiteListenerQueue");
  // The listener is attached before the parameters are applied and the data manager starts, so
  // that no completion can slip by before anyone listens.
  _core->_dataManager->addListener(passes, queue);
  _core->setParams(params);
  // What positioning and navigation follow; the data manager's start loads the client content.
  _core->_siteBuildingManager->start();
  _core->_beaconCodecManager->start();
  _core->_graphManager->start();
  _core->_obstacleManager->start();
  _core->_poiManager->start();
  _core->_pathManager->start();
  // Started after the managers above, so that they are already running when the content begins to
  // load.
  _core->_dataManager->start();
  _core->_dataManager->loadDataForSite(_siteId);
  // The client content's pass is awaited under kUnsetInteger, the site's under its own id. Each
  // wait has its own 30 seconds, so a failing load can take up to a minute to throw.
  if (!passes->waitFor(KVR::kUnsetInteger) || !passes->waitFor(_siteId)) {
    throw std::runtime_error("the site's content did not load from the package");
  }
  _core->_dataManager->removeListener(passes);
  if (_core->_beaconCodecManager->getCodecs().empty()) throw std::runtime_error("no beacon codecs");
  if (calibration == Calibration::Defaults) {
    _core->_configurationManager->updateRuntimeConfiguration(positioningDefaults());
  }
}

// The path manager, started by hand in the constructor, is stopped before the core. Members are
// then destroyed in reverse order, so this object lets go of the core before its temporary
// directory goes.
WalkSite::~WalkSite() {
  _core->_pathManager->stop();
  _core->stop();
}

std::shared_ptr<__KVRLocationAware> WalkSite::poi(const std::string& eid) const {
  const std::shared_ptr<__KVRSite> site = _core->_siteBuildingManager->getSite(_siteId);
  std::shared_ptr<__KVRLocationAware> found;
  // The lookup is repeated because the point may not be there yet. The predicate stores its result
  // in found, which is still null if ten seconds pass without a match.
  KVR::test::waitUntil([&] { return (found = _core->_poiManager->getPoiWithEid(site, eid)) != nullptr; },
                       std::chrono::seconds(10));
  return found;
}

}  // namespace KVR::bench
