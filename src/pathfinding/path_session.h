// __KVRPathSession: one live navigation from the user's moving position to one destination. The path
// manager creates it with a first path, hands it each new calculated location as its source and
// recalculates it on every tick: the route is kept by the minor update while the user follows it and
// searched again otherwise; arrival, the live direction and every new path and state are advertised.
// A session that finds no path fades at once and fails after the configured tolerance; arrived,
// aborted and failed are final.
//
// Always owned by a std::shared_ptr. Every operation takes _mutex for its whole run (the path manager's
// queue recalculates while Java threads read); advertising only posts tasks under it, so listener
// callbacks run later on their own queues and may call the getters.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "foundation/advertiser.h"
#include "foundation/time.h"
#include "pathfinding/live_direction.h"
#include "pathfinding/path_session_listener.h"
#include "pathfinding_model/path_session_state.h"

class __KVRConfiguration;
class __KVRConfigurationSection;
class __KVRInternalPath;
class __KVRLocationAware;
class __KVRPath;
class __KVRPathfinder;
class __KVRPathManagerConfiguration;
class __KVRSiteBuildingManager;

class __KVRPathSession : public __KVRAdvertiser<__KVRPathSessionListener>,
                         public std::enable_shared_from_this<__KVRPathSession> {
 public:
  using Configurations = std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>;

  // Source, destination and internal path are the first path's; the first live direction is computed
  // here, nothing is advertised yet.
  __KVRPathSession(std::shared_ptr<__KVRPathfinder> pathfinder, Configurations configurations,
                   std::shared_ptr<__KVRPathManagerConfiguration> configuration, std::shared_ptr<__KVRPath> path,
                   std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);
  ~__KVRPathSession() override = default;

  // Registers, then posts to this listener alone what it missed: the state, and while active the path
  // and the live direction.
  Result addListener(std::shared_ptr<__KVRPathSessionListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override;

  virtual __KVRPathSessionState getState();
  // One recalculation at `now`: keep or search the route, decide arrival, fade or fail.
  void recalculatePath(__KVRTime::TimePoint now);
  // Aborted unless already final; advertised.
  void abort();
  void setSource(std::shared_ptr<__KVRLocationAware> source);

  // A deep copy of the path (nodes, directions and times copied; source, destination and internal path
  // shared), or null.
  std::shared_ptr<__KVRPath> getCurrentPath();
  std::shared_ptr<__KVRLocationAware> getSource();
  std::shared_ptr<__KVRLocationAware> getDestination();
  __KVRLiveDirection getLiveDirection();
  std::string getFailureMessage();

 private:
  bool isFinal() const;
  // The reason the source and destination cannot be routed between now; empty when they can, with the
  // site centre then set.
  std::string unroutableReason(__KVRGeoPoint& siteCentre) const;
  std::shared_ptr<__KVRInternalPath> nextInternalPath(__KVRTime::TimePoint now, const __KVRGeoPoint& siteCentre);
  void acceptPath(std::shared_ptr<__KVRInternalPath> internalPath, __KVRTime::TimePoint now,
                  const __KVRGeoPoint& siteCentre);
  void checkArrival(const __KVRGeoPoint& siteCentre);
  void checkFadingOrFailure(__KVRTime::TimePoint now, const std::string& reason);
  void calculateLiveDirection();
  std::shared_ptr<__KVRPath> copyOfPath() const;
  void changeState(__KVRPathSessionState state);
  void advertiseEverything(const std::shared_ptr<__KVRPathSessionListener>& listener);
  void advertiseCalculatedPath(const std::shared_ptr<__KVRPath>& path);
  void advertiseCalculatedLiveDirection(const __KVRLiveDirection& direction);
  void advertiseUpdatedState(__KVRPathSessionState state);

  std::shared_ptr<__KVRPathfinder> _pathfinder;
  Configurations _configurations;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  std::shared_ptr<__KVRPath> _path;
  std::shared_ptr<__KVRInternalPath> _internalPath;
  std::shared_ptr<__KVRLocationAware> _source;
  std::shared_ptr<__KVRLocationAware> _destination;
  __KVRLiveDirection _liveDirection;
  __KVRTime::TimePoint _lastSuccessfulCalculationTime{};
  __KVRPathSessionState _state = kPathSessionCreated;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::string _failureMessage;
  std::mutex _mutex;
};
