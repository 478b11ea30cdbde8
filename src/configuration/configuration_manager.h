// The single source of configuration for the running library. It keeps four layers: the base
// configuration (section defaults overlaid by the base configuration file), the client level and the
// site and building configurations kept in the local storage, and the runtime configuration given by
// the app. The global configuration is base < client < runtime; a building's configuration is
// base < client < site < building < runtime, each later layer winning for the items it sets. Building
// configurations are cached per building; listeners hear when the global or any configuration changed.
//
// Owned by the core object (std::make_shared; it calls stopQueue before releasing it). Every change of
// the layers, the cache filling and the rebuild of the global configuration run on the manager's queue
// "ConfigurationManagerQueue" (synchronously for their callers), so they never overlap. The global
// configuration and cache hits are read on the caller's thread under their mutexes. Configurations
// handed out are never modified: each change installs new objects.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_data_source.h"
#include "configuration/configuration_manager_listener.h"
#include "configuration/configuration_site_directory.h"
#include "configuration/configuration_store.h"
#include "foundation/manager_base.h"

class __KVRConfigurationManager
    : public __KVRManagerBase<__KVRConfigurationManager, __KVRConfigurationManagerListener>,
      public __KVRConfigurationDataListener {
 public:
  // The storage and the site directory may be null: stored layers then count as missing, and no
  // building resolves to a site. Loads the base configuration file when a path is given.
  __KVRConfigurationManager(std::shared_ptr<__KVRConfigurationStore> dataStorage,
                            std::shared_ptr<__KVRConfigurationSiteDirectory> siteBuildingManager,
                            const std::string& baseConfigurationFile);
  ~__KVRConfigurationManager() override;

  // Keeps the data manager weakly and registers with it, with this manager's queue, for the end of
  // content processing (a processed configuration download refreshes every configuration).
  void setDataManager(std::weak_ptr<__KVRConfigurationDataSource> dataManager);

  // Reads and installs the base configuration file and rebuilds the global configuration, announcing
  // it when it changed. An empty path only clears the recorded path; a missing, empty or malformed
  // file keeps the previous base (errors are logged only when required).
  void setBaseConfigurationFile(const std::string& path, bool required);

  // The file's configuration JSON, or null (logged) when it is empty or does not parse.
  static std::shared_ptr<__KVRConfiguration> loadConfigurationFromFile(const std::string& path);

  // Never null; copied under the mutex, on the caller's thread.
  virtual std::shared_ptr<__KVRConfiguration> getGlobalConfiguration() const;
  // The effective configuration of the building: from the cache, else built on the queue (and null
  // only when the queue has stopped). -999999, or a building of no known site, gives the global
  // configuration, which is not cached.
  virtual std::shared_ptr<__KVRConfiguration> getConfiguration(int buildingId) const;
  // getConfiguration for every building of the site; empty for an unknown site.
  virtual std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> getConfigurations(int siteId) const;
  // Lays the items that configuration marks as set over the runtime layer; when that changes it,
  // empties the cache, rebuilds the global configuration and announces both changes.
  virtual void updateRuntimeConfiguration(std::shared_ptr<__KVRConfiguration> configuration);

  // Rebuilds the global configuration from its layers and announces it when it differs.
  void updateAndAdvertiseGlobalConfiguration();
  // Empties the cache, rebuilds the global configuration, then announces a changed configuration.
  void refreshConfigurations();
  void advertiseChangedGlobalConfiguration();
  void advertiseChangedConfiguration();

  // Refreshes after a configuration download was processed successfully; ignores everything else.
  void onDataManagerEndProcessingDataForSite(int siteId, int dataType, bool online, bool succeeded,
                                             const std::vector<std::string>& errors) override;

 private:
  // The bodies of the operations above; on the queue.
  void installBaseConfigurationFile(const std::string& path, bool required);
  void rebuildGlobalConfiguration();
  std::shared_ptr<__KVRConfiguration> buildConfiguration(int buildingId) const;
  std::shared_ptr<__KVRConfiguration> storedLayer(int siteId, int buildingId) const;
  void clearBuildingConfigurations() const;

  const std::shared_ptr<__KVRConfigurationStore> _dataStorage;
  const std::shared_ptr<__KVRConfigurationSiteDirectory> _siteBuildingManager;
  std::weak_ptr<__KVRConfigurationDataSource> _dataManager;
  std::string _baseConfigurationFile;
  std::shared_ptr<__KVRConfiguration> _baseConfiguration;
  std::shared_ptr<__KVRConfiguration> _globalConfiguration;
  std::shared_ptr<__KVRConfiguration> _runtimeConfiguration;
  mutable std::mutex _globalConfigurationMutex;
  mutable std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _buildingConfigurations;
  mutable std::mutex _buildingConfigurationsMutex;
};
