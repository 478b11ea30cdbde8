#include "configuration/configuration_storage.h"

#include <string>

#include "configuration/configuration.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kConfigurationTable = "configuration";

std::string scopeCondition(int siteId, int buildingId) {
  return "buildingId=" + std::to_string(buildingId) + " AND siteId=" + std::to_string(siteId);
}

}  // namespace

__KVRConfigurationStorage::__KVRConfigurationStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

// Starts from an empty, non-mutable configuration: what nothing stored, an empty cell or a wrong stamp
// give back; a stored null gives null, and a record that breaks off gives what was read of it.
std::shared_ptr<__KVRConfiguration> __KVRConfigurationStorage::getBuildingConfiguration(int siteId,
                                                                                       int buildingId) {
  return _dataStorage->readStored<std::shared_ptr<__KVRConfiguration>>(
      __KVRStoredRead::row(kConfigurationTable, scopeCondition(siteId, buildingId))
          .nothingFound("No configuration found for siteId=" + std::to_string(siteId) +
                        " building=" + std::to_string(buildingId))
          .failed("Deserialization failed for buildingId= " + std::to_string(buildingId))
          .deletingRows("buildingId=" + std::to_string(buildingId))
          .clearingVersions()
          .keepingPartialValue(),
      std::make_shared<__KVRConfiguration>(false));
}

bool __KVRConfigurationStorage::setBuildingConfiguration(int siteId, int buildingId,
                                                         std::shared_ptr<__KVRConfiguration> configuration) {
  return _dataStorage->replaceStored(kConfigurationTable, scopeCondition(siteId, buildingId),
                              {{"buildingId", __KVRSqliteStorageValue::fromInteger(buildingId)},
                               {"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}},
                              configuration);
}

bool __KVRConfigurationStorage::clearConfiguration() { return _dataStorage->deleteStored(kConfigurationTable, ""); }
