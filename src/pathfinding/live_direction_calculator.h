// __KVRLiveDirectionCalculator: what a navigation session shows for its state, its path and the user's
// place on it: arrival, failure, or the path's first direction worded by how far ahead it is (turn
// and portal distances differ in accessible mode). Stateless; runs on the caller's thread, which
// holds the session's lock; each text lookup takes the translation lock inside it.
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include "configuration/configuration.h"
#include "geometry/location_aware.h"
#include "pathfinding/live_direction.h"
#include "pathfinding/pathfinding_mode.h"
#include "pathfinding_model/path.h"
#include "pathfinding_model/path_session_state.h"

class __KVRLiveDirectionCalculator {
 public:
  using Configurations = std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>;

  __KVRLiveDirectionCalculator() = delete;

  // The new live direction, or none when the current one stays: a path without directions, or (before
  // arrival or failure) a source without a valid location.
  static std::optional<__KVRLiveDirection> calculate(__KVRPathSessionState state,
                                                     const std::shared_ptr<__KVRPath>& path,
                                                     const std::shared_ptr<__KVRLocationAware>& source,
                                                     const Configurations& configurations, __KVRPathfindingMode mode);
  // The source's heading as a mathematical angle (radians, counter-clockwise from east), or -999999
  // when the source is no calculated location or has no heading.
  static double sourceHeading(const std::shared_ptr<__KVRLocationAware>& source);

 private:
  static __KVRLiveDirection towardsDirection(const __KVRPathDirection& direction, double heading,
                                             const Configurations& configurations, int buildingId,
                                             __KVRPathfindingMode mode);
};
