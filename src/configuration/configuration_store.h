// The stored configurations as the configuration subsystem sees the local data storage: one record
// per (site, building) in the table "configuration", both -999999 for the client level and the
// building -999999 for a site's own configuration, each in the shared-pointer form of the binary
// format (class identifier 43). The data storage (__KVRDataStorage) implements this interface; the
// configuration manager reads through it and the data updater writes through it.
//
// Implementations are called from any thread (the configuration manager's queue, the data manager's
// queue) and do their own locking.
#pragma once

#include <memory>

class __KVRConfiguration;

class __KVRConfigurationStore {
 public:
  virtual ~__KVRConfigurationStore() = default;

  // The stored configuration of the pair. Nothing stored (or no database): a new non-mutable default
  // configuration. A stored empty pointer: null. A record that cannot be read back: the object as far
  // as it was read, after the storage's own clean-up (its rows of that building and all content
  // versions are deleted).
  virtual std::shared_ptr<__KVRConfiguration> getBuildingConfiguration(int siteId, int buildingId) = 0;

  // Stores the configuration (null is stored as the empty pointer), replacing the pair's earlier row.
  // False when the store could not take it.
  virtual bool setBuildingConfiguration(int siteId, int buildingId,
                                        std::shared_ptr<__KVRConfiguration> configuration) = 0;

  // Deletes every stored configuration (before a configuration download is stored).
  virtual bool clearConfiguration() = 0;
};
