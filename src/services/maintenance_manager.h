// __KVRMaintenanceManager: reports the state of the site's beacons as this device hears them. For every
// decoded beacon it keeps one status record (battery, firmware, transmit power, advertising interval,
// where the beacon is and where the device was when it first heard it); every five minutes, and at
// start and stop, it uploads the collected records when the upload is enabled and starts a new
// collection. It runs only while beacon positioning is enabled.
//
// Made by the core object with std::make_shared. Sightings and configuration changes are delivered on
// its queue "MaintenanceManagerQueue", start, stop and the flush run synchronously there and the timer
// ticks there, so the cache needs no lock.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "configuration/configuration_manager_listener.h"
#include "foundation/manager_base.h"
#include "network/maintenance_beacon_data.h"
#include "services/maintenance_manager_listener.h"
#include "services/maintenance_sources.h"

class __KVRBeaconData;
class __KVRConfiguration;
class __KVRConfigurationManager;
class __KVRNonVersionedRequests;

class __KVRMaintenanceManager
    : public __KVRPeriodicManagerBase<__KVRMaintenanceManager, __KVRMaintenanceManagerListener>,
      public __KVRConfigurationManagerListener {
 public:
  // The request builder carries the uploads; the sources may be null (no sightings, no device location).
  __KVRMaintenanceManager(std::shared_ptr<__KVRNonVersionedRequests> requests,
                          std::shared_ptr<__KVRConfigurationManager> configurationManager,
                          std::shared_ptr<__KVRMaintenanceSources> sources);
  ~__KVRMaintenanceManager() override;

  // Synchronous on the manager's queue.
  void start();
  void stop();
  // Uploads the cache when enabled and empties it; synchronous on the manager's queue.
  void flushCache();
  void periodicTask() override { flushCache(); }

  void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beacon);
  void onConfigurationManagerChangedConfiguration() override;
  // The status record of one sighting.
  __KVRMaintenanceBeaconData createMaintenanceData(const __KVRBeaconData& beacon) const;

  bool isStarted() const { return _started.load(); }
  bool isTimerPaused() const { return _queue->isTimerPaused(); }

 private:
  void startTask();
  void stopTask();
  void flushTask();
  bool isPositioningEnabled() const;
  std::shared_ptr<__KVRConfiguration> globalConfiguration() const;

  std::shared_ptr<__KVRNonVersionedRequests> _requests;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRMaintenanceSources> _sources;
  std::map<std::string, __KVRMaintenanceBeaconData> _cache;
  std::atomic<bool> _started{false};
};
