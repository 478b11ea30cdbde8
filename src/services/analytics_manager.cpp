/*
 * Turns notifications into records and hands them to the backend. Searches and navigations go
 * through update(), which checks that the manager is started and enabled, changes the session
 * record in memory and then stores a copy of it. flushTask() reads that stored copy, not the
 * memory, and clears both once the upload is handed over. Calculated locations take a separate
 * path: straight into storage under the location sharing settings, until uploadSavedLocations()
 * sends them. Geofence events are posted at once and not stored. A started manager must be stopped
 * explicitly, as the destructor neither flushes nor unregisters.
 */
#include "services/analytics_manager.h"

#include <chrono>
#include <mutex>
#include <utility>

#include "configuration/analytics_configuration.h"
#include "configuration/bounded_item.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/location_sharing_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"
#include "geofence_model/geofence.h"
#include "geofence_model/geofence_event.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"

namespace {

constexpr int kForeground = 2;
constexpr int kBackground = 3;
constexpr const char* kLastSearchInput = "<last>";

int64_t nowMicroseconds() { return __KVRTime::microseconds(__KVRTime::now()); }

// A text shorter than the prefix is no match: compare() clamps the length to the text's end, so
// "cof" against "coffee" compares unequal instead of reading past the end.
bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Each group's members as stored, under the group's lock.
std::vector<__KVRUuid> resultIdentifiers(const std::shared_ptr<__KVRPoiContainer>& results) {
  // Keeps group order and does not remove duplicates, so a point of interest stored in two groups
  // is listed twice. Null results, groups and members are skipped.
  std::vector<__KVRUuid> identifiers;
  if (!results) return identifiers;
  for (const std::shared_ptr<__KVRPoiGroup>& group : results->_groups) {
    if (!group) continue;
    const std::vector<std::shared_ptr<__KVRPoi>> pois = group->storedPois();
    for (const std::shared_ptr<__KVRPoi>& poi : pois) {
      if (poi) identifiers.push_back(poi->getFid());
    }
  }
  return identifiers;
}

}  // namespace

__KVRAnalyticsManager::__KVRAnalyticsManager(std::shared_ptr<__KVRUserManager> userManager,
                                             std::shared_ptr<__KVRDataStorage> dataStorage,
                                             std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                             std::shared_ptr<__KVRAnalyticsSources> sources)
    : __KVRPeriodicManagerBase("AnalyticsManager", std::chrono::seconds(300)),
      _userManager(std::move(userManager)),
      _storage(std::move(dataStorage)),
      _configurationManager(std::move(configurationManager)),
      _sources(std::move(sources)) {}

// Does not go through stopTask(), which calls shared_from_this() and cannot do so once the last
// owner is gone. The queue is stopped here, while the members its tasks use still exist.
__KVRAnalyticsManager::~__KVRAnalyticsManager() { stopQueue(); }

void __KVRAnalyticsManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRAnalyticsManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

void __KVRAnalyticsManager::flushCache() {
  _queue->dispatchSync([this] { flushTask(); });
}

void __KVRAnalyticsManager::startTask() {
  if (_started) {
    KVR_LOG_WARNING("Analytics manager already started, skipping start");
    return;
  }
  // Must come before the session start time is recorded: a successful flush clears
  // _sessionData._data and would take the new start time with it. It also sends what an earlier
  // run left in storage.
  flushTask();
  const std::shared_ptr<__KVRAnalyticsManager> self = shared_from_this();
  if (_configurationManager) _configurationManager->addListener(self, _queue);
  if (_sources) _sources->addListener(self, _queue);
  // Geofences entered before the registration above bring no enter event, so the ones the user is
  // already in are reported as entered here.
  reportInsideGeofences();
  updatePositionUploadPeriod();
  recordSessionTime(KVR::kAnalyticsSessionStartTimestampKey);
  // Set last, so update() refuses records until the start is complete, and the foreground branch
  // of updatePositionUploadPeriod() above is not taken; flushTask() has already tried the upload.
  _started = true;
}

void __KVRAnalyticsManager::stopTask() {
  if (!_started) {
    KVR_LOG_VERBOSE("Not started, skipping stop");
    return;
  }
  // Needs the object to be owned by a shared pointer, as in startTask(); the listeners are removed
  // by the same identity they were added with.
  const std::shared_ptr<__KVRAnalyticsManager> self = shared_from_this();
  if (_configurationManager) _configurationManager->removeListener(self);
  if (_sources) _sources->removeListener(self);
  recordSessionTime(KVR::kAnalyticsSessionStopTimestampKey);
  _started = false;
  flushTask();
}

void __KVRAnalyticsManager::recordSessionTime(const std::string& key) {
  // Integer division drops the fraction before the conversion, so 12900000 microseconds become
  // 12.0 seconds. Only the record in memory changes; update() is what writes it to storage.
  _sessionData._data[key] = static_cast<double>(nowMicroseconds() / 1000000);
}

void __KVRAnalyticsManager::flushTask() {
  uploadSavedLocations();
  const std::shared_ptr<__KVRAnalyticsData> stored = _storage.getAnalytics();
  if (!stored) {
    KVR_LOG_VERBOSE("No statistics in storage.. skipping flushing");
    return;
  }
  const std::shared_ptr<__KVRNonVersionedRequests> builder = requests();
  // Deleted only once every upload is in the package table, so a stop that finds the network already
  // stopped keeps the records for the next start.
  if (!builder || !builder->postAnalytics(*stored)) {
    KVR_LOG_INFO("Analytics records were not handed over, keeping them stored");
    return;
  }
  _storage.setAnalytics(nullptr);
  _sessionData._searchData.clear();
  _sessionData._data.clear();
  keepNavigationInProgress();
}

void __KVRAnalyticsManager::keepNavigationInProgress() {
  std::vector<__KVRAnalyticsPathFindingData>& navigations = _sessionData._pathFindingData;
  // The navigation in progress is the last one pushed, so only the back of the list is compared.
  // The start time is compared too, because the same point of interest may have been navigated to
  // before. Once navigationEnded() has reset _currentNavigation, its identifier is the default one
  // and the whole list is dropped.
  const bool inProgress = _currentNavigation._poiIdentifier != __KVRUuid() && !navigations.empty() &&
                          navigations.back()._poiIdentifier == _currentNavigation._poiIdentifier &&
                          navigations.back()._startTime == _currentNavigation._startTime;
  if (!inProgress) {
    navigations.clear();
    return;
  }
  __KVRAnalyticsPathFindingData current = std::move(navigations.back());
  navigations.clear();
  navigations.push_back(std::move(current));
}

void __KVRAnalyticsManager::uploadSavedLocations() {
  const std::vector<__KVRCalculatedLocation> positions = _storage.getSavedLocations();
  if (positions.empty()) return;
  const std::shared_ptr<__KVRNonVersionedRequests> builder = requests();
  const size_t sent = builder ? builder->postSavedLocations(positions) : 0;
  // With no request builder, or when nothing was sent, the rows stay for a later call. The upload
  // time below is set even then, so uploadSavedLocationsIfDue() waits a full interval before it
  // tries again.
  if (sent != 0) _storage.clearSavedLocations();
  _lastPositionUploadTime = nowMicroseconds();
}

void __KVRAnalyticsManager::update(const std::function<void()>& change) {
  // Capturing the change by reference relies on dispatchSync returning only after the task has
  // run; an asynchronous dispatch would leave the reference dangling.
  _queue->dispatchSync([this, &change] {
    if (!_started) {
      KVR_LOG_WARNING("Analytics manager is stopped, disregarding incoming data.");
      return;
    }
    // A missing setting counts as disabled.
    if (!globalConfiguration()->_analytics->get<bool, __KVRBoolean>(__KVRAnalyticsConfiguration::kIsEnabled, false)) {
      KVR_LOG_VERBOSE("Analytics manager is disabled, disregarding incoming data.");
      return;
    }
    change();
    // Stores a separate copy of the whole session record, so later changes in memory do not reach
    // the stored object. This also happens when the change added nothing, for example on an empty
    // search text.
    _storage.setAnalytics(std::make_shared<__KVRAnalyticsData>(_sessionData));
  });
}

void __KVRAnalyticsManager::updateSearchedPoi(std::shared_ptr<__KVRPoiContainer> results, const __KVRUuid& selected,
                                              const std::string& text) {
  update([&] { searchStep(results, selected, text); });
}

void __KVRAnalyticsManager::searchStep(const std::shared_ptr<__KVRPoiContainer>& results, const __KVRUuid& selected,
                                       const std::string& text) {
  // "<last>" stands for the previous search text. With no previous text it becomes empty and the
  // step is ignored.
  const std::string input = text == kLastSearchInput ? _lastSearchInput : text;
  if (input.empty()) {
    KVR_LOG_VERBOSE("No search input provided. Invalid analytics, disregarding.");
    return;
  }
  const bool picked = selected != __KVRUuid();
  // Without a pick a search counts as unsuccessful, however many results it has.
  const bool successful = results && !results->_groups.empty() && picked;
  KVR_LOG_VERBOSE("Poi search for %s successful=%d", input.c_str(), successful ? 1 : 0);
  const __KVRCalculatedLocation location = currentLocation();
  const std::vector<__KVRUuid> identifiers = resultIdentifiers(results);
  // A copy, because the branches below overwrite or clear _lastSearchInput and some still need the
  // earlier text afterwards.
  const std::string last = _lastSearchInput;

  if (last.empty()) {
    KVR_LOG_VERBOSE("New search analytics.");
    _lastSearchInput = input;
    _sessionData._searchData.emplace_back(input, successful, location, identifiers);
    return;
  }
  if (picked) {
    // Only the lengths are compared: the pick carries the text the list was made for.
    if (input.size() == last.size()) {
      KVR_LOG_VERBOSE("User selected a poi from list.");
      // Kept after the search ends, so that onNavigationStarted() can attach the text to the
      // navigation that follows the pick.
      _selectedSearchInput = last;
      _sessionData.updateLatestPoiSearchData(input, true, location, {selected});
    }
    // A pick ends the search even when the lengths differ, so the next text opens a new record.
    _lastSearchInput.clear();
    return;
  }
  // Typing on extends the latest record instead of adding one: "cof" followed by "coffee" leaves a
  // single record, now for "coffee". An unchanged text also lands here.
  if (input.size() >= last.size() && startsWith(input, last)) {
    KVR_LOG_VERBOSE("Same Search");
    _sessionData.updateLatestPoiSearchData(input, successful, location, identifiers);
    _lastSearchInput = input;
    return;
  }
  if (input.size() < last.size() && startsWith(last, input)) {
    KVR_LOG_VERBOSE("User is erasing chars");
    // Records the longest text once per run of erasing. From "coffee" to "coff" a record for
    // "coffee" is added and remembered; the next step to "cof" finds that "coffee" starts with it
    // and adds nothing.
    if (!startsWith(_selectedSearchInput, input)) {
      _selectedSearchInput = last;
      _sessionData._searchData.emplace_back(last, successful, location, identifiers);
    }
    _lastSearchInput = input;
    return;
  }
  KVR_LOG_VERBOSE("User is typing different search, create a new entry. This happens on first chars");
  // With the last text cleared, the repeated call takes the branch for a first input and adds a
  // new record, so it goes no deeper than one level. Without the clearing it would come back here
  // endlessly.
  _lastSearchInput.clear();
  updateSearchedPoi(results, selected, input);
}

void __KVRAnalyticsManager::onNavigationStarted(const __KVRUuid& poi) {
  update([&] {
    KVR_LOG_INFO("Analytics navigation started to %s", poi.toString().c_str());
    // Starting while another navigation is in progress replaces it here; the earlier record stays
    // in the list as it was, and its later end is ignored unless it is for the same point of
    // interest.
    _currentNavigation = __KVRAnalyticsPathFindingData();
    _currentNavigation._poiIdentifier = poi;
    _currentNavigation._location = currentLocation();
    _currentNavigation._searchInput = _selectedSearchInput;
    _currentNavigation._startTime = nowMicroseconds();
    _sessionData._pathFindingData.push_back(_currentNavigation);
  });
}

void __KVRAnalyticsManager::onNavigationArrived(const __KVRUuid& poi) {
  update([&] {
    KVR_LOG_INFO("Analytics navigation arrived at %s", poi.toString().c_str());
    navigationEnded(poi, true);
  });
}

void __KVRAnalyticsManager::onNavigationAborted(const __KVRUuid& poi) {
  update([&] {
    KVR_LOG_INFO("Analytics navigation aborted for %s", poi.toString().c_str());
    navigationEnded(poi, false);
  });
}

void __KVRAnalyticsManager::navigationEnded(const __KVRUuid& poi, bool arrived) {
  // Ends without a matching start are ignored, including a second end, since the first one resets
  // _currentNavigation.
  if (_currentNavigation._poiIdentifier == __KVRUuid() || _currentNavigation._poiIdentifier != poi) return;
  _currentNavigation._location = currentLocation();
  if (arrived) _currentNavigation._isComplete = true;
  const double seconds = __KVRTime::seconds(__KVRTime::Duration(nowMicroseconds() - _currentNavigation._startTime));
  // Whole seconds, rounded down: 62.9 seconds are kept as 62.
  _currentNavigation._durationSeconds = static_cast<int32_t>(seconds);
  // The back of the list is the record pushed at the start and is overwritten with the finished
  // one. An empty list gets it appended, as back() on an empty vector is undefined.
  if (_sessionData._pathFindingData.empty()) {
    _sessionData._pathFindingData.push_back(_currentNavigation);
  } else {
    _sessionData._pathFindingData.back() = _currentNavigation;
  }
  _currentNavigation = __KVRAnalyticsPathFindingData();
}

bool __KVRAnalyticsManager::onPathManagerStartedPathSession(const std::shared_ptr<__KVRLocationAware>& destination) {
  // The cast gives null for a null destination and for one that is not a point of interest;
  // neither is recorded.
  const auto poi = std::dynamic_pointer_cast<__KVRPoi>(destination);
  if (!poi) return false;
  onNavigationStarted(poi->getFid());
  return true;
}

void __KVRAnalyticsManager::onPathSessionUpdatedState(const std::shared_ptr<__KVRLocationAware>& destination,
                                                      int state) {
  const auto poi = std::dynamic_pointer_cast<__KVRPoi>(destination);
  if (!poi) return;
  if (state == kPathSessionAborted) onNavigationAborted(poi->getFid());
  if (state == kPathSessionArrived) onNavigationArrived(poi->getFid());
}

void __KVRAnalyticsManager::onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> results,
                                                           const __KVRUuid& selected, const std::string& text) {
  updateSearchedPoi(std::move(results), selected, text);
}

void __KVRAnalyticsManager::onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {
  const auto& sharing = globalConfiguration()->_locationSharing;
  const bool onSite = sharing->get<bool, __KVRBoolean>(__KVRLocationSharingConfiguration::kShouldUploadLocationDataOnSite, false);
  const bool offSite =
      sharing->get<bool, __KVRBoolean>(__KVRLocationSharingConfiguration::kShouldUploadLocationDataOffSite, false);
  if (!onSite && !offSite) return;
  if (!location.isGeoValid()) return;
  const bool placed = location._levelIndex != KVR::kUnsetInteger && location._siteId != KVR::kUnsetInteger &&
                      location._buildingId != KVR::kUnsetInteger;
  // Off-site upload accepts a valid location with or without a level, site and building. With
  // on-site upload alone, one that lacks any of the three is dropped.
  if (!offSite && !placed) return;
  const double seconds = __KVRTime::seconds(location._timestamp);
  // The fraction is cut off, so locations at 100.2 and 100.8 seconds share the key 100 and the
  // later one remains.
  _storage.addSavedLocation(static_cast<int64_t>(seconds), location);
}

void __KVRAnalyticsManager::onAppStateManagerChangeState(int appState, int performanceMode) {
  (void)appState;
  (void)performanceMode;
  // The arguments are unused because the state is read again from the sources.
  updatePositionUploadPeriod();
}

void __KVRAnalyticsManager::onConfigurationManagerChangedGlobalConfiguration() { updatePositionUploadPeriod(); }

void __KVRAnalyticsManager::updatePositionUploadPeriod() {
  const int state = appState();
  const auto& sharing = globalConfiguration()->_locationSharing;
  // At most one upload a second: each is a request to the backend.
  const auto period = [&](int key, double fallback) {
    return KVR::boundedSecondsItem(*sharing, key, fallback, 1.0, KVR::kLongestSettingSeconds);
  };
  // A background state sets the period even while stopped. States other than these two leave the
  // period unchanged.
  if (state == kBackground) {
    _queue->setTimerPeriod(
        period(__KVRLocationSharingConfiguration::kPositionUploadIntervalBackgroundInSeconds, 900.0));
  } else if (state == kForeground && _started) {
    _queue->setTimerPeriod(period(__KVRLocationSharingConfiguration::kPositionUploadIntervalInSeconds, 20.0));
    uploadSavedLocations();
  }
}

void __KVRAnalyticsManager::uploadSavedLocationsIfDue() {
  const auto& sharing = globalConfiguration()->_locationSharing;
  using Sharing = __KVRLocationSharingConfiguration;
  if (!sharing->get<bool, __KVRBoolean>(Sharing::kShouldUploadLocationDataOnSite, false) &&
      !sharing->get<bool, __KVRBoolean>(Sharing::kShouldUploadLocationDataOffSite, false)) {
    return;
  }
  const double elapsed = __KVRTime::seconds(__KVRTime::Duration(nowMicroseconds() - _lastPositionUploadTime));
  const double unset = KVR::kUnsetCoordinate;
  // An upload is due once the interval no longer exceeds the elapsed time: with 20 seconds set, 12
  // elapsed return here and 20 go on.
  if (appState() == kForeground &&
      sharing->get<double, __KVRFloat>(Sharing::kPositionUploadIntervalInSeconds, unset) > elapsed) {
    return;
  }
  // States that are neither foreground nor background use the background interval too.
  if (appState() != kForeground &&
      sharing->get<double, __KVRFloat>(Sharing::kPositionUploadIntervalBackgroundInSeconds, unset) > elapsed) {
    return;
  }
  uploadSavedLocations();
}

void __KVRAnalyticsManager::onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) {
  // An event type other than Enter is reported as an exit.
  if (event.geofence) reportGeofence(*event.geofence, event.type == __KVRGeofenceEventType::Enter);
}

void __KVRAnalyticsManager::reportInsideGeofences() {
  if (!_sources) return;
  for (const std::shared_ptr<__KVRGeofence>& geofence : _sources->getInsideGeofences()) {
    if (geofence) reportGeofence(*geofence, true);
  }
}

void __KVRAnalyticsManager::reportGeofence(const __KVRGeofence& geofence, bool entered) {
  const auto& section = globalConfiguration()->_geofenceManager;
  using Geofences = __KVRGeofenceManagerConfiguration;
  const bool report = geofence.isGlobal()
                          ? section->get<bool, __KVRBoolean>(Geofences::kShouldUploadGlobalGeofenceStateUpdates, false)
                          : section->get<bool, __KVRBoolean>(Geofences::kShouldUploadLevelGeofenceStateUpdates, false);
  if (report) postGeofenceUpdate(geofence.getFid(), entered);
}

void __KVRAnalyticsManager::postGeofenceUpdate(const __KVRUuid& geofence, bool entered) {
  const std::shared_ptr<__KVRNonVersionedRequests> builder = requests();
  // Without a request builder the event is dropped, as nothing keeps it for a later attempt.
  if (!builder) return;
  builder->postGeofenceUpdate(geofence.toString(),
                              entered ? __KVRGeofenceEventType::Enter : __KVRGeofenceEventType::Exit);
}

std::shared_ptr<__KVRConfiguration> __KVRAnalyticsManager::globalConfiguration() const {
  return _configurationManager ? _configurationManager->getGlobalConfiguration()
                               : std::make_shared<__KVRConfiguration>();
}

std::shared_ptr<__KVRNonVersionedRequests> __KVRAnalyticsManager::requests() const {
  return _userManager ? _userManager->getRequests() : nullptr;
}

// Without sources the state is 0, neither foreground nor background, so
// updatePositionUploadPeriod() then does nothing.
int __KVRAnalyticsManager::appState() const { return _sources ? _sources->getAppState() : 0; }

__KVRCalculatedLocation __KVRAnalyticsManager::currentLocation() const {
  return _sources ? _sources->getCurrentLocation() : __KVRCalculatedLocation();
}
