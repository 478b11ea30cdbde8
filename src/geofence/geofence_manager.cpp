/*
 * Connects the checker to its sources and carries its findings to the listeners. Platform events
 * and configuration changes come in as tasks on the manager's queue; content and positions go
 * straight to the checker's queue. Results return through the three callbacks installed in the
 * constructor and are advertised from there. The content, position and supplier sources are weak
 * and locked at each use, so one that has gone is skipped. The global and level getters bypass the
 * checker and read storage.
 */
#include "geofence/geofence_manager.h"

#include "configuration/configuration_manager.h"
#include "configuration/configuration_section.h"
#include "configuration/geofence_manager_configuration.h"
#include "content/geofence_storage.h"
#include "foundation/log.h"
#include "geofence/geofence_content_source.h"
#include "geofence/geofence_position_source.h"
#include "geofence/geofence_section.h"
#include "geometry/site.h"
#include "geometry/site_building_lookup.h"

// The configuration section is fetched here already, so _configuration is usable before start;
// geofenceSection gives the defaults when the configuration manager is null.
__KVRGeofenceManager::__KVRGeofenceManager(const std::shared_ptr<__KVRDataStorage>& dataStorage,
                                           const std::weak_ptr<__KVRGeofenceContentSource>& dataManager,
                                           const std::shared_ptr<__KVRConfigurationManager>& configurationManager,
                                           const std::weak_ptr<__KVRGeofencePositionSource>& positionManager,
                                           const std::weak_ptr<__KVRAppStateSource>& /*appStateManager*/,
                                           const std::shared_ptr<__KVRSiteBuildingLookup>& siteBuildingManager,
                                           const std::weak_ptr<__KVRGeofenceLocationSupplier>& locationDataSupplier)
    : __KVRManagerBase("GeofenceManager"),
      _dataStorage(dataStorage),
      _dataManager(dataManager),
      _configurationManager(configurationManager),
      _positionManager(positionManager),
      _siteBuildingManager(siteBuildingManager),
      _locationDataSupplier(locationDataSupplier),
      _checker(std::make_shared<__KVRGeofenceChecker>(dataStorage, configurationManager, dataManager, positionManager,
                                                      siteBuildingManager)),
      _configuration(KVR::geofenceSection(configurationManager.get())) {
  // Plain pointers: the checker's queue stops before the manager lets the checker go.
  _checker->_onGeofenceEvent = [this](const __KVRGeofenceEvent& event) { advertiseGeofenceEvent(event); };
  _checker->_onInsideGeofencesChanged = [this] { advertiseGeofencesStateChanged(); };
  _checker->_onGeofencesToRegister = [this](const std::vector<__KVRGeofenceServiceEvent>& registrations) {
    return handOverRegistrations(registrations);
  };
}

// The callbacks capture this, so both queues are stopped before any member is destroyed.
__KVRGeofenceManager::~__KVRGeofenceManager() { stopQueue(); }

// Tasks on the manager's queue can wait on the checker's queue, so the manager's stops first,
// while the checker's can still serve them.
void __KVRGeofenceManager::stopQueue() {
  _queue->stop();
  _checker->getQueue()->stop();
}

// The geofence was resolved when the checker loaded it, so listeners get it as it is.
void __KVRGeofenceManager::advertiseGeofenceEvent(const __KVRGeofenceEvent& event) {
  // Listeners run as later tasks, when the caller's reference may be gone, so the lambda holds its
  // own event. The copy still shares the geofence object, whose state may have moved on by then;
  // the event's type and time stay fixed.
  const __KVRGeofenceEvent copy(event.geofence, event.type, event._timestamp);
  advertiseToAllListeners(std::function<void(__KVRGeofenceManagerListener*)>(
      [copy](__KVRGeofenceManagerListener* listener) { listener->onGeofenceManagerGeofenceEvent(copy); }));
}

// The signal carries no set. A listener that asks getInsideGeofences gets the set of that moment,
// which may already differ from the one that caused the signal.
void __KVRGeofenceManager::advertiseGeofencesStateChanged() {
  advertiseToAllListeners(std::function<void(__KVRGeofenceManagerListener*)>(
      [](__KVRGeofenceManagerListener* listener) { listener->onGeofenceManagerGeofencesStateChanged(); }));
}

void __KVRGeofenceManager::advertiseGeofencesUpdated() {
  advertiseToAllListeners(std::function<void(__KVRGeofenceManagerListener*)>(
      [](__KVRGeofenceManagerListener* listener) { listener->onGeofenceManagerGeofencesUpdated(); }));
}

// On the checker's queue. False when no live platform side took the list, so the checker offers it
// again later.
bool __KVRGeofenceManager::handOverRegistrations(const std::vector<__KVRGeofenceServiceEvent>& registrations) {
  std::shared_ptr<__KVRGeofenceLocationSupplier> supplier = _locationDataSupplier.lock();
  // Listeners hear of an update only after the platform took the list; a refused one returns
  // before the announcement.
  if (!supplier || !supplier->registerGeofenceEventsToGoogle(registrations)) return false;
  advertiseGeofencesUpdated();
  return true;
}

void __KVRGeofenceManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRGeofenceManager::startTask() {
  // A second start would register the listeners again and reload the geofences.
  if (_started) {
    KVR_LOG_WARNING("GeofenceManager already started, won't start again");
    return;
  }
  // The checker is registered before the first load below, so content processed while that load
  // runs is still announced to it.
  if (auto dataManager = _dataManager.lock()) dataManager->addListener(_checker, _checker->getQueue());
  // Without a position manager the site stays unset, and the load at the end brings the global
  // geofences only.
  int siteId = KVR::kUnsetInteger;
  if (auto positionManager = _positionManager.lock()) {
    positionManager->addListener(_checker, _checker->getQueue());
    siteId = positionManager->getCurrentLocation()._siteId;
  }
  if (_configurationManager) {
    // shared_from_this needs an owning std::shared_ptr, so start cannot be called from a
    // constructor.
    _configurationManager->addListener(shared_from_this(), _queue);
    _configurationManager->addListener(_checker, _checker->getQueue());
  }
  if (auto supplier = _locationDataSupplier.lock()) supplier->addListener(shared_from_this(), _queue);
  // Read again because a change between construction and the registration above was not announced
  // to the manager. This is a dispatchSync from a task already on _queue, so start depends on the
  // queue running such nested calls in place.
  reloadConfiguration();
  _started = true;
  _checker->loadGeofences(siteId, 0);
  KVR_LOG_VERBOSE("GeofenceManager initialized");
}

void __KVRGeofenceManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

// Ends the registrations made by startTask and does nothing without a start. The checker's
// geofences are not cleared here, so getInsideGeofences can still return entered ones afterwards.
void __KVRGeofenceManager::stopTask() {
  if (!_started) return;
  if (auto dataManager = _dataManager.lock()) dataManager->removeListener(_checker);
  if (auto positionManager = _positionManager.lock()) positionManager->removeListener(_checker);
  if (_configurationManager) {
    _configurationManager->removeListener(shared_from_this());
    _configurationManager->removeListener(_checker);
  }
  if (auto supplier = _locationDataSupplier.lock()) supplier->removeListener(shared_from_this());
  _started = false;
  KVR_LOG_VERBOSE("GeofenceManager stopped");
}

void __KVRGeofenceManager::resetCache() {
  _queue->dispatchSync([this] { _checker->loadGeofences(KVR::kUnsetInteger, 0); });
}

void __KVRGeofenceManager::reloadConfiguration() {
  // Swaps the pointer on the queue where onLocationDataSupplierReceivedGeofenceEvent reads it, so
  // the two never overlap.
  _queue->dispatchSync([this] { _configuration = KVR::geofenceSection(_configurationManager.get()); });
}

void __KVRGeofenceManager::onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) {
  _queue->dispatchSync([this, event] {
    // The flag is read for each event, so a configuration change takes effect from the next one.
    // It gates platform events only; calculated locations reach the checker by its own
    // registration.
    if (!_configuration->get<bool, __KVRBoolean>(__KVRGeofenceManagerConfiguration::kIsGlobalGeofencingEnabled,
                                                 false)) {
      KVR_LOG_VERBOSE("Outdoor Geofencing is not enabled, skipping checking location");
      return;
    }
    _checker->checkGeofenceServiceEvent(event, false);
  });
}

// A list that handOverRegistrations refused for want of a platform side is still held by the
// checker; this prompts it to offer that list again.
void __KVRGeofenceManager::onLocationDataSupplierInstalledPlatformSide() {
  _queue->dispatchSync([this] { _checker->offerPendingGeofencesToRegister(); });
}

std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceManager::getInsideGeofences() const {
  return _checker->getInsideGeofences();
}

// Being fresh objects, these report isInside as false even for a geofence the user has entered;
// ask getInsideGeofences for that.
std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceManager::getGlobalGeofences() const {
  if (!_dataStorage) return {};
  return __KVRGeofenceStorage(_dataStorage).getGeofences(KVR::kUnsetInteger);
}

std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceManager::getLevelGeofences(const __KVRSite& site) const {
  if (!_dataStorage) return {};
  std::vector<std::shared_ptr<__KVRGeofence>> geofences =
      __KVRGeofenceStorage(_dataStorage).getGeofences(site.getInternalIdentifier());
  // Without a site model the geofences are returned unresolved instead of being dropped.
  if (_siteBuildingManager)
    for (const auto& geofence : geofences)
      if (geofence) geofence->resolveSiteBuildingLevel(*_siteBuildingManager);
  return geofences;
}
