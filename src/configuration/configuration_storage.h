// The stored configurations on the local data storage: the table "configuration", one row per scope
// (client: both identifiers -999999; a site: building -999999; a building), each in the shared form of
// the binary format. Made by the core object over its data storage and handed to the configuration
// manager and the data updater; any thread may call it (the data storage serializes its statements).
#pragma once

#include <memory>

#include "configuration/configuration_store.h"

class __KVRDataStorage;

class __KVRConfigurationStorage : public __KVRConfigurationStore {
 public:
  explicit __KVRConfigurationStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  std::shared_ptr<__KVRConfiguration> getBuildingConfiguration(int siteId, int buildingId) override;
  bool setBuildingConfiguration(int siteId, int buildingId,
                                std::shared_ptr<__KVRConfiguration> configuration) override;
  bool clearConfiguration() override;

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
