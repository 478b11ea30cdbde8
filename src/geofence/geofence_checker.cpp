/*
 * Turns calculated locations into Enter and Exit events. A location that passes the accuracy limit
 * first loads the geofences of its site if that site is not the one loaded last, then becomes the
 * assumed location, and is then tested against the loaded geofences whose kind is enabled. Each
 * answer goes through the geofence's debounced state, and the resulting events, the stored state
 * and the comparison of the entered set follow in that order. The private methods expect to run on
 * the queue; the public ones get there with dispatchSync, which runs inline when already there, so
 * the two can call each other.
 */
#include "geofence/geofence_checker.h"

#include <cmath>
#include <limits>
#include <utility>

#include "configuration/configuration_section.h"
#include "configuration/geofence_manager_configuration.h"
#include "content/geofence_storage.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"
#include "geofence/geofence_content_source.h"
#include "geofence/geofence_geometry.h"
#include "geofence/geofence_section.h"
#include "geometry/geometry.h"
#include "geometry/site_building_lookup.h"
#include "network/device_description.h"

namespace {

using Item = __KVRGeofenceManagerConfiguration::Item;

constexpr int kNoSite = KVR::kUnsetInteger;
constexpr double kDefaultRecheckSeconds = 60.0;

// Microseconds divided as a double, truncated toward zero.
int64_t secondsOf(const __KVRCalculatedLocation& location) {
  // 1,999,999 microseconds give 1 second. A time under one second gives 0, which check hands to
  // geofenceSecondsOrNow.
  return static_cast<int64_t>(std::trunc(static_cast<double>(__KVRTime::microseconds(location._timestamp)) / 1e6));
}

// A geofence without a geometry contains no point, so it counts as outside rather than failing.
bool isInsideGeometry(const __KVRGeofence& geofence, const __KVRGeoPoint& point, double tolerance) {
  const auto& geometry = geofence.getGeometry();
  return geometry && geometry->isInside(point, tolerance);
}

}  // namespace

// The initializer of _configuration calls currentSection, which reads _configurationManager; that
// member must therefore stay declared before _configuration in the class.
__KVRGeofenceChecker::__KVRGeofenceChecker(std::shared_ptr<__KVRDataStorage> dataStorage,
                                           std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                           std::weak_ptr<__KVRGeofenceContentSource> dataManager,
                                           std::weak_ptr<__KVRGeofencePositionSource> /*positionManager*/,
                                           std::shared_ptr<__KVRSiteBuildingLookup> siteBuildingLookup)
    : _dataStorage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)),
      _dataManager(std::move(dataManager)),
      _siteBuildingLookup(std::move(siteBuildingLookup)),
      _configuration(currentSection()) {
  // The default must be in place before the call, since recheckPeriod leaves the output untouched
  // when it refuses the configured value; the timer then starts with 60,000,000 microseconds.
  std::chrono::microseconds period(static_cast<int64_t>(kDefaultRecheckSeconds * 1e6));
  recheckPeriod(number(Item::kGeofenceRecheckingPeriodInSeconds, kDefaultRecheckSeconds), period);
  // The tick holds a plain pointer: the queue is stopped before the checker goes.
  _queue = std::make_shared<__KVRTimerDispatchQueue>("geofenceChecker", period, false, [this] { onTick(); });
}

// Stopping here, before the members are destroyed, keeps a tick from running on a half-destroyed
// object.
__KVRGeofenceChecker::~__KVRGeofenceChecker() { _queue->stop(); }

bool __KVRGeofenceChecker::isPlatformIos() {
  return __KVRStringHelper::equalsIgnoreCase(KVR::deviceDescription()._deviceOs.c_str(), "iOS");
}

// A period of 0 would make the timer spin, and one that does not fit the microsecond count has no
// defined conversion.
bool __KVRGeofenceChecker::recheckPeriod(double seconds, std::chrono::microseconds& out) {
  // Truncating before the test matters: 0.0000005 seconds is half a microsecond, becomes 0 and is
  // refused, while 1.5 seconds becomes 1,500,000.
  const double microseconds = std::trunc(seconds * 1e6);
  // The upper limit rounds up to 2^63 when converted to double, a value that int64_t cannot hold,
  // so the comparison has to be >= and not >. NaN and infinity are caught by the first test.
  if (!std::isfinite(microseconds) || microseconds < 1.0 ||
      microseconds >= static_cast<double>(std::numeric_limits<int64_t>::max())) {
    KVR_LOG_WARNING(
        "Ignoring geofence re-checking period of %lf seconds, under 1 microsecond or not finite; "
        "keeping the previous one",
        seconds);
    return false;
  }
  out = std::chrono::microseconds(static_cast<int64_t>(microseconds));
  return true;
}

std::shared_ptr<__KVRConfigurationSection> __KVRGeofenceChecker::currentSection() const {
  return KVR::geofenceSection(_configurationManager.get());
}

// Reads the section held in _configuration, so a changed setting takes effect here only after load
// or the configuration callback has replaced that pointer.
bool __KVRGeofenceChecker::flag(int key, bool defaultValue) const {
  return _configuration->get<bool, __KVRBoolean>(key, defaultValue);
}

double __KVRGeofenceChecker::number(int key, double defaultValue) const {
  return _configuration->get<double, __KVRFloat>(key, defaultValue);
}

long long __KVRGeofenceChecker::integer(int key, long long defaultValue) const {
  return _configuration->get<long long, __KVRInteger>(key, defaultValue);
}

void __KVRGeofenceChecker::loadGeofences(int siteId, int64_t time) {
  _queue->dispatchSync([this, siteId, time] { load(siteId, time); });
}

// Rebuilds _geofences from storage and gives the new objects the states of the old ones. Runs on
// the queue, either for a public request or from check when a location names another site.
void __KVRGeofenceChecker::load(int siteId, int64_t time) {
  // Without a manager the section from construction stays in use.
  if (_configurationManager) _configuration = currentSection();
  if (time == 0) time = KVR::geofenceNowSeconds();
  KVR_LOG_VERBOSE("Loading geofences from storage for site=%d, lastLoadedSiteId=%d", siteId, _lastLoadedSiteId);
  std::vector<std::shared_ptr<__KVRGeofence>> loaded;
  // Asking the storage for the unset site yields the global geofences, which are loaded whatever
  // the site is.
  if (_dataStorage) loaded = __KVRGeofenceStorage(_dataStorage).getGeofences(kNoSite);
  // Must come before _geofences is cleared, because it walks the geofences of the previous load,
  // and before the states are handed out below, because it resets some of them.
  if (_lastLoadedSiteId != siteId) exitOtherSites(siteId, time);
  if (siteId != kNoSite && _dataStorage) {
    std::vector<std::shared_ptr<__KVRGeofence>> site = __KVRGeofenceStorage(_dataStorage).getGeofences(siteId);
    loaded.insert(loaded.end(), site.begin(), site.end());
  }
  _geofences.clear();
  for (const auto& geofence : loaded) {
    if (!geofence) continue;
    // Resolved here, while no other thread can see the object; never changed in place afterwards.
    if (_siteBuildingLookup) geofence->resolveSiteBuildingLevel(*_siteBuildingLookup);
    // With a repeated identifier the later entry wins, so a geofence of the site replaces a global
    // one with the same identifier.
    _geofences[geofence->getFid()] = geofence;
  }
  // The states live in _geofenceStates under the identifier, apart from the objects, so an entered
  // geofence stays entered across a reload and does not report Enter again. One without a stored
  // state starts fresh.
  for (const auto& entry : _geofences) {
    auto state = _geofenceStates.find(entry.first);
    entry.second->_state = state != _geofenceStates.end() ? state->second : __KVRGeofenceStateData();
  }
  KVR_LOG_VERBOSE("Loaded %d geofences from storage", static_cast<int>(_geofences.size()));
  _lastLoadedSiteId = siteId;
  // A reload can change the entered set without any event, for instance when an entered geofence
  // is no longer in storage, so the comparison is needed here too.
  checkInsideGeofencesChanged();
}

// Entered level geofences of another site are left at once, without an ignore period; global ones stay.
void __KVRGeofenceChecker::exitOtherSites(int siteId, int64_t time) {
  KVR_LOG_VERBOSE("Switching site geofences from %d", _lastLoadedSiteId);
  for (const auto& entry : _geofences) {
    const std::shared_ptr<__KVRGeofence>& geofence = entry.second;
    if (geofence->isGlobal() || !geofence->isInside() || geofence->getLocation()._siteId == siteId) continue;
    KVR_LOG_VERBOSE("Switching site geofences, exiting %s", geofence->toString().c_str());
    // Both copies are reset before the event goes out: handleTriggeredGeofenceEvents stores the
    // object's state again and recomputes the entered set, which must no longer contain this
    // geofence.
    _geofenceStates[entry.first] = __KVRGeofenceStateData();
    geofence->_state = __KVRGeofenceStateData();
    handleTriggeredGeofenceEvents(geofence, {__KVRGeofenceEvent(geofence, __KVRGeofenceEventType::Exit, time)});
  }
}

void __KVRGeofenceChecker::checkLocation(const __KVRCalculatedLocation& location) {
  _queue->dispatchSync([this, location] { check(location); });
}

void __KVRGeofenceChecker::check(const __KVRCalculatedLocation& location) {
  // Also stops the location assumed after a platform Enter, which carries no accuracy, when it
  // comes back here after a data update.
  if (location._accuracy == KVR::kUnsetCoordinate) {
    KVR_LOG_WARNING("Ignoring location with invalid accuracy");
    return;
  }
  const double threshold = number(Item::kLocationWorstAccuracyAccepted, 1000.0);
  // The limit itself is refused: with the default, 1000 meters is ignored and 999 is accepted.
  if (location._accuracy >= threshold) {
    KVR_LOG_WARNING("Ignoring location due to bad accuracy - %lf meters vs %lf required", location._accuracy,
                    threshold);
    return;
  }
  // Without a time the geofence would never count as entered, and the next re-check would enter again.
  const int64_t time = KVR::geofenceSecondsOrNow(secondsOf(location));
  // Done before the loop below, which then sees the geofences of the new site, and before the
  // flags are read, as load also refreshes the configuration. A location without a site loads the
  // global geofences alone.
  if (location._siteId != _lastLoadedSiteId) load(location._siteId, time);
  const bool nativeOnly = isPlatformIos() ? flag(Item::kIsGlobalGeofencingNativeOnlyIos, true)
                                          : flag(Item::kIsGlobalGeofencingNativeOnlyAndroid, false);
  // When the platform alone handles global geofences, the location is not marked as coming from
  // positioning, so the periodic re-check re-applies the platform's reports instead of this
  // location.
  assume(location, !nativeOnly);
  for (const auto& entry : _geofences) checkOne(entry.second, location, time, nativeOnly);
  requestGlobalData();
  // The next re-check comes one full period after this check.
  _queue->pauseTimer();
  _queue->resumeTimer();
}

// Tests one geofence in three stages: whether its kind is enabled, whether the location is precise
// enough to judge it, and whether the point is inside. Leaving at one of the first two keeps the
// state as it is; it does not count as being outside.
void __KVRGeofenceChecker::checkOne(const std::shared_ptr<__KVRGeofence>& geofence,
                                    const __KVRCalculatedLocation& location, int64_t time, bool nativeOnly) {
  const bool global = geofence->isGlobal();
  if (global ? !(flag(Item::kIsGlobalGeofencingEnabled, false) && !nativeOnly)
             : !flag(Item::kIsLevelGeofencingEnabled, true))
    return;
  // Taken before updateState, because both the precision test and the tolerance depend on the
  // state up to now.
  const bool entered = geofence->isInside();
  bool goodEnough = location.isGeoValid();
  if (global) {
    const __KVRGeoCircle circle = KVR::geofenceEnclosingCircle(*geofence);
    const double radius = circle._radius;
    // An entered geofence needs an accuracy no worse than its diameter: with radius 50, an
    // accuracy of 100 is used and 101 is not. One not entered needs the accuracy circle to reach
    // it: with radius 50 and accuracy 20, a distance of 69 is used and 70 is not.
    goodEnough = entered ? 2.0 * radius >= location._accuracy
                         : radius + location._accuracy > KVR::geofenceDistance(location._geoPoint, circle);
  }
  if (!goodEnough) {
    KVR_LOG_VERBOSE("Location is not good enough for %s", geofence->getTitle().c_str());
    return;
  }
  // With the defaults, a global geofence is tested with 3.0 once entered and with 1.5 before, so
  // that a position wavering near the edge does not switch it back and forth. Level geofences
  // default to 0.0 both ways.
  const double tolerance = global ? (entered ? number(Item::kGlobalGeofenceDistanceToleranceForExit, 3.0)
                                             : number(Item::kGlobalGeofenceDistanceToleranceForEnter, 1.5))
                                  : (entered ? number(Item::kLevelGeofenceDistanceToleranceForExit, 0.0)
                                             : number(Item::kLevelGeofenceDistanceToleranceForEnter, 0.0));
  bool inside = false;
  if (global) {
    inside = isInsideGeometry(*geofence, location._geoPoint, tolerance);
  } else {
    const __KVRLocation own = geofence->getLocation();
    // Level, site and building must all match before the geometry counts, since floors of one
    // building overlap on the map.
    inside = own._levelIndex == location._levelIndex && own._siteId == location._siteId &&
             own._buildingId == location._buildingId && isInsideGeometry(*geofence, location._geoPoint, tolerance);
  }
  // Called even when updateState returns no events, because the debounced state may have advanced
  // and has to be stored.
  handleTriggeredGeofenceEvents(geofence, geofence->updateState(inside, time, *_configuration));
}

// The content source is held weakly; once it is gone the request is dropped.
void __KVRGeofenceChecker::requestGlobalData() {
  if (std::shared_ptr<__KVRGeofenceContentSource> dataManager = _dataManager.lock()) dataManager->loadGlobalData();
}

std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceChecker::getInsideGeofences() const {
  std::vector<std::shared_ptr<__KVRGeofence>> inside;
  // Capturing the local by reference works because dispatchSync returns only when the work is
  // over.
  _queue->dispatchSync([this, &inside] { inside = insideGeofences(); });
  return inside;
}

// The order comes from the std::map, and checkInsideGeofencesChanged relies on it to compare two
// lists position by position.
std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceChecker::insideGeofences() const {
  std::vector<std::shared_ptr<__KVRGeofence>> inside;
  for (const auto& entry : _geofences)
    if (entry.second->isInside()) inside.push_back(entry.second);
  return inside;
}

void __KVRGeofenceChecker::handleTriggeredGeofenceEvents(const std::shared_ptr<__KVRGeofence>& geofence,
                                                         const std::vector<__KVRGeofenceEvent>& events) {
  _queue->dispatchSync([this, &geofence, &events] {
    for (const __KVRGeofenceEvent& event : events) {
      KVR_LOG_VERBOSE("Geofence Event: %s", event.toString().c_str());
      _onGeofenceEvent(event);
    }
    // Runs for an empty event list as well; this is the copy from which load restores the state.
    _geofenceStates[geofence->getFid()] = geofence->_state;
    checkInsideGeofencesChanged();
  });
}

// Both lists are in identifier order; the feature data decides, not the state.
void __KVRGeofenceChecker::checkInsideGeofencesChanged() {
  _queue->dispatchSync([this] {
    std::vector<std::shared_ptr<__KVRGeofence>> current = insideGeofences();
    bool same = current.size() == _insideGeofences.size();
    for (size_t i = 0; same && i < current.size(); ++i)
      same = current[i]->getSerializedType() == _insideGeofences[i]->getSerializedType() &&
             __KVRFeature::isEqual(*current[i], *_insideGeofences[i]);
    // Leaving here keeps the earlier objects in _insideGeofences. A geofence whose feature data
    // changed in a reload does count as a change, even if the same identifiers are entered.
    if (same) return;
    // Replaced before the callback, so a nested comparison made from it finds the lists equal and
    // does not report again.
    _insideGeofences = std::move(current);
    _onInsideGeofencesChanged();
  });
}

void __KVRGeofenceChecker::onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {
  _queue->dispatchSync([this, location] {
    // Level geofencing is on by default, so an empty configuration does not skip here.
    if (!flag(Item::kIsGlobalGeofencingEnabled, false) && !flag(Item::kIsLevelGeofencingEnabled, true)) {
      KVR_LOG_VERBOSE("Indoor and outdoor geofencing is not enabled, skipping checking location");
      return;
    }
    if (!location.isGeoValid()) {
      KVR_LOG_VERBOSE("Location has invalid geo-coordinates, will ignore");
      return;
    }
    check(location);
  });
}

// After a platform report the assumed location has no site; reloading that would read as a site switch
// and exit every entered level geofence, so the site loaded last is reloaded instead.
void __KVRGeofenceChecker::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite>, __KVRDataType type, bool,
                                                                 bool success, const std::vector<std::string>&) {
  if (type != __KVRDataType::Geofence || !success) return;
  _queue->dispatchSync([this] {
    const int siteId = _assumedCurrentLocation._siteId != kNoSite ? _assumedCurrentLocation._siteId : _lastLoadedSiteId;
    // Loading comes first, so that the check below tests the assumed location against the new
    // data.
    load(siteId, 0);
    const __KVRCalculatedLocation assumed = _assumedCurrentLocation;  // the check replaces the member
    if (assumed.isGeoValid()) check(assumed);
  });
}

void __KVRGeofenceChecker::onConfigurationManagerChangedGlobalConfiguration() {
  _queue->dispatchSync([this] {
    // Kept apart from _configuration until the old and new values of the global flag have been
    // compared.
    std::shared_ptr<__KVRConfigurationSection> section = currentSection();
    std::chrono::microseconds period(0);
    // A refused period leaves the timer running with its current one.
    if (recheckPeriod(
            section->get<double, __KVRFloat>(Item::kGeofenceRecheckingPeriodInSeconds, kDefaultRecheckSeconds), period))
      _queue->setTimerPeriod(period);
    const bool globalChanged = flag(Item::kIsGlobalGeofencingEnabled, false) !=
                               section->get<bool, __KVRBoolean>(Item::kIsGlobalGeofencingEnabled, false);
    _configuration = section;
    // Must follow the swap, because getGeofencesToRegister reads the flag from _configuration.
    // Switching global geofencing off yields an empty list, which replaces the one the platform
    // took.
    if (globalChanged) registerNearest();
  });
}
