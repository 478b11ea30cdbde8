// __KVRLocationSharingManager: keeps the app informed about where other people and assets that share
// their position are. While started, in the foreground and with seeing others enabled, it polls the
// backend at the configured rate for the positions of the configured recent window and hands every
// non-empty answer to its listeners.
//
// Made by the core object with std::make_shared. Its timer queue "LocationSharingManagerQueue" runs
// only while started and in the foreground; the poll, start, stop and the configuration and app-state
// notifications all run on that queue's thread. The answer arrives on the network coordinator's thread
// and is posted to the queue. The configuration section is also read by the Java bridge, so it is
// stored and loaded atomically.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "foundation/manager_base.h"
#include "network/online_location.h"
#include "foundation/app_state_source.h"
#include "services/location_sharing_manager_listener.h"

class __KVRConfigurationManager;
class __KVRConfigurationSection;
class __KVRNonVersionedRequests;

class __KVRLocationSharingManager
    : public __KVRPeriodicManagerBase<__KVRLocationSharingManager, __KVRLocationSharingManagerListener>,
      public __KVRConfigurationManagerListener,
      public __KVRAppStateFollower {
 public:
  // The request builder carries the polls; the app state may be null (then never in the foreground).
  __KVRLocationSharingManager(std::shared_ptr<__KVRNonVersionedRequests> requests,
                              std::shared_ptr<__KVRConfigurationManager> configurationManager,
                              std::shared_ptr<__KVRAppStateSource> appState);
  ~__KVRLocationSharingManager() override;

  // Synchronous on the manager's queue.
  void start();
  void stop();

  // The timer's task; synchronous on the manager's queue.
  void periodicTask() override { pollOnlineLocations(); }
  void pollOnlineLocations();
  void onConfigurationManagerChangedGlobalConfiguration() override;
  void onAppStateManagerChangeState(int appState, int performanceMode) override;
  void advertiseOnlineLocationUpdated(const std::vector<__KVROnlineLocation>& locations);

  // The "LocationSharing" section kept at start and at each configuration change; null before start.
  std::shared_ptr<__KVRConfigurationSection> getConfiguration() const { return std::atomic_load(&_configuration); }
  // The configured maximum age of online locations, in whole seconds; 3600 before start.
  int64_t maxAgeOnlineLocationsSeconds() const;
  const std::shared_ptr<__KVRNonVersionedRequests>& getRequests() const { return _requests; }
  bool isStarted() const { return _started.load(); }
  bool isTimerPaused() const { return _queue->isTimerPaused(); }

 private:
  void startTask();
  void stopTask();
  void pollTask();
  void keepConfiguration();
  bool isForeground() const;
  // The timer period from the poll frequency.
  void applyPollPeriod();
  void takeAnswer(const std::vector<__KVROnlineLocation>& locations);

  std::atomic<bool> _started{false};
  std::shared_ptr<__KVRNonVersionedRequests> _requests;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRAppStateSource> _appState;
  int64_t _lastResponseTime = 0;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
};
