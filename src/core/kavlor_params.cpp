#include "core/kavlor_params.h"

#include "core/kavlor.h"
#include "foundation/log.h"
#include "network/network_coordinator.h"
#include "network/sqlite_package_store.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"

namespace {

// Both connections of the shared database file are keyed from the storage identifier, so that each
// can open what the other wrote.
void openNetworkStorage(__Kavlor* core, const std::string& databasePath, const std::string& storageIdentifier) {
  if (!core) return;
  std::shared_ptr<__KVRNetworkCoordinator> coordinator = core->_networkCoordinator;
  if (!coordinator) return;
  KVR_LOG_VERBOSE("Initializing network storage to %s", databasePath.c_str());
  coordinator->initializeStorage(
      std::make_shared<__KVRSqlitePackageStore>(databasePath, KVR::generateStorageKey(storageIdentifier)));
}

std::shared_ptr<__KVRNetworkCoordinator> makeNetworkCoordinator() {
  return std::make_shared<__KVRNetworkCoordinator>("");
}

void openDataStorage(__Kavlor* core, const std::string& databasePath, const std::string& storageIdentifier) {
  if (!core) return;
  std::shared_ptr<__KVRDataStorage> storage = core->_dataStorage;
  if (storage) storage->init(databasePath, KVR::generateStorageKey(storageIdentifier));
}

void ignoreState(__KavlorState) {}

}  // namespace

__KavlorParams::__KavlorParams()
    : _networkStorageInitializer(openNetworkStorage),
      _networkCoordinatorFactory(makeNetworkCoordinator),
      _dataStorageInitializer(openDataStorage),
      _stateCallback(ignoreState) {}
