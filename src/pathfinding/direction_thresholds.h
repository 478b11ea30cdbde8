// __KVRDirectionThresholds: the angles and distances that decide turn-by-turn and live directions in
// one building, read from its "PathManager" section, with the accessible items in accessible mode.
// Angles in radians (configured in degrees), distances in metres. A plain value.
#pragma once
#include <memory>
#include <unordered_map>
#include "configuration/configuration.h"
#include "pathfinding/pathfinding_mode.h"

struct __KVRDirectionThresholds {
  // The building's thresholds (the default configuration's for a building without one, logged).
  static __KVRDirectionThresholds forBuilding(
      const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations, int buildingId,
      __KVRPathfindingMode mode);

  // Slight turns are off unless this is above 0.
  double slightTurnAngle = 0.0;
  double turnAngle = 0.0;
  double turnBackAngle = 0.0;
  double turnAnticipationDistance = 0.0;
  double turnDistance = 0.0;
  double portalDirectionSensitivity = 0.0;
  double directionOffset = 0.0;
};
