/*
 * Decides which building the user is in from a queue of timestamped votes. A sighting passes from
 * feedBeaconData to handleEnter, which asks allowEnterForBuilding; that call records the vote as
 * well as judging it, so it must run once per sighting. Depending on the answer, the building is
 * entered, refreshed or swapped. Leaving through silence is separate and advances only when
 * checkExitTimeout is called.
 */
#include "positioning/building_estimator.h"

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/log.h"

namespace {

using GeofenceItem = __KVRGeofenceManagerConfiguration::Item;

// Not a hard limit: passing it triggers removal of votes older than the window, so a busy window
// can hold more than 60.
constexpr size_t kMaximumEvents = 60;

double ageInSeconds(__KVRTime::TimePoint now, __KVRTime::TimePoint time) { return __KVRTime::seconds(now - time); }

}  // namespace

double __KVRBuildingEstimator::windowDuration() const {
  return _configuration->get<double, __KVRFloat>(GeofenceItem::kGeofenceWindowDurationInSeconds, 10.0);
}

// count must not exceed the queue size. An emptied queue is trivially in order, which lets the
// quick scan of countOfOldEvents be used again after the clock went back.
void __KVRBuildingEstimator::removeEventsBefore(size_t count) {
  KVR_LOG_VERBOSE("Number of events to remove from window: %d", static_cast<int>(count));
  _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(count));
  if (_events.empty()) _areEventsInOrder = true;
}

size_t __KVRBuildingEstimator::countOfOldEvents(__KVRTime::TimePoint now, double window) const {
  size_t count = 0;
  if (_areEventsInOrder) {
    // The old events are the oldest ones: the scan ends at the first inside the window, not at the
    // end of a queue that holds every sighting of the window.
    while (count < _events.size() && ageInSeconds(now, _events[count]._time) > window) ++count;
    return count;
  }
  // Out of order, an old event may follow a recent one, so the whole queue is scanned. Ages of 12,
  // 3, 11 and 2 s with a 10 s window give 3: the recent event in second place goes too, since
  // removal works only from the front.
  for (size_t i = 0; i < _events.size(); ++i) {
    if (ageInSeconds(now, _events[i]._time) > window) count = i + 1;
  }
  return count;
}

void __KVRBuildingEstimator::feedBeaconData(const __KVRBeaconData& beacon) {
  const int buildingId = beacon._location.getBuildingId();
  if (buildingId == KVR::kUnsetInteger) {
    KVR_LOG_VERBOSE("Beacon building is invalid, will ignore");
    return;
  }
  handleEnter(buildingId);
}

void __KVRBuildingEstimator::handleEnter(int buildingId) {
  // A refused vote stays in the queue and counts towards later decisions.
  if (!allowEnterForBuilding(buildingId)) {
    KVR_LOG_VERBOSE("Will ignore enter event for building %d", buildingId);
    return;
  }
  if (_currentBuildingId == KVR::kUnsetInteger) {
    KVR_LOG_VERBOSE("First building (%d) entry ", buildingId);
    enterBuilding(buildingId);
  } else if (buildingId == _currentBuildingId) {
    // Only an accepted vote for the current building restarts its time-out.
    _lastEventTime = __KVRTime::now();
  } else {
    KVR_LOG_VERBOSE("Building changed from (%d) to (%d)", _currentBuildingId, buildingId);
    exitCurrentBuilding();
    enterBuilding(buildingId);
  }
}

bool __KVRBuildingEstimator::allowEnterForBuilding(int buildingId) {
  KVR_LOG_VERBOSE("Allow enter check for building: %d", buildingId);
  const double window = windowDuration();
  const __KVRTime::TimePoint now = __KVRTime::now();
  // Must be compared before the push, while back() is still the previous event. The flag then
  // stays false until the queue is emptied.
  if (!_events.empty() && now < _events.back()._time) _areEventsInOrder = false;
  _events.push_back({buildingId, now});
  if (_events.size() > kMaximumEvents) removeEventsBefore(countOfOldEvents(now, window));
  // With no building yet, or a vote for the current one, there is nothing to contest and the count
  // is skipped.
  if (_currentBuildingId == KVR::kUnsetInteger || _currentBuildingId == buildingId) return true;

  // Buildings in order of their first counted event, so that the first met wins among equals.
  std::map<int, int> scores;
  std::vector<int> order;
  size_t count = 0;
  for (size_t i = 0; i < _events.size(); ++i) {
    if (ageInSeconds(now, _events[i]._time) > window) {
      // Ends as the position after the last old event, the same value countOfOldEvents would give.
      count = i + 1;
      continue;
    }
    const int building = _events[i]._buildingId;
    if (scores.count(building) == 0) order.push_back(building);
    // Counted outside the log line, whose arguments are not evaluated below its level.
    const int score = ++scores[building];
    KVR_LOG_VERBOSE("Score for building %d: %d", building, score);
  }
  removeEventsBefore(count);

  int winner = KVR::kUnsetInteger;
  int winnerScore = 0;
  for (int building : order) {
    // The strict comparison keeps the first building met when scores are equal.
    if (scores[building] > winnerScore) {
      winner = building;
      winnerScore = scores[building];
    }
  }
  KVR_LOG_VERBOSE("Winner building: %d ", winner);
  // Below any real score, so a winner without rivals cannot appear tied.
  int otherScore = -1;
  for (int building : order) {
    if (building != winner) otherScore = std::max(otherScore, scores[building]);
  }
  // A tie keeps the current building: at 3 votes each the newcomer is refused, at 4 to 3 it is let
  // in.
  if (otherScore == winnerScore) {
    KVR_LOG_VERBOSE("Scores tied at %d", winnerScore);
    return false;
  }
  // False also when the current building, or a third one, leads; the sighting that asked then
  // changes nothing but the queue.
  return winner == buildingId;
}

void __KVRBuildingEstimator::enterBuilding(int buildingId) {
  KVR_LOG_INFO("Entering building (id: %d)", buildingId);
  _currentBuildingId = buildingId;
  _isExitPending = false;
  _lastEventTime = __KVRTime::now();
}

void __KVRBuildingEstimator::exitCurrentBuilding() {
  KVR_LOG_INFO("Exiting building (id :%d)", _currentBuildingId);
  _currentBuildingId = KVR::kUnsetInteger;
}

void __KVRBuildingEstimator::checkExitTimeout() {
  if (_currentBuildingId == KVR::kUnsetInteger) return;
  // An unset time counts as age 0, so it cannot expire a building.
  const bool unset = _lastEventTime.time_since_epoch().count() == 0;
  const double age = unset ? 0.0 : ageInSeconds(__KVRTime::now(), _lastEventTime);
  // The limit itself is still inside: at 300 s exactly the building is kept.
  if (age <= _configuration->get<double, __KVRFloat>(GeofenceItem::kRegionTimeoutInterval, 300.0)) return;
  // The first expired check only marks the exit and a later one carries it out, so a single late
  // check does not end the building.
  if (_isExitPending) {
    exitCurrentBuilding();
  } else {
    _isExitPending = true;
  }
}

void __KVRBuildingEstimator::reset() {
  _currentBuildingId = KVR::kUnsetInteger;
  _lastEventTime = {};
  _isExitPending = false;
  _events.clear();
  _areEventsInOrder = true;
}
