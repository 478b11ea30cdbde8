// The "PathManager" configuration section: navigation sessions, the travel-time model of the route
// search, path smoothing, connection of points to the routing graph and the thresholds of turn
// directions, with a second set for the accessible mode. Distances in metres, times in seconds
// unless an item says minutes, direction angles in degrees.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRPathManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kArrivalThresholdInMetres = 0,
    kPathCalculationFailureToleranceInSeconds = 1,
    kPathfindingPeriodInSeconds = 2,
    kClosestPathCalculationLimit = 3,
    kDirectionsUpdateIntervalInSeconds = 4,
    kAllowedHeadingChangeWithoutDirectionUpdate = 5,
    kTypicalWalkingSpeed = 6,
    kTypicalFacilityTransitionTime = 7,
    kTypicalLevelTransitionTime = 8,
    kObstacleAvoidanceOffsetInMeters = 13,
    kObstacleAvoidanceOffsetGradualStartDistance = 14,
    kPathSmoothingIterationCount = 15,
    kPathSmoothingDualIterationCount = 16,
    kPathSmoothingCrossProductThreshold = 17,
    kNodeConnectionGridRadius = 18,
    kNodeConnectionGridCellCountInRadius = 19,
    kNodeConnectionMaximumEdgeCount = 20,
    kNodeConnectionObstaclePenaltyMultiplier = 21,
    kNodeConnectionObstaclePenetrationPenalty = 22,
    kNodeConnectionMaximumObstacleDifferenceForAlternatives = 23,
    kDirectionOffset = 24,
    kDirectionalNodesSimplificationEpsilon = 25,
    kShouldConsiderArrivalThresholdForPolygons = 26,
    kPortalDirectionSensitivity = 27,
    kObstaclePreprocessingOffset = 28,
    kDirectionSlightTurnAngle = 29,
    kDirectionTurnAngle = 30,
    kDirectionTurnBackAngle = 32,
    kDirectionTurnAnticipationDistance = 33,
    kDirectionTurnDistance = 34,
    kAccessibleDirectionSlightTurnAngle = 35,
    kAccessibleDirectionTurnAngle = 36,
    kAccessibleDirectionTurnBackAngle = 38,
    kAccessibleDirectionTurnAnticipationDistance = 39,
    kAccessibleDirectionTurnDistance = 40,
    kAccessiblePortalDirectionSensitivity = 41,
  };

  // Registers the items and aliases at their defaults.
  explicit __KVRPathManagerConfiguration(bool isMutable);
};

namespace KVR {

// kTypicalWalkingSpeed is configured in metres per minute; walking times are reckoned in seconds.
constexpr double walkingSpeedInMetresPerSecond(double metresPerMinute) { return metresPerMinute / 60.0; }

}  // namespace KVR
