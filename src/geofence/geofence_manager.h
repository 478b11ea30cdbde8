// __KVRGeofenceManager: the public face of geofencing. It owns the geofence checker, connects it and
// itself to their sources (content, positions, configuration, the platform's location input) while
// started, passes platform geofence events to the checker while global geofencing is enabled, hands
// the checker's list of circles to watch to the platform, advertises events, entered-set changes and
// registration updates to its listeners and answers the entered, global and level geofences.
//
// start, stop and resetCache run as synchronous tasks on the manager's queue, which in turn waits on
// the checker's queue; the checker never waits for the manager's. The started flag and the
// configuration section are touched only on the manager's queue. Always owned by a std::shared_ptr.
#pragma once

#include <memory>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "foundation/manager_base.h"
#include "geofence/geofence_checker.h"
#include "geofence/geofence_location_supplier.h"
#include "geofence/geofence_manager_listener.h"

class __KVRAppStateSource;
class __KVRConfigurationManager;
class __KVRConfigurationSection;
class __KVRDataStorage;
class __KVRGeofenceContentSource;
class __KVRGeofencePositionSource;
class __KVRSite;
class __KVRSiteBuildingLookup;

class __KVRGeofenceManager : public __KVRManagerBase<__KVRGeofenceManager, __KVRGeofenceManagerListener>,
                             public __KVRGeofenceServiceEventListener,
                             public __KVRConfigurationManagerListener {
 public:
  // Makes the checker and installs its callbacks; registers nothing. The app state is accepted and not
  // used.
  __KVRGeofenceManager(const std::shared_ptr<__KVRDataStorage>& dataStorage,
                       const std::weak_ptr<__KVRGeofenceContentSource>& dataManager,
                       const std::shared_ptr<__KVRConfigurationManager>& configurationManager,
                       const std::weak_ptr<__KVRGeofencePositionSource>& positionManager,
                       const std::weak_ptr<__KVRAppStateSource>& appStateManager,
                       const std::shared_ptr<__KVRSiteBuildingLookup>& siteBuildingManager,
                       const std::weak_ptr<__KVRGeofenceLocationSupplier>& locationDataSupplier);
  ~__KVRGeofenceManager() override;

  // The manager's queue, then the checker's.
  void stopQueue() override;
  // Re-reads the "Geofence" section of the global configuration.
  virtual void reloadConfiguration();
  void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) override;
  void onLocationDataSupplierInstalledPlatformSide() override;
  void onConfigurationManagerChangedGlobalConfiguration() override { reloadConfiguration(); }

  void start();
  void stop();
  // The checker then holds only the stored global geofences.
  void resetCache();

  // The entered geofences in identifier order (waits for the checker's queue).
  std::vector<std::shared_ptr<__KVRGeofence>> getInsideGeofences() const;
  // Fresh objects from storage, state 0, 0, false, not resolved.
  std::vector<std::shared_ptr<__KVRGeofence>> getGlobalGeofences() const;
  // Fresh objects from storage, resolved against the site model.
  std::vector<std::shared_ptr<__KVRGeofence>> getLevelGeofences(const __KVRSite& site) const;

  const std::shared_ptr<__KVRGeofenceChecker>& getChecker() const { return _checker; }

 private:
  void advertiseGeofenceEvent(const __KVRGeofenceEvent& event);
  void advertiseGeofencesStateChanged();
  void advertiseGeofencesUpdated();
  bool handOverRegistrations(const std::vector<__KVRGeofenceServiceEvent>& registrations);
  void startTask();
  void stopTask();

  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::weak_ptr<__KVRGeofenceContentSource> _dataManager;
  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::weak_ptr<__KVRGeofencePositionSource> _positionManager;
  std::shared_ptr<__KVRSiteBuildingLookup> _siteBuildingManager;
  std::weak_ptr<__KVRGeofenceLocationSupplier> _locationDataSupplier;
  std::shared_ptr<__KVRGeofenceChecker> _checker;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  bool _started = false;
};
