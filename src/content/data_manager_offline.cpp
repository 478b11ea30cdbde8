// The offline content package: verified and unpacked when parameters are applied, then its client-level
// configuration and sites metadata are stored before the first load runs. The other types come in with
// the offline pass of the first load.
#include <fstream>

#include "content/data_manager.h"
#include "content/data_retriever.h"
#include "content/versions_storage.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"

namespace {

// Ranks above no version and below every real one: an unversioned package fills an empty storage only.
constexpr int kUnversionedPackage = -999998;

}  // namespace

void __KVRDataManager::initOfflineDataDirectories(const std::string& packagePath, const std::string& offlineDirectory,
                                                  bool required) {
  // Tested before the retriever is touched, since setOfflineDataFile would otherwise try to unpack
  // a missing file and clear its directory. The required flag only adds the error line.
  if (!std::ifstream(packagePath, std::ios::binary).is_open()) {
    if (required) KVR_LOG_ERROR("KavlorContent zip is required but does not exist");
    return;
  }
  std::string directory;
  // loadTask reads the retriever's directory on the queue, so it is set there too. The references
  // stay valid because dispatchSync waits for the task.
  _queue->dispatchSync([this, &packagePath, &offlineDirectory, &directory] {
    _dataRetriever->setOfflineDataFile(packagePath, offlineDirectory);
    directory = _dataRetriever->offlineDataDirectory();
  });
  // Empty when no directory was given or the extraction failed.
  if (directory.empty()) {
    KVR_LOG_VERBOSE("Offline data directory is not valid, skipping preloading configuration and sites");
    return;
  }
  // An offline getVersions calls back before it returns, so the preload has been run by the next
  // statement. Missing versions arrive as an empty map and do not stop it.
  _dataRetriever->getVersions(false, KVR::kGlobalSiteId, [this](const VersionsMap& versions) {
    VersionsMap copy = versions;
    _queue->dispatchSync([this, &copy] { preloadOfflineContent(copy); });
  });
  // The queue is serial, so this empty task returns only after the tasks queued ahead of it,
  // including those the preload may have added.
  _queue->dispatchSync([] {});
}

void __KVRDataManager::preloadOfflineContent(const VersionsMap& versions) {
  const auto found = versions.find(KVR::kGlobalSiteId);
  __KVRDataTypeVersions offline = found != versions.end() ? found->second : __KVRDataTypeVersions();
  for (__KVRDataType type : {__KVRDataType::Configuration, __KVRDataType::Sites}) {
    auto version = offline._globalVersions.find(type);
    // A real version in the package, such as 7, is kept. A missing one becomes -999998, which is
    // above -999999 but below a stored 12, so it does not replace that content.
    if (version == offline._globalVersions.end() || version->second == KVR::kGlobalSiteId) {
      offline._globalVersions[type] = kUnversionedPackage;
    }
  }
  // Read once, before either update starts, so both types are compared with the same state.
  const __KVRDataTypeVersions stored = __KVRVersionsStorage(_dataStorage).getVersions(KVR::kGlobalSiteId);
  // A failure here is only logged and does not hold back the sites below.
  if (stored.needsUpdate(offline, __KVRDataType::Configuration)) {
    _dataUpdater.update(__KVRDataType::Configuration, false, KVR::kGlobalSiteId, offline,
                        [](const __KVRDataManagementError& error) {
                          if (!error._message.empty()) {
                            KVR_LOG_INFO("Failed preloading configuration: %s", error.toString().c_str());
                          } else {
                            KVR_LOG_VERBOSE("Finished preloading configuration");
                          }
                        });
  }
  if (stored.needsUpdate(offline, __KVRDataType::Sites)) {
    _dataUpdater.update(__KVRDataType::Sites, false, KVR::kGlobalSiteId, offline, [](const __KVRDataManagementError& error) {
      if (!error._message.empty()) {
        KVR_LOG_INFO("Failed preloading sites metadata: %s", error.toString().c_str());
      } else {
        KVR_LOG_VERBOSE("Finished preloading sites metadata");
      }
    });
  }
}
