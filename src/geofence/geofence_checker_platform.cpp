// The checker's side of the platform's geofencing: platform reports, the periodic re-check, the
// assumed current location and the choice of global geofences for the platform to watch.
#include <algorithm>
#include <cmath>
#include <utility>

#include "configuration/configuration_section.h"
#include "configuration/geofence_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/serialized_string.h"
#include "foundation/time.h"
#include "geofence/geofence_checker.h"
#include "geofence/geofence_geometry.h"
#include "geometry/geometry.h"
#include "storage/data_storage.h"

namespace {

using Item = __KVRGeofenceManagerConfiguration::Item;

constexpr char kAssumedLocationKey[] = "geofenceCheckerAssumedCurrentLocation";
// Coordinates may differ by rounding without counting as a new registration; the radius is
// compared exactly.
constexpr double kCoordinateTolerance = 1e-10;

// The time is left out, as it says nothing about what the platform should watch.
bool sameRegistration(const __KVRGeofenceServiceEvent& a, const __KVRGeofenceServiceEvent& b) {
  return a._identifier == b._identifier && std::fabs(a._circle._lat - b._circle._lat) < kCoordinateTolerance &&
         std::fabs(a._circle._lon - b._circle._lon) < kCoordinateTolerance && a._circle._radius == b._circle._radius &&
         a._type == b._type;
}

bool sameRegistrations(const std::vector<__KVRGeofenceServiceEvent>& a,
                       const std::vector<__KVRGeofenceServiceEvent>& b) {
  // The sizes are compared first because this form of std::equal reads as many elements from b as
  // a has. Order counts too, which is why getGeofencesToRegister returns identifier order.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameRegistration);
}

// Where a platform Enter puts the user: the geofence's centre, outdoors, without accuracy, now.
__KVRCalculatedLocation locationAt(const __KVRGeoCircle& circle) {
  // With its accuracy unset, such a location is refused by check, so it steers the registration
  // but does not enter or exit a geofence by itself.
  return __KVRCalculatedLocation(__KVRLocation(circle._lat, circle._lon), __KVRLocationType::Outdoor,
                                 __KVRLocationState::Unknown, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate,
                                 KVR::kUnsetCoordinate, __KVRHeadingAccuracyClass::Low);
}

}  // namespace

// A report without a time happened now, as a location without one does.
void __KVRGeofenceChecker::checkGeofenceServiceEvent(const __KVRGeofenceServiceEvent& event, bool isRecheck) {
  __KVRGeofenceServiceEvent timed = event;
  // Filled in before the dispatch, so waiting for the queue does not shift the time of the report.
  timed._time = KVR::geofenceSecondsOrNow(event._time);
  _queue->dispatchSync([this, timed, isRecheck] { applyServiceEvent(timed, isRecheck); });
}

void __KVRGeofenceChecker::applyServiceEvent(const __KVRGeofenceServiceEvent& event, bool isRecheck) {
  auto found = _geofences.find(event._identifier);
  // A report for a geofence that is not loaded is dropped whole: it is not stored for re-checks
  // and does not move the assumed location.
  if (found == _geofences.end()) {
    KVR_LOG_WARNING("Failed to find geofence with id %s", event._identifier.toString().c_str());
    return;
  }
  // A copy of the pointer, so the geofence outlives a reload that a call below might cause while
  // this method still uses it.
  const std::shared_ptr<__KVRGeofence> geofence = found->second;
  // The first platform report starts the periodic re-check.
  if (_queue->isTimerPaused()) _queue->resumeTimer();
  const __KVRGeoCircle circle = KVR::geofenceEnclosingCircle(*geofence);
  // Type 0 is Enter; any other value is treated as Exit.
  const bool enter = event._type == 0;
  KVR_LOG_VERBOSE("Geofencing checking service event %s, type=%s, lat=%lf, lon=%lf time=%s",
                  event._identifier.toString().c_str(), enter ? "Enter" : "Exit", circle._lat, circle._lon,
                  __KVRTime::toString(__KVRTime::fromMicroseconds(event._time * 1000000)).c_str());
  if (!isRecheck) {
    // Keeps one report per geofence, the latest, so an Exit replaces an earlier Enter and
    // re-checks apply the Exit.
    _latestServiceEvents[event._identifier] = event;
    requestGlobalData();
  }
  handleTriggeredGeofenceEvents(geofence, geofence->updateState(enter, event._time, *_configuration));
  // An Exit tells only where the user is not, so it leaves the assumed location and its source
  // alone. When several Enter reports are re-applied, the last one in identifier order decides the
  // location.
  if (enter) assume(locationAt(circle), false);
}

// Feeds the last known evidence to the states again with the current time, so that a debounced
// change can complete although nothing new arrives. The evidence is either the assumed location or
// the stored platform reports, depending on which source spoke last.
void __KVRGeofenceChecker::recheckLatestEvents(int64_t time) {
  _queue->dispatchSync([this, time] {
    const int64_t now = time == 0 ? KVR::geofenceNowSeconds() : time;
    if (!flag(Item::kIsGlobalGeofencingEnabled, false) && !flag(Item::kIsLevelGeofencingEnabled, true)) {
      KVR_LOG_VERBOSE("Indoor and outdoor geofencing is not enabled, skipping re-checking location");
      return;
    }
    if (_isAssumedLocationFromPositioning) {
      if (!_assumedCurrentLocation.isGeoValid()) return;
      __KVRCalculatedLocation location = _assumedCurrentLocation;
      // The old timestamp would make no time pass for the state. The seconds become microseconds
      // here, and check divides them back to the same value.
      location._timestamp = __KVRTime::fromMicroseconds(now * 1000000);
      check(location);
      return;
    }
    // Copied: applying a report may not change the stored ones, but the loop should not depend on it.
    const auto reports = _latestServiceEvents;
    for (const auto& entry : reports) {
      KVR_LOG_VERBOSE("Rechecking: Geofencing checking service event %s, type=%d, time=%s",
                      entry.first.toString().c_str(), static_cast<int>(entry.second._type),
                      __KVRTime::toString(__KVRTime::fromMicroseconds(entry.second._time * 1000000)).c_str());
      __KVRGeofenceServiceEvent event = entry.second;
      // Only the copy gets the current time; with the flag true in the next call, the stored
      // report keeps its own.
      event._time = now;
      applyServiceEvent(event, true);
    }
  });
}

void __KVRGeofenceChecker::onTick() {
  // The re-check goes first because it may itself compute and hand on a new list; the offer after
  // it acts only if a list is still waiting.
  recheckLatestEvents(0);
  offerPendingGeofencesToRegister();
}

void __KVRGeofenceChecker::setAssumedCurrentLocation(const __KVRCalculatedLocation& location, bool fromPositioning) {
  _queue->dispatchSync([this, location, fromPositioning] { assume(location, fromPositioning); });
}

// Records where the user is taken to be and renews the platform's list when that place has moved
// far enough. The last registration place, not the last assumed one, is the reference for the
// distance.
void __KVRGeofenceChecker::assume(const __KVRCalculatedLocation& location, bool fromPositioning) {
  // Set before the early return, so the same location from the other source still changes what the
  // re-check uses.
  _isAssumedLocationFromPositioning = fromPositioning;
  if (__KVRCalculatedLocation::isEqual(location, _assumedCurrentLocation)) return;
  // The entry holds the location now assumed; nothing in the library reads it back.
  if (_dataStorage) _dataStorage->setKeyValueStore(kAssumedLocationKey, KVR::serializeToString(location));
  _assumedCurrentLocation = location;
  // Small moves add up because the reference stays put: with the default of 1000, steps of 150
  // meters in a straight line renew the list at the seventh, at 1050. Without a valid reference,
  // as at the start, the list is computed at once.
  if (_registrationLocation.isGeoValid()) {
    const double moved = KVR::geofenceDistance(_registrationLocation._geoPoint, _assumedCurrentLocation._geoPoint);
    if (number(Item::kSignificantGPSChangeThresholdInMeters, 1000.0) > moved) return;
  }
  // After a significant move seen by positioning, the stored reports describe an earlier place and
  // must not be re-applied.
  if (fromPositioning) _latestServiceEvents.clear();
  _registrationLocation = _assumedCurrentLocation;
  registerNearest();
}

// Chooses the global geofences within range, cuts them to the nearest ones if there are too many,
// and returns them in identifier order. The list is empty when global geofencing is off.
std::vector<__KVRGeofenceServiceEvent> __KVRGeofenceChecker::getGeofencesToRegister(
    const __KVRCalculatedLocation& location) const {
  std::vector<__KVRGeofenceServiceEvent> chosen;
  _queue->dispatchSync([&] {
    if (!flag(Item::kIsGlobalGeofencingEnabled, false)) return;
    const double maxDistance = number(Item::kGeofencesToRegisterMaxDistanceInMeters, 50000.0);
    const long long maxCount = isPlatformIos() ? integer(Item::kGeofencesToRegisterMaxCountIos, 10)
                                               : integer(Item::kGeofencesToRegisterMaxCountAndroid, 100);
    // Must come before the conversion to size_t, which would turn -1 into a huge limit.
    if (maxCount <= 0) return;
    KVR_LOG_VERBOSE("Getting up to %d geofences for lat=%lf lon=%lf", static_cast<int>(maxCount),
                    location._geoPoint._lat, location._geoPoint._lon);
    const size_t limit = static_cast<size_t>(maxCount);
    const bool located = location.isGeoValid();
    if (!located) KVR_LOG_VERBOSE("No location is set, will get first N (config set limit) locations");
    std::vector<std::pair<double, __KVRGeofenceServiceEvent>> candidates;
    for (const auto& entry : _geofences) {
      // Without a location there is no nearest one, so the first ones in identifier order fill the
      // list.
      if (!located && candidates.size() >= limit) break;
      if (!entry.second->isGlobal()) continue;
      const __KVRGeoCircle circle = KVR::geofenceEnclosingCircle(*entry.second);
      // Written as a negation so that a NaN radius is skipped as well as zero and negative ones.
      if (!(circle._radius > 0.0)) continue;
      const double d = located ? KVR::geofenceDistance(location._geoPoint, circle) : 0.0;
      // Large geofences stay eligible from farther away: with the default of 50000, a radius of
      // 20000 is kept up to 60000 meters, a radius of 100 up to 50000.
      if (located && d > std::max(3.0 * circle._radius, maxDistance)) continue;
      candidates.push_back({d, __KVRGeofenceServiceEvent{entry.first, circle, 0, 0}});
    }
    if (candidates.size() > limit) {
      // The nearest ones, back in identifier order (the candidates were collected in it).
      std::vector<std::pair<double, __KVRGeofenceServiceEvent>> nearest = candidates;
      // With a limit of 2 and distances A 900, B 100 and C 500, the order becomes B, C, A and the
      // cut keeps B and C. A stable sort lets the lower identifier win between equal distances.
      std::stable_sort(nearest.begin(), nearest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      nearest.resize(limit);
      // Without this, a small move that only swaps two distances would look like a different list
      // to sameRegistrations and be handed to the platform again.
      std::sort(nearest.begin(), nearest.end(),
                [](const auto& a, const auto& b) { return a.second._identifier < b.second._identifier; });
      candidates = std::move(nearest);
    }
    for (auto& candidate : candidates) chosen.push_back(candidate.second);
  });
  return chosen;
}

void __KVRGeofenceChecker::updateGeofencesToRegister() {
  _queue->dispatchSync([this] { registerNearest(); });
}

// The list counts as registered only once a live platform side took it; until then it waits for the
// next re-check or an installed platform side.
void __KVRGeofenceChecker::registerNearest() {
  Registrations list = getGeofencesToRegister(_assumedCurrentLocation);
  // Also clears a waiting list that is no longer wanted, when the choice has returned to what the
  // platform already has. At the start both lists can be empty, and then nothing is handed on.
  if (sameRegistrations(list, _registeredGeofences)) {
    _registrationPending = false;
    return;
  }
  _registrationPending = !_onGeofencesToRegister(list);
  // A refused list is not stored, so the next comparison is still made with what the platform
  // really took.
  if (!_registrationPending) _registeredGeofences = std::move(list);
}

void __KVRGeofenceChecker::offerPendingGeofencesToRegister() {
  _queue->dispatchSync([this] {
    // Computes the list afresh for the current assumed location instead of repeating the refused
    // one.
    if (_registrationPending) registerNearest();
  });
}
