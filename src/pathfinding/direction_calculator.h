// __KVRDirectionCalculator: the turn-by-turn directions of a route: an optional first direction that
// turns the user from the current heading onto the route, one direction per real turn and per portal
// hop (with the level or building it leads to), and the destination. Works on the simplified
// directional nodes in the site's local plane; texts come localized with their placeholders filled.
// Made by the path finder with a copy of its configurations; keeps no state between calls and runs on
// the caller's thread (level and building titles are synchronous lookups).
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "configuration/configuration.h"
#include "geometry/site_building_lookup.h"
#include "pathfinding/direction_thresholds.h"
#include "pathfinding/pathfinding_mode.h"
#include "pathfinding_model/internal_path_direction.h"
#include "pathfinding_model/internal_path_node.h"

class __KVRDirectionCalculator {
 public:
  using Configurations = std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>;

  __KVRDirectionCalculator(Configurations configurations, std::shared_ptr<__KVRSiteBuildingLookup> siteBuildingManager)
      : _configurations(std::move(configurations)), _siteBuildingManager(std::move(siteBuildingManager)) {}

  // Empty for fewer than two nodes. heading: mathematical angle in radians (0 east, counter-clockwise)
  // or -999999 when unknown; accessible mode takes the accessible thresholds.
  std::vector<__KVRInternalPathDirection> calculateDirections(const std::vector<__KVRInternalPathNode>& nodes,
                                                              double heading, __KVRPathfindingMode mode) const;

 private:
  // The turn from the heading onto the first leg, or a record of type -1 when it is no turn.
  __KVRInternalPathDirection calculateFirstDirection(const __KVRInternalPathNode& first,
                                                     const __KVRInternalPathNode& second, double heading,
                                                     __KVRPathfindingMode mode) const;
  // Directions at the inner nodes, then the destination.
  std::vector<__KVRInternalPathDirection> calculateNodeDirections(const std::vector<__KVRInternalPathNode>& nodes,
                                                                  double heading, __KVRPathfindingMode mode) const;
  // The turn at current between previous and next; type -1 when the bend is too small. heading is
  // applied only when it is not -999999 (node 1 of a route without first direction).
  __KVRInternalPathDirection calculateTurn(const __KVRInternalPathNode& previous, const __KVRInternalPathNode& current,
                                           const __KVRInternalPathNode& next, double heading,
                                           __KVRPathfindingMode mode) const;
  // The direction of a portal hop from current to next, with the title of the level or building it
  // leads to (a stand-in text, logged, when that is unknown).
  __KVRInternalPathDirection calculateDirectionForPortals(const __KVRInternalPathNode& previous,
                                                          const __KVRInternalPathNode& current,
                                                          const __KVRInternalPathNode& next,
                                                          __KVRPathfindingMode mode) const;
  // A portal direction close enough to the start replaces everything before it.
  void applyPortalSensitivity(std::vector<__KVRInternalPathDirection>& directions, __KVRPathfindingMode mode) const;

  Configurations _configurations;
  std::shared_ptr<__KVRSiteBuildingLookup> _siteBuildingManager;
};
