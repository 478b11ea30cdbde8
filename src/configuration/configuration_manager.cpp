/*
 * Keeps the configuration layers and derives from them the global configuration and a cached one
 * per building. Changes run as blocks on the manager's queue: they install a new layer, empty the
 * building cache where needed, rebuild the global configuration and then tell the listeners.
 * Readers take a shared pointer under a short lock, and a reader that misses the cache has the
 * building's configuration built on the same queue. Because building and changing share that
 * queue, a build sees either the old layers or the new ones, not a mixture. A successful
 * configuration download leads back into the same refresh.
 */
#include "configuration/configuration_manager.h"

#include <fstream>
#include <functional>
#include <utility>

#include "foundation/file_helper.h"
#include "foundation/json_arena.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"

namespace {

// As an argument to the storage it widens the level: no site and no building is the client level,
// a site without a building the site level.
constexpr int kNoIdentifier = __KVRConfiguration::kNoIdentifier;

using Listener = __KVRConfigurationManagerListener;

// Tests by opening the file; the temporary stream closes it again at once.
bool isReadable(const std::string& path) { return std::ifstream(path).is_open(); }

}  // namespace

__KVRConfigurationManager::__KVRConfigurationManager(
    std::shared_ptr<__KVRConfigurationStore> dataStorage,
    std::shared_ptr<__KVRConfigurationSiteDirectory> siteBuildingManager,
    const std::string& baseConfigurationFile)
    : __KVRManagerBase("ConfigurationManager"),
      _dataStorage(std::move(dataStorage)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _baseConfiguration(std::make_shared<__KVRConfiguration>(false)),
      _globalConfiguration(std::make_shared<__KVRConfiguration>(false)),
      _runtimeConfiguration(std::make_shared<__KVRConfiguration>(false)) {
  // Must come after the three configurations are set, because the rebuild it leads to dereferences
  // them without a null test. With an empty path the section defaults remain the base.
  setBaseConfigurationFile(baseConfigurationFile, true);
}

// The body runs before the members are destroyed, and blocks on the queue use those members.
__KVRConfigurationManager::~__KVRConfigurationManager() { _queue->stop(); }

void __KVRConfigurationManager::setDataManager(std::weak_ptr<__KVRConfigurationDataSource> dataManager) {
  // Written on the queue because buildConfiguration reads the pointer there, without a lock.
  _queue->dispatchSync([&] { _dataManager = dataManager; });
  std::shared_ptr<__KVRConfigurationDataSource> live = dataManager.lock();
  // Empty when no shared pointer owns this manager; it is then not registered as a listener,
  // though the data manager is still kept for loading.
  std::shared_ptr<__KVRConfigurationManager> self = weak_from_this().lock();
  if (live && self) live->addConfigurationDataListener(self, _queue);
}

void __KVRConfigurationManager::setBaseConfigurationFile(const std::string& path, bool required) {
  _queue->dispatchSync([&] { installBaseConfigurationFile(path, required); });
}

void __KVRConfigurationManager::installBaseConfigurationFile(const std::string& path, bool required) {
  // Recorded before the file is tried, so the new path stays even if the file cannot be used and
  // the previous base remains.
  _baseConfigurationFile = path;
  if (path.empty()) return;
  // Tells a missing file from an empty one. When the file is not required, a missing one passes
  // silently, while an empty or malformed one still gives the warning from
  // loadConfigurationFromFile.
  if (!isReadable(path)) {
    if (required) KVR_LOG_ERROR("Base configuration file not found, but it is required for operation");
    return;
  }
  std::shared_ptr<__KVRConfiguration> loaded = loadConfigurationFromFile(path);
  if (!loaded) {
    if (required) KVR_LOG_ERROR("Failed to load base configuration file contents");
    return;
  }
  // Only the base is replaced: the rebuild compares with the previous global configuration, so the
  // change from the defaults to the file is announced.
  _baseConfiguration = loaded;
  rebuildGlobalConfiguration();
}

std::shared_ptr<__KVRConfiguration> __KVRConfigurationManager::loadConfigurationFromFile(
    const std::string& path) {
  std::string contents = __KVRFileHelper::getContents(path);
  if (contents.empty()) {
    KVR_LOG_WARNING("Configuration file is empty: %s", path.c_str());
    return nullptr;
  }
  // The parser gets a char pointer and no length, so it needs a writable copy that ends in a zero
  // character.
  std::vector<char> buffer(contents.begin(), contents.end());
  buffer.push_back('\0');
  // Has to outlive root, whose entries the configuration's constructor walks in the return
  // statement below.
  JsonArena arena;
  JsonValue root;
  char* end = nullptr;
  // Only the syntax is judged. Valid JSON that is not an object, such as [1, 2], passes and yields
  // a configuration in which no section key was found, not null.
  if (KVR::parseJson(buffer.data(), &end, root, arena) != JsonParseResult::Ok) {
    KVR_LOG_WARNING("Given JSON is not OK! %s", buffer.data());
    return nullptr;
  }
  // The configuration copies every text it keeps; the buffer and the arena go afterwards.
  return std::make_shared<__KVRConfiguration>(root, kNoIdentifier, kNoIdentifier);
}

std::shared_ptr<__KVRConfiguration> __KVRConfigurationManager::getGlobalConfiguration() const {
  // The lock covers copying the pointer. The caller's copy keeps that configuration alive after a
  // rebuild installs another.
  std::lock_guard<std::mutex> lock(_globalConfigurationMutex);
  return _globalConfiguration;
}

std::shared_ptr<__KVRConfiguration> __KVRConfigurationManager::getConfiguration(int buildingId) const {
  if (buildingId == kNoIdentifier) {
    KVR_LOG_WARNING("Given buildingId is invalid, returning global configuration");
    return getGlobalConfiguration();
  }
  {
    // The inner block releases the mutex before the dispatch below. buildConfiguration locks it on
    // the queue while this thread waits for the result, so holding it here would block both for
    // good.
    std::lock_guard<std::mutex> lock(_buildingConfigurationsMutex);
    auto cached = _buildingConfigurations.find(buildingId);
    if (cached != _buildingConfigurations.end()) return cached->second;
  }
  std::shared_ptr<__KVRConfiguration> result;
  // The cache is not looked at again on the queue: two threads that miss the same building
  // together each have it built, and the later result replaces the earlier in the cache.
  _queue->dispatchSync([&] { result = buildConfiguration(buildingId); });
  return result;
}

std::shared_ptr<__KVRConfiguration> __KVRConfigurationManager::buildConfiguration(int buildingId) const {
  int siteId =
      _siteBuildingManager ? _siteBuildingManager->resolveSiteFromBuilding(buildingId) : kNoIdentifier;
  // Returns before the cache is written, so the building is resolved anew on the next call and
  // gets its own configuration as soon as the directory knows its site.
  if (siteId == kNoIdentifier) {
    KVR_LOG_WARNING("siteId resolved from buildingId = %d is invalid, returning global configuration",
                    buildingId);
    return getGlobalConfiguration();
  }
  // Starts the load without waiting for it; the result below comes from what the storage holds
  // now. When the configuration content arrives, onDataManagerEndProcessingDataForSite empties the
  // cache and the next call builds again. A cache hit does not start a load.
  if (std::shared_ptr<__KVRConfigurationDataSource> dataManager = _dataManager.lock()) {
    dataManager->loadDataForBuilding(buildingId);
  }
  // Layers are merged from weakest to strongest. For building 7 of site 3 they are the stored
  // (-999999, -999999), (3, -999999) and (3, 7), then the runtime layer. An item set to 10 by the
  // client level and 20 by the site ends as 20 unless the building or the runtime layer sets it
  // too. The base itself is not altered, as merge returns a new object.
  std::shared_ptr<__KVRConfiguration> result = _baseConfiguration;
  // A missing layer (no storage, or a stored empty pointer) sets nothing.
  for (const std::shared_ptr<__KVRConfiguration>& layer :
       {storedLayer(kNoIdentifier, kNoIdentifier), storedLayer(siteId, kNoIdentifier),
        storedLayer(siteId, buildingId), _runtimeConfiguration}) {
    if (layer) result = result->merge(layer);
  }
  std::lock_guard<std::mutex> lock(_buildingConfigurationsMutex);
  _buildingConfigurations[buildingId] = result;
  return result;
}

std::shared_ptr<__KVRConfiguration> __KVRConfigurationManager::storedLayer(int siteId, int buildingId) const {
  return _dataStorage ? _dataStorage->getBuildingConfiguration(siteId, buildingId) : nullptr;
}

std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> __KVRConfigurationManager::getConfigurations(
    int siteId) const {
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations;
  std::optional<std::vector<int>> buildings;
  if (_siteBuildingManager) buildings = _siteBuildingManager->getBuildingIdentifiers(siteId);
  // No directory and an unknown site both end here with a warning; a known site without buildings
  // gives an empty map silently.
  if (!buildings) {
    KVR_LOG_WARNING("Cannot get configurations, site with id %d does not exist", siteId);
    return configurations;
  }
  // Each building is looked up or built separately, so a change of the layers may fall between two
  // of them and the map may then hold configurations from before and after it.
  for (int buildingId : *buildings) configurations[buildingId] = getConfiguration(buildingId);
  return configurations;
}

void __KVRConfigurationManager::updateRuntimeConfiguration(
    std::shared_ptr<__KVRConfiguration> configuration) {
  if (!configuration) {
    KVR_LOG_WARNING("Input configuration is null, won't change runtime configuration");
    return;
  }
  _queue->dispatchSync([&] {
    // Only what the given configuration sets changes; earlier runtime settings not repeated stay.
    std::shared_ptr<__KVRConfiguration> candidate = _runtimeConfiguration->merge(configuration);
    // The comparison includes the site and building identifiers, which the merge takes from the
    // given configuration, so a difference in those alone also counts as a change.
    if (*candidate == *_runtimeConfiguration) {
      KVR_LOG_VERBOSE("Runtime configuration did not change, won't advertise a change");
      return;
    }
    // Installed first because the rebuild below reads it. Emptying the cache within the same block
    // on the queue means that no build based on the old runtime layer can refill it afterwards.
    _runtimeConfiguration = candidate;
    clearBuildingConfigurations();
    KVR_LOG_INFO("Runtime configuration is updated");
    rebuildGlobalConfiguration();
    // Sent even when the rebuild found the global configuration unchanged and announced nothing.
    advertiseChangedConfiguration();
  });
}

void __KVRConfigurationManager::updateAndAdvertiseGlobalConfiguration() {
  _queue->dispatchSync([this] { rebuildGlobalConfiguration(); });
}

void __KVRConfigurationManager::rebuildGlobalConfiguration() {
  std::shared_ptr<__KVRConfiguration> candidate = _baseConfiguration;
  if (std::shared_ptr<__KVRConfiguration> client = storedLayer(kNoIdentifier, kNoIdentifier)) {
    candidate = candidate->merge(client);
  }
  candidate = candidate->merge(_runtimeConfiguration);
  // Reading and replacing take the mutex separately. Nothing can change the pointer between them,
  // since it is only replaced here, on the queue.
  if (*candidate == *getGlobalConfiguration()) {
    KVR_LOG_VERBOSE("Global configuration did not change, won't advertise a change");
    return;
  }
  {
    // Held for the assignment alone, so a listener that answers the announcement by calling
    // getGlobalConfiguration finds the mutex free.
    std::lock_guard<std::mutex> lock(_globalConfigurationMutex);
    _globalConfiguration = candidate;
  }
  KVR_LOG_VERBOSE("Global configuration is updated");
  advertiseChangedGlobalConfiguration();
}

void __KVRConfigurationManager::refreshConfigurations() {
  _queue->dispatchSync([this] {
    // Emptied before the announcements, so that listeners asking for a building's configuration in
    // response get one built from the current layers.
    clearBuildingConfigurations();
    rebuildGlobalConfiguration();
    // Not tied to the outcome of the rebuild: a download may have changed only site or building
    // layers, which the global configuration does not contain.
    advertiseChangedConfiguration();
  });
}

void __KVRConfigurationManager::clearBuildingConfigurations() const {
  std::lock_guard<std::mutex> lock(_buildingConfigurationsMutex);
  _buildingConfigurations.clear();
}

void __KVRConfigurationManager::advertiseChangedGlobalConfiguration() {
  advertiseToAllListeners(std::function<void(Listener*)>(
      [](Listener* listener) { listener->onConfigurationManagerChangedGlobalConfiguration(); }));
}

void __KVRConfigurationManager::advertiseChangedConfiguration() {
  advertiseToAllListeners(std::function<void(Listener*)>(
      [](Listener* listener) { listener->onConfigurationManagerChangedConfiguration(); }));
}

void __KVRConfigurationManager::onDataManagerEndProcessingDataForSite(
    int siteId, int dataType, bool online, bool succeeded, const std::vector<std::string>& errors) {
  // The site is not considered: new configuration content for one site empties the cache for the
  // buildings of the others too. Failed processing and other data types leave everything as it is.
  if (dataType == kConfigurationDataType && succeeded) refreshConfigurations();
}
