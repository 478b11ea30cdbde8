// Applying the start parameters: the database and offline directory of the parameters' identity,
// the offline content and base configuration, the effective backend and client, and what the
// managers are handed. Runs as a synchronous task on "KavlorQueue".
#include <mutex>
#include <string>
#include <utility>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/sdk_configuration.h"
#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "geofence/geofence_manager.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "input/beacon_codec_manager.h"
#include "network/device_description.h"
#include "network/network_coordinator.h"
#include "network/user_manager.h"
#include "poi/poi_manager.h"
#include "storage/data_storage.h"
#include "storage/sqlite_storage.h"

namespace {

constexpr int64_t kDatabaseBytesLimit = 524288000;  // 500 MiB
constexpr int kDatabaseFilesLimit = 100;
const char kLastClientInternalIdentifier[] = "lastClientInternalIdentifier";

// The five fields that decide the database and the offline directory.
bool sameIdentity(const __KavlorParams& a, const __KavlorParams& b) {
  return a._environment == b._environment && a._storageIdentifier == b._storageIdentifier &&
         a._internalFilesPath == b._internalFilesPath && a._baseUrl == b._baseUrl &&
         a._clientInternalIdentifier == b._clientInternalIdentifier;
}

bool isAcceptedEnvironment(__KavlorEnvironment environment) {
  int value = static_cast<int>(environment);
  return value >= 1 && value <= 4;
}

std::string offlineDirectoryOf(const __KavlorParams& params) {
  __KVRMD5 digest;
  digest.update(params._baseUrl + "+" + params._clientInternalIdentifier);
  return params._internalFilesPath + "/kavlor-offline-data" + params._storageIdentifier +
         KVR::environmentStorageSuffix(params._environment) + digest.hexDigest();
}

void writeDeviceDescription(const __KavlorParams& params) {
  __KVRDeviceDescription description = KVR::deviceDescription();
  description._deviceOs = params._os;
  description._deviceOsVersion = params._osVersion;
  description._deviceManufacturer = params._manufacturer;
  description._deviceModel = params._deviceModel;
  KVR::setDeviceDescription(description);
}

// An SDK text item of the global configuration; empty when it holds none.
std::string sdkText(const __KVRConfigurationManager& manager, int key) {
  std::shared_ptr<__KVRConfiguration> global = manager.getGlobalConfiguration();
  if (!global || !global->_sdk) return std::string();
  return global->_sdk->get<std::string, __KVRString>(key, "");
}

}  // namespace

void __Kavlor::setParams(const __KavlorParams& params) {
  _queue->dispatchSync([this, params] { setParamsTask(params); });
}

void __Kavlor::setParamsTask(__KavlorParams params) {
  if (static_cast<int>(_state.load()) >= 1) {
    KVR_LOG_ERROR("Will not set params on a running Kavlor instance, call stop first");
    return;
  }
  writeDeviceDescription(params);
  if (!sameIdentity(params, _params)) {
    prepareStorage(params);
    _configurationManager->refreshConfigurations();
    applyClientIdentifier(params);
    applyBaseUrl(params);
    handOverToManagers(params);
  }
  _params = std::move(params);
  handOverToUserManager();
}

// The database and the offline directory of the new identity, opened on one file by the coordinator's
// package table and the data storage; then the offline content and the base configuration.
void __Kavlor::prepareStorage(__KavlorParams& params) {
  if (!isAcceptedEnvironment(params._environment)) {
    KVR_LOG_ERROR("Invalid environment value, defaulting to production");
    params._environment = __KavlorEnvironment::Production;
  }
  const std::string& suffix = KVR::environmentStorageSuffix(params._environment);
  std::string databasePath = __KVRDataStorage::databasePath(params._internalFilesPath, params._storageIdentifier,
                                                            suffix, params._baseUrl,
                                                            params._clientInternalIdentifier);
  __KVRFileHelper::createDirectories(params._internalFilesPath);
  __KVRDataStorage::limitDataBaseStorage(params._internalFilesPath, kDatabaseBytesLimit, kDatabaseFilesLimit);
  params._networkStorageInitializer(this, databasePath, params._storageIdentifier);
  params._dataStorageInitializer(this, databasePath, params._storageIdentifier);
  if (!params._proxy.empty() && _networkCoordinator) _networkCoordinator->setProxy(params._proxy);
  applyOfflineContent(params, offlineDirectoryOf(params));
}

// The package is required when there is no backend to fall back on. Its unpacking into the offline
// directory belongs to the data manager; the base configuration is read from what the directory holds.
void __Kavlor::applyOfflineContent(const __KavlorParams& params, const std::string& offlineDirectory) {
  bool required = params._clientInternalIdentifier.empty() || params._baseUrl.empty();
  if (!params._offlineContentPath.empty()) {
    const std::string package = params._offlineContentPath + "/KavlorContent" +
                                KVR::environmentStorageSuffix(params._environment) + ".zip";
    _dataManager->initOfflineDataDirectories(package, offlineDirectory, required);
    _configurationManager->setBaseConfigurationFile(offlineDirectory + "/baseconfiguration.json", required);
  } else if (required) {
    KVR_LOG_ERROR("Kavlor content zip path is required but does not exist");
  }
}

// A client identifier from the configuration is not part of the database name, so a change of it
// is caught through the identifier remembered in the key-value table.
void __Kavlor::applyClientIdentifier(const __KavlorParams& params) {
  _clientInternalIdentifier = !params._clientInternalIdentifier.empty()
                                  ? params._clientInternalIdentifier
                                  : sdkText(*_configurationManager, __KVRSdkConfiguration::kClientIdentifier);
  if (!params._clientInternalIdentifier.empty()) return;
  std::string last = _dataStorage->getKeyValueStore(kLastClientInternalIdentifier);
  if (last.empty() || last == _clientInternalIdentifier) return;
  KVR_LOG_INFO("clientInternalIdentifier is not the same as last start, reseting storage ('%s' != '%s')",
               _clientInternalIdentifier.c_str(), last.c_str());
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _dataStorage->sqliteStorage().resetDatabase();
  }
  _dataStorage->setKeyValueStore(kLastClientInternalIdentifier, _clientInternalIdentifier);
}

void __Kavlor::applyBaseUrl(const __KavlorParams& params) {
  _baseUrl = !params._baseUrl.empty() ? params._baseUrl
                                      : sdkText(*_configurationManager, __KVRSdkConfiguration::kBaseUrl);
  if (_baseUrl.empty()) {
    KVR_LOG_ERROR("Base url is empty");
    return;
  }
  if (_networkCoordinator) _networkCoordinator->setBaseUrl(_baseUrl);
}

// Identifiers and settings of the new identity, then the managers' caches of the previous database
// go: site and building, data, graph, obstacle, geofence, point of interest, beacon codec and user
// managers, in that order, each synchronous on its queue. The data manager takes the client identifier
// after the user manager, and the graph, obstacle and point-of-interest managers the lazy-loading flag
// of the parameters, before the resets.
void __Kavlor::handOverToManagers(const __KavlorParams& params) {
  _userManager->setClientIdentifier(_clientInternalIdentifier);
  _dataManager->setClientInternalIdentifier(_clientInternalIdentifier);
  _graphManager->setShouldLoadContentLazily(params._shouldLoadContentLazily);
  _obstacleManager->setShouldLoadContentLazily(params._shouldLoadContentLazily);
  _poiManager->setShouldLoadContentLazily(params._shouldLoadContentLazily);
  _siteBuildingManager->resetCache();
  noteWiring("resetCache _siteBuildingManager");
  _dataManager->resetCache();
  noteWiring("resetCache _dataManager");
  _beaconCodecManager->resetCache();
  noteWiring("resetCache _beaconCodecManager");
  _graphManager->resetCache();
  noteWiring("resetCache _graphManager");
  _obstacleManager->resetCache();
  noteWiring("resetCache _obstacleManager");
  _geofenceManager->resetCache();
  noteWiring("resetCache _geofenceManager");
  _poiManager->resetCache();
  noteWiring("resetCache _poiManager");
  _userManager->resetCache();
  noteWiring("resetCache _userManager");
}

// The language, when given, and the device identifier reach the user manager at every application.
void __Kavlor::handOverToUserManager() {
  if (!_params._preferredLanguage.empty()) _userManager->setPreferredLanguage(_params._preferredLanguage);
  _userManager->setDeviceIdentifier(_params._deviceIdentifier);
}
