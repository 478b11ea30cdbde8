// __KVRGeofenceChecker: decides for every loaded geofence whether the user is inside, from calculated
// locations and from the platform's geofence events, feeds each decision to the geofence's debounced
// state and reports the Enter and Exit events, changes of the entered set and the list of global
// geofences the platform should watch (the nearest ones to where the user is assumed to be).
//
// All work runs on its own timer queue "geofenceChecker"; the public operations hand their work to it
// synchronously (inline when already there), so no lock guards the members. The timer re-checks the
// latest evidence once per period after a period without checks. The owner (the geofence manager)
// installs the three callbacks right after construction and stops the queue before releasing the
// checker. Always owned by a std::shared_ptr.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "content/data_manager_listener.h"
#include "foundation/dispatch_queue.h"
#include "foundation/number_conversion.h"
#include "foundation/uuid.h"
#include "geofence_model/geofence.h"
#include "geometry/calculated_location.h"
#include "input_model/geofence_service_event.h"
#include "positioning/position_manager_listener.h"

class __KVRConfigurationManager;
class __KVRConfigurationSection;
class __KVRDataStorage;
class __KVRGeofenceContentSource;
class __KVRGeofencePositionSource;
class __KVRSiteBuildingLookup;

class __KVRGeofenceChecker : public __KVRDataManagerListener,
                             public __KVRPositionManagerListener,
                             public __KVRConfigurationManagerListener {
 public:
  using Registrations = std::vector<__KVRGeofenceServiceEvent>;

  // The site model resolves each geofence once, when it is loaded and before anybody else sees it;
  // it may be null (geofences then keep their identifiers only). The position source is not kept.
  __KVRGeofenceChecker(std::shared_ptr<__KVRDataStorage> dataStorage,
                       std::shared_ptr<__KVRConfigurationManager> configurationManager,
                       std::weak_ptr<__KVRGeofenceContentSource> dataManager,
                       std::weak_ptr<__KVRGeofencePositionSource> positionManager,
                       std::shared_ptr<__KVRSiteBuildingLookup> siteBuildingLookup = nullptr);
  ~__KVRGeofenceChecker() override;
  __KVRGeofenceChecker(const __KVRGeofenceChecker&) = delete;
  __KVRGeofenceChecker& operator=(const __KVRGeofenceChecker&) = delete;

  // Loads the global geofences and, unless siteId is -999999, the site's; time in whole seconds, 0 for
  // now. A site switch exits the entered level geofences of other sites.
  void loadGeofences(int siteId, int64_t time);
  void checkLocation(const __KVRCalculatedLocation& location);
  // The entered geofences in identifier order; empty once the queue has stopped.
  std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() const;

  // The output path: each event to the owner, the geofence's state kept, the entered set compared.
  void handleTriggeredGeofenceEvents(const std::shared_ptr<__KVRGeofence>& geofence,
                                     const std::vector<__KVRGeofenceEvent>& events);
  void checkInsideGeofencesChanged();

  // One platform report (isRecheck: re-applied by the timer, not stored again).
  void checkGeofenceServiceEvent(const __KVRGeofenceServiceEvent& event, bool isRecheck);
  // The periodic re-check; time in whole seconds, 0 for now.
  void recheckLatestEvents(int64_t time);
  void setAssumedCurrentLocation(const __KVRCalculatedLocation& location, bool fromPositioning);
  std::vector<__KVRGeofenceServiceEvent> getGeofencesToRegister(const __KVRCalculatedLocation& location) const;
  // Recomputes the list for the assumed location; hands it on when it differs from the one the
  // platform took last.
  void updateGeofencesToRegister();
  // Hands on again a list that no platform side took; nothing when none is waiting.
  void offerPendingGeofencesToRegister();

  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override;
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;
  void onConfigurationManagerChangedGlobalConfiguration() override;

  const std::shared_ptr<__KVRTimerDispatchQueue>& getQueue() const { return _queue; }
  // Whether the iOS items apply: the device's operating system is "iOS" in any letter case.
  static bool isPlatformIos();
  // The timer period for a period in seconds; false (and out unchanged) when it is not finite or
  // under 1 microsecond.
  static bool recheckPeriod(double seconds, std::chrono::microseconds& out);

  std::function<void(const __KVRGeofenceEvent&)> _onGeofenceEvent = [](const __KVRGeofenceEvent&) {};
  // Answers whether a live platform side took the list.
  std::function<bool(const Registrations&)> _onGeofencesToRegister = [](const Registrations&) { return false; };
  std::function<void()> _onInsideGeofencesChanged = [] {};

 private:
  // The work of the public operations, on the queue.
  void load(int siteId, int64_t time);
  void check(const __KVRCalculatedLocation& location);
  void checkOne(const std::shared_ptr<__KVRGeofence>& geofence, const __KVRCalculatedLocation& location, int64_t time,
                bool nativeOnly);
  std::vector<std::shared_ptr<__KVRGeofence>> insideGeofences() const;
  void exitOtherSites(int siteId, int64_t time);
  void applyServiceEvent(const __KVRGeofenceServiceEvent& event, bool isRecheck);
  void assume(const __KVRCalculatedLocation& location, bool fromPositioning);
  void registerNearest();
  void onTick();
  void requestGlobalData();

  bool flag(int key, bool defaultValue) const;
  double number(int key, double defaultValue) const;
  long long integer(int key, long long defaultValue) const;
  std::shared_ptr<__KVRConfigurationSection> currentSection() const;

  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::weak_ptr<__KVRGeofenceContentSource> _dataManager;
  std::shared_ptr<__KVRSiteBuildingLookup> _siteBuildingLookup;
  std::map<__KVRUuid, std::shared_ptr<__KVRGeofence>> _geofences;
  std::unordered_map<__KVRUuid, __KVRGeofenceStateData> _geofenceStates;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  __KVRCalculatedLocation _assumedCurrentLocation;
  std::vector<std::shared_ptr<__KVRGeofence>> _insideGeofences;
  std::shared_ptr<__KVRTimerDispatchQueue> _queue;
  __KVRCalculatedLocation _registrationLocation;
  // Ordered, so that re-checks re-apply the reports in identifier order.
  std::map<__KVRUuid, __KVRGeofenceServiceEvent> _latestServiceEvents;
  Registrations _registeredGeofences;
  bool _isAssumedLocationFromPositioning = false;
  int _lastLoadedSiteId = KVR::kUnsetInteger;
  // The last list handed on found no live platform side.
  bool _registrationPending = false;
};
