// __KVRAnalyticsManager: follows what the user does and keeps it for the backend. Point-of-interest
// search notifications become search records and navigations to points of interest become navigation
// records of the session record, which is stored after every change; calculated locations are stored
// as saved positions; geofence enter and exit events are reported as they happen. Start and stop
// upload what is stored (flushCache), as does a return to the foreground for the saved positions.
//
// Made by the core object with std::make_shared. Every notification is registered with the manager's
// own queue "AnalyticsManagerQueue" and start, stop and the flush run synchronously on it, so member
// state is touched by that queue's thread only. Its timer stays paused for the manager's whole life:
// only its period follows the app state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "foundation/manager_base.h"
#include "foundation/uuid.h"
#include "geometry/calculated_location.h"
#include "network/analytics_data.h"
#include "services/analytics_manager_listener.h"
#include "services/analytics_sources.h"
#include "foundation/app_state_source.h"
#include "services/analytics_storage.h"

class __KVRConfiguration;
class __KVRConfigurationManager;
class __KVRDataStorage;
class __KVRGeofence;
class __KVRGeofenceEvent;
class __KVRLocationAware;
class __KVRNonVersionedRequests;
class __KVRPoiContainer;
class __KVRUserManager;

class __KVRAnalyticsManager : public __KVRPeriodicManagerBase<__KVRAnalyticsManager, __KVRAnalyticsManagerListener>,
                              public __KVRConfigurationManagerListener,
                              public __KVRAppStateFollower {
 public:
  // The path session states that end a navigation.
  static constexpr int kPathSessionArrived = 3;
  static constexpr int kPathSessionAborted = 4;

  // The sources may be null: then the app state is none, the location a default one and no geofence
  // is inside.
  __KVRAnalyticsManager(std::shared_ptr<__KVRUserManager> userManager, std::shared_ptr<__KVRDataStorage> dataStorage,
                        std::shared_ptr<__KVRConfigurationManager> configurationManager,
                        std::shared_ptr<__KVRAnalyticsSources> sources);
  ~__KVRAnalyticsManager() override;

  // Synchronous on the manager's queue.
  void start();
  void stop();
  // Uploads the saved positions and the stored session record; synchronous on the manager's queue.
  void flushCache();
  // The saved-position upload; on the manager's queue.
  void uploadSavedLocations();
  // Runs the change between the started and enabled gate and the store of the session record.
  void update(const std::function<void()>& change);
  void updateSearchedPoi(std::shared_ptr<__KVRPoiContainer> results, const __KVRUuid& selected, const std::string& text);
  void onNavigationStarted(const __KVRUuid& poi);
  void onNavigationArrived(const __KVRUuid& poi);
  void onNavigationAborted(const __KVRUuid& poi);
  // The timer period for the app state, and in the foreground while started an upload at once.
  void updatePositionUploadPeriod();

  // The notifications of the followed managers.
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location);
  void onAppStateManagerChangeState(int appState, int performanceMode) override;
  void onConfigurationManagerChangedGlobalConfiguration() override;
  void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event);
  void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> results, const __KVRUuid& selected,
                                      const std::string& text);
  // A navigation session started towards the destination: true when it is a point of interest, whose
  // session the caller then follows for its state changes.
  bool onPathManagerStartedPathSession(const std::shared_ptr<__KVRLocationAware>& destination);
  void onPathSessionUpdatedState(const std::shared_ptr<__KVRLocationAware>& destination, int state);

  // The timer's task, which never runs while the timer stays paused.
  void periodicTask() override { uploadSavedLocationsIfDue(); }
  void uploadSavedLocationsIfDue();

  bool isStarted() const { return _started.load(); }

 private:
  void startTask();
  void stopTask();
  void flushTask();
  void searchStep(const std::shared_ptr<__KVRPoiContainer>& results, const __KVRUuid& selected, const std::string& text);
  void navigationEnded(const __KVRUuid& poi, bool arrived);
  // After a flush, only the navigation still in progress stays in memory (it is sent again once it ends).
  void keepNavigationInProgress();
  void recordSessionTime(const std::string& key);
  void reportInsideGeofences();
  void reportGeofence(const __KVRGeofence& geofence, bool entered);
  void postGeofenceUpdate(const __KVRUuid& geofence, bool entered);

  std::shared_ptr<__KVRConfiguration> globalConfiguration() const;
  std::shared_ptr<__KVRNonVersionedRequests> requests() const;
  int appState() const;
  __KVRCalculatedLocation currentLocation() const;

  std::atomic<bool> _started{false};
  std::shared_ptr<__KVRUserManager> _userManager;
  __KVRAnalyticsStorage _storage;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRAnalyticsSources> _sources;
  __KVRAnalyticsData _sessionData;
  std::string _lastSearchInput;
  std::string _selectedSearchInput;
  __KVRAnalyticsPathFindingData _currentNavigation;
  int64_t _lastPositionUploadTime = 0;
};
