// __KVRPathManager: the routing service. It keeps one path finder per site, created on first need and
// refreshed when the site's graph, obstacles or configurations change; follows the user's calculated
// locations (the site to prepare and the navigation period); serves path requests, the session start
// and the pathfinding mode; and drives the one navigation session from its timer.
//
// Every body runs on the manager's timer queue "PathManagerQueue" (the requests wait for it), so the
// members need no lock; only getApproximateDistance runs on the caller's thread. The timer runs only
// while a session is current. Always owned by a std::shared_ptr.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_manager_listener.h"
#include "foundation/manager_base.h"
#include "graph/graph_manager_listener.h"
#include "graph/obstacle_manager_listener.h"
#include "pathfinding/path_manager_listener.h"
#include "pathfinding/path_session_listener.h"
#include "pathfinding/pathfinding_mode.h"
#include "positioning/position_manager_listener.h"

class __KVRCalculatedLocation;
class __KVRConfiguration;
class __KVRConfigurationManager;
class __KVRGraphManager;
class __KVRLocation;
class __KVRLocationAware;
class __KVRObstacleManager;
class __KVRPath;
class __KVRPathfinder;
class __KVRPathSession;
class __KVRPositionManager;
class __KVRSiteBuildingManager;

class __KVRPathManager : public __KVRPeriodicManagerBase<__KVRPathManager, __KVRPathManagerListener>,
                         public __KVRConfigurationManagerListener,
                         public __KVRGraphManagerListener,
                         public __KVRObstacleManagerListener,
                         public __KVRPositionManagerListener,
                         public __KVRPathSessionListener {
 public:
  using Destinations = std::vector<std::shared_ptr<__KVRLocationAware>>;

  // Nothing is registered and no path finder built; the timer starts paused at 0.25 s.
  __KVRPathManager(std::shared_ptr<__KVRConfigurationManager> configurationManager,
                   std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                   std::shared_ptr<__KVRGraphManager> graphManager,
                   std::shared_ptr<__KVRObstacleManager> obstacleManager,
                   std::weak_ptr<__KVRPositionManager> positionManager);
  // Stops the queue first; a current session is released without being aborted.
  ~__KVRPathManager() override;

  // Both wait for their body on the queue.
  void start();
  void stop();

  void periodicTask() override;
  void onConfigurationManagerChangedConfiguration() override;
  void onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) override;
  void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) override;
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override;
  void onPathSessionUpdatedState(std::shared_ptr<__KVRPathSession> session, __KVRPathSessionState state) override;

  // The fastest path from the source (or the latest calculated location) to the best of the
  // destinations; null, logged, when none can be found.
  std::shared_ptr<__KVRPath> calculatePath(const std::shared_ptr<__KVRLocationAware>& source,
                                           const Destinations& destinations);
  std::shared_ptr<__KVRPath> calculatePath(const Destinations& destinations);
  // Replaces the current session by a new one from the latest calculated location; null, logged, when
  // no path is found (an old session stays aborted).
  std::shared_ptr<__KVRPathSession> startPathSession(const Destinations& destinations);
  // Metres between two locations plus a walking equivalent of their level changes; -999999 when either
  // has invalid coordinates. On the caller's thread.
  double getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const;
  // Posted; the next search uses it.
  void setCurrentMode(__KVRPathfindingMode mode);
  void advertiseStartedPathSession(std::shared_ptr<__KVRPathSession> session);

  // The site's path finder, made and cached on first need; null, logged, when the site or its centre
  // is unusable. On the manager's queue.
  std::shared_ptr<__KVRPathfinder> createPathfinder(int siteId);

  // For tests: the timer queue, to drive ticks by hand.
  const std::shared_ptr<__KVRTimerDispatchQueue>& queue() const { return _queue; }

 private:
  void startTask();
  void stopTask();
  void configureForLocation(const __KVRLocation& location);
  void endCurrentSession();
  void pauseTimer();
  std::shared_ptr<__KVRPath> calculatePathTask(const std::shared_ptr<__KVRLocationAware>& source,
                                               const Destinations& destinations);
  std::shared_ptr<__KVRPathSession> startPathSessionTask(const Destinations& destinations);
  std::shared_ptr<__KVRLocationAware> getClosestDestination(const std::shared_ptr<__KVRLocationAware>& source,
                                                            const Destinations& destinations);
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurationsOf(int siteId) const;
  std::shared_ptr<__KVRPathManager> self() { return shared_from_this(); }

  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::shared_ptr<__KVRGraphManager> _graphManager;
  std::shared_ptr<__KVRObstacleManager> _obstacleManager;
  std::weak_ptr<__KVRPositionManager> _positionManager;
  bool _isStarted = false;
  std::unordered_map<int, std::shared_ptr<__KVRPathfinder>> _pathfinders;
  std::shared_ptr<__KVRPathSession> _currentSession;
  __KVRPathfindingMode _currentMode = kPathfindingModeAllPortals;
  std::shared_ptr<__KVRCalculatedLocation> _latestLocation;
};
