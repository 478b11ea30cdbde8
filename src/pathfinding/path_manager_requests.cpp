// The path manager's requests: a path to the best of several destinations, the start of a navigation
// session, the approximate distance that ranks destinations before any search, and the pathfinding
// mode. Requests and the session start run as one synchronous task on the manager's queue.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/path_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "geometry/calculated_location.h"
#include "geometry/conversion_helper.h"
#include "geometry/geometric_algorithms.h"
#include "geometry/site.h"
#include "graph/internal_graph_helper.h"
#include "graph_model/internal_position.h"
#include "pathfinding/live_direction_calculator.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"

namespace {

// The sort in getClosestDestination recognises a missing distance by comparing with this exact
// value, so getApproximateDistance has to return it unchanged, with no level term added.
constexpr double kNoDistance = KVR::kUnsetDouble;

bool isRoutable(const std::shared_ptr<__KVRLocationAware>& place) { return place && place->getLocation().isValid(); }

__KVRInternalPosition internalPosition(const __KVRLocation& location, const __KVRGeoPoint& siteCentre) {
  return __KVRInternalPosition(__KVRConversionHelper::toInternalCoordinates(location._geoPoint, siteCentre),
                               location._levelIndex, location._siteId, location._buildingId);
}

// Searches one route and converts it to the public path type. The centre of the source's site is
// the origin for both ends, since points converted with different centres could not be compared. A
// null pathfinder, an unknown site, an invalid centre and a search without result all give null,
// which callers treat as "no path".
std::shared_ptr<__KVRPath> findPath(const std::shared_ptr<__KVRPathfinder>& pathfinder,
                                    const std::shared_ptr<__KVRLocationAware>& source,
                                    const std::shared_ptr<__KVRLocationAware>& destination,
                                    const std::shared_ptr<__KVRSiteBuildingManager>& siteBuildingManager) {
  if (!pathfinder) return nullptr;
  const __KVRLocation from = source->getLocation();
  std::shared_ptr<__KVRSite> site = siteBuildingManager->getSite(from._siteId);
  if (!site) {
    KVR_LOG_WARNING("Site does not exist, won't calculate path");
    return nullptr;
  }
  const __KVRGeoPoint centre = site->getCenter();
  if (!centre.isValid()) {
    KVR_LOG_WARNING("Site center point is not valid, won't calculate path");
    return nullptr;
  }
  auto internalPath =
      pathfinder->findPath(internalPosition(from, centre), internalPosition(destination->getLocation(), centre),
                           __KVRLiveDirectionCalculator::sourceHeading(source), __KVRTime::now());
  if (!internalPath) return nullptr;
  return __KVRInternalGraphHelper::toPath(internalPath, source, destination, centre, siteBuildingManager);
}

// Metres of walking that stand for the level changes of one location down to (or up from) level 0.
double levelTerm(int levelChanges, const std::shared_ptr<__KVRConfiguration>& configuration) {
  // Without a configuration, level changes cost nothing and only the horizontal distance counts.
  if (!configuration) return 0.0;
  const auto& section = configuration->_pathManager;
  // With the defaults of 1.0 and 60.0, going from level 2 to level -1 is 3 changes and adds 3 *
  // 1.0 * 60.0 = 180 metres. The sign of the change does not matter.
  const double transition =
      section->get<double, __KVRFloat>(__KVRPathManagerConfiguration::kTypicalLevelTransitionTime, 1.0);
  const double speed = section->get<double, __KVRFloat>(__KVRPathManagerConfiguration::kTypicalWalkingSpeed, 60.0);
  return std::abs(levelChanges) * transition * speed;
}

}  // namespace

std::shared_ptr<__KVRPath> __KVRPathManager::calculatePath(const std::shared_ptr<__KVRLocationAware>& source,
                                                           const Destinations& destinations) {
  std::shared_ptr<__KVRPath> path;
  // Capturing by reference works because dispatchSync returns only after the task has run; an
  // asynchronous dispatch would leave path and the arguments dangling.
  _queue->dispatchSync([&] { path = calculatePathTask(source, destinations); });
  return path;
}

std::shared_ptr<__KVRPath> __KVRPathManager::calculatePath(const Destinations& destinations) {
  std::shared_ptr<__KVRPath> path;
  // _latestLocation is read inside the task, on the manager's queue, and not on the caller's
  // thread.
  _queue->dispatchSync([&] { path = calculatePathTask(_latestLocation, destinations); });
  return path;
}

std::shared_ptr<__KVRPathSession> __KVRPathManager::startPathSession(const Destinations& destinations) {
  std::shared_ptr<__KVRPathSession> session;
  _queue->dispatchSync([&] { session = startPathSessionTask(destinations); });
  return session;
}

void __KVRPathManager::setCurrentMode(__KVRPathfindingMode mode) {
  // The task holds only a weak pointer, so a queued mode change does not keep the manager alive;
  // if the manager is gone by the time the task runs, nothing happens.
  std::weak_ptr<__KVRPathManager> weak = self();
  _queue->dispatchAsync([weak, mode] {
    auto manager = weak.lock();
    if (!manager) return;
    if (mode == manager->_currentMode) {
      KVR_LOG_VERBOSE("Given pathfinding mode is the same as current mode, won't change");
      return;
    }
    manager->_currentMode = mode;
    KVR_LOG_INFO("Pathfinding mode changed to %d", static_cast<int>(mode));
    // A running session reads the mode from its pathfinder whenever it calculates its live
    // direction, so updating the pathfinder objects in place is what lets the change reach it.
    for (auto& [siteId, pathfinder] : manager->_pathfinders) pathfinder->_mode = mode;
  });
}

// The lambda holds its own shared pointer, so the session outlives the wait until each listener's
// queue runs the call, even if the manager drops it meanwhile.
void __KVRPathManager::advertiseStartedPathSession(std::shared_ptr<__KVRPathSession> session) {
  advertiseToAllListeners([session](std::shared_ptr<__KVRPathManagerListener> listener) {
    listener->onPathManagerStartedPathSession(session);
  });
}

// Ranks destinations cheaply: the distance over the earth's surface plus a walking equivalent for
// level changes. No graph is consulted, so walls and detours do not count.
double __KVRPathManager::getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const {
  if (!from.isGeoValid() || !to.isGeoValid()) {
    KVR_LOG_WARNING("Given location(s) do not have valid geo-coordinates, cannot calculate distance");
    return kNoDistance;
  }
  const double distance = __KVRGeometricAlgorithms::vincentyInverse(from._geoPoint._lat, from._geoPoint._lon,
                                                                    to._geoPoint._lat, to._geoPoint._lon)
                              .distance;
  // A place outside any building, or with no level set, counts as being on level 0.
  auto levelsOf = [](const __KVRLocation& location) {
    return location._buildingId == KVR::kUnsetInteger || location._levelIndex == KVR::kUnsetInteger
               ? 0
               : location._levelIndex;
  };
  // Inside one building only the difference between the levels has to be walked, so levels 4 and 3
  // cost one change.
  if (from._buildingId != KVR::kUnsetInteger && from._buildingId == to._buildingId) {
    return distance +
           levelTerm(from._levelIndex - to._levelIndex, _configurationManager->getConfiguration(from._buildingId));
  }
  // Otherwise each end is taken down or up to level 0 separately, with the settings of its own
  // building. Level 3 in one building and level -1 in another give 3 + 1 changes, which is 240
  // metres with the defaults.
  double levels = 0.0;
  for (const __KVRLocation* location : {&from, &to}) {
    // Level 0 would add nothing, so the configuration lookup is skipped; this also keeps places
    // without a building out of the lookup.
    if (levelsOf(*location) == 0) continue;
    levels += levelTerm(levelsOf(*location), _configurationManager->getConfiguration(location->_buildingId));
  }
  return distance + levels;
}

// Does the work of both calculatePath overloads and of the session start. It has to run on the
// manager's queue, as it reads _isStarted and the pathfinders without a lock of its own.
std::shared_ptr<__KVRPath> __KVRPathManager::calculatePathTask(const std::shared_ptr<__KVRLocationAware>& source,
                                                               const Destinations& destinations) {
  if (!_isStarted) {
    KVR_LOG_WARNING("PathManager is not started, won't calculate path");
    return nullptr;
  }
  if (!isRoutable(source)) {
    KVR_LOG_WARNING("Pathfinding source location is not valid, cannot calculate path");
    return nullptr;
  }
  // A single destination comes back unchecked, and null comes back when none is reachable, so the
  // result is validated before it is used.
  std::shared_ptr<__KVRLocationAware> destination = getClosestDestination(source, destinations);
  if (!isRoutable(destination)) {
    KVR_LOG_WARNING("Pathfinding destination location is not valid, cannot calculate path");
    return nullptr;
  }
  const int siteId = source->getLocation()._siteId;
  if (siteId != destination->getLocation()._siteId) {
    KVR_LOG_WARNING("Multi-site pathfinding is not supported");
    return nullptr;
  }
  // Only the chosen destination is handed back by getClosestDestination, not the path found to it,
  // so the route is searched here even when the choice already needed a search.
  return findPath(createPathfinder(siteId), source, destination, _siteBuildingManager);
}

// Chooses in two stages: all destinations are ranked by approximate distance, then real paths are
// searched for the nearest few and the shortest travel time wins. A destination ranked beyond the
// limit is never searched, even if its route would be quicker.
std::shared_ptr<__KVRLocationAware> __KVRPathManager::getClosestDestination(
    const std::shared_ptr<__KVRLocationAware>& source, const Destinations& destinations) {
  if (destinations.empty()) {
    KVR_LOG_WARNING("Destinations is empty, returning null location");
    return nullptr;
  }
  // With nothing to compare, the search is saved; whether this destination can be reached is left
  // to the caller.
  if (destinations.size() == 1) return destinations.front();
  const __KVRLocation from = source->getLocation();
  std::vector<std::pair<double, std::shared_ptr<__KVRLocationAware>>> ranked;
  for (const auto& destination : destinations) {
    ranked.emplace_back(getApproximateDistance(from, destination->getLocation()), destination);
  }
  // Destinations without a distance go last.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // When exactly one side lacks a distance, the other goes first. When both lack one, neither is
    // less than the other, which keeps the ordering consistent and leaves them in the order given.
    if ((a.first == kNoDistance) != (b.first == kNoDistance)) return b.first == kNoDistance;
    return a.first != kNoDistance && a.first < b.first;
  });
  // The limit comes from the building the source is in, and is 3 when that building has no
  // configuration. With five destinations and a limit of 3, the two farthest are ignored; a limit
  // of 0 searches none and ends in null.
  auto configuration = _configurationManager->getConfiguration(from._buildingId);
  const long long limit = configuration ? configuration->_pathManager->get<long long, __KVRInteger>(
                                              __KVRPathManagerConfiguration::kClosestPathCalculationLimit, 3)
                                        : 3;
  // Compared as unsigned: a negative limit searches every destination.
  const size_t searched = std::min(ranked.size(), static_cast<size_t>(static_cast<unsigned long long>(limit)));
  std::vector<std::pair<double, std::shared_ptr<__KVRLocationAware>>> candidates;
  for (size_t index = 0; index < searched; ++index) {
    auto path = findPath(createPathfinder(from._siteId), source, ranked[index].second, _siteBuildingManager);
    // An unreachable destination drops out, but its place within the limit is used up: no farther
    // one is tried instead.
    if (!path) continue;
    candidates.emplace_back(path->_travelTime, ranked[index].second);
    KVR_LOG_VERBOSE("Travel time of path alternative: %f", path->_travelTime);
  }
  if (candidates.empty()) {
    KVR_LOG_WARNING("Could not find a path to any of the destinations, returning invalid destination");
    return nullptr;
  }
  if (candidates.size() > 1) {
    // Candidates are still in order of approximate distance, and the stable sort keeps it for
    // equal times: travel times of 95, 80 and 80 select the second candidate.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    KVR_LOG_VERBOSE("Travel time of best path: %f", candidates.front().first);
  }
  return candidates.front().second;
}

// Replaces any running session with a new one, on the manager's queue. The old session is ended
// before the new path is searched, so a failure further down leaves the manager with no current
// session.
std::shared_ptr<__KVRPathSession> __KVRPathManager::startPathSessionTask(const Destinations& destinations) {
  if (!_isStarted) {
    KVR_LOG_WARNING("PathManager is not started, won't start path session");
    return nullptr;
  }
  if (_currentSession) {
    KVR_LOG_WARNING("Multiple sessions are not supported yet, aborting existing session...");
    // The manager stops listening before the abort, so that it does not get the state change of a
    // session it is already discarding.
    _currentSession->removeListener(self());
    _currentSession->abort();
    _currentSession.reset();
    pauseTimer();
  }
  std::shared_ptr<__KVRPath> path = calculatePathTask(_latestLocation, destinations);
  if (!path) {
    KVR_LOG_WARNING("Could not find path, cannot start path session");
    return nullptr;
  }
  // _latestLocation cannot be null here: calculatePathTask has just returned a path for it, which
  // it does only for a valid source, and both run in the same queue task.
  const int siteId = _latestLocation->_siteId;
  std::shared_ptr<__KVRPathfinder> pathfinder = createPathfinder(siteId);
  if (!pathfinder) {
    KVR_LOG_WARNING("Cannot get valid Pathfinder, cannot start path session");
    return nullptr;
  }
  auto session = std::make_shared<__KVRPathSession>(pathfinder, configurationsOf(siteId),
                                                    std::make_shared<__KVRPathManagerConfiguration>(true), path,
                                                    _siteBuildingManager);
  _currentSession = session;
  // Listening starts before the first recalculation, so the manager receives the states and path
  // which that one advertises. The session is still in its created state, for which nothing is
  // replayed.
  session->addListener(self(), _queue);
  // Takes the session out of the created state and starts its failure clock. The other listeners
  // are told of the session only afterwards, so they get one that is already under way.
  session->recalculatePath(__KVRTime::now());
  if (_queue->isTimerPaused()) _queue->resumeTimer();
  advertiseStartedPathSession(session);
  return session;
}
