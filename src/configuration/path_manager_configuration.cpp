#include "configuration/path_manager_configuration.h"
#include "foundation/number_conversion.h"

namespace {

using namespace KVR::item;
using Item = __KVRPathManagerConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kArrivalThresholdInMetres, "arrivalThresholdInMetres", real(4.0), kWritable, kNoAttributes, "Distance threshold for path session arrival at a destination (in meters)"},
    {Item::kPathCalculationFailureToleranceInSeconds, "pathCalculationFailureToleranceInSeconds", real(600.0), kWritable, kNoAttributes, "Time required to pass after last successful path calculation to fail a path session (in seconds)"},
    {Item::kPathfindingPeriodInSeconds, "pathfindingPeriodInSeconds", real(0.25), kWritable, kNoAttributes, "Path session path update period (in seconds)"},
    {Item::kClosestPathCalculationLimit, "closestPathCalculationLimit", integer(3), kWritable, kNoAttributes, "The number of nearest destinations to consider for multiple destinations pathfinding"},
    {Item::kDirectionsUpdateIntervalInSeconds, "directionsUpdateIntervalInSeconds", real(1.0), kWritable, kNoAttributes, "Path directions update period (in seconds) (overridden in case of a major path update)"},
    {Item::kAllowedHeadingChangeWithoutDirectionUpdate, "allowedHeadingChangeWithoutDirectionUpdate", real(0.5235987755982988), kWritable, kNoAttributes, "Allowed user heading change before triggering a path directions update (in radians)"},
    {Item::kObstaclePreprocessingOffset, "obstaclePreprocessingOffset", real(0.0), kReadOnly, kPrivate, "As a preprocessing step, obstacle polygons are inflated and then deflated by this amount to get rid of narrow gaps that are unlikely to be walkable. This helps dynamic node-to-graph connection algorithm to avoid taking unlikely shortcuts and be more robust overall. Set to 0 to disable, so that original obstacles are preserved as is. (in meters)"},
    {Item::kTypicalWalkingSpeed, "typicalWalkingSpeed", real(60.0), kReadOnly, kPrivate, "Typical walking speed in meters per minutes, to be used for path analytics calculation"},
    {Item::kTypicalFacilityTransitionTime, "typicalFacilityTransitionTime", real(15.0), kReadOnly, kPrivate, "Default building transition time in minutes"},
    {Item::kTypicalLevelTransitionTime, "typicalLevelTransitionTime", real(1.0), kReadOnly, kPrivate, "Default level transition time in minutes"},
    {Item::kShouldConsiderArrivalThresholdForPolygons, "shouldConsiderArrivalThresholdForPolygons", boolean(true), kReadOnly, kPrivate, "Whether to also consider arrival threshold for polygon destinations. When this is enabled, arrival is triggered if the path remaining until the polygon entry is shorter than arrivalThresholdInMetres parameter. This is useful to make arrival easier, especially for small destination polygons."},
    {Item::kDirectionSlightTurnAngle, "directionSlightTurnAngle", real(KVR::kUnsetDouble), kReadOnly, kPrivate, "Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns."},
    {Item::kDirectionTurnAngle, "directionTurnAngle", real(40.0), kReadOnly, kPrivate, "Turns that are greater than this angle will produce Turn directions (in degrees)"},
    {Item::kDirectionTurnBackAngle, "directionTurnBackAngle", real(140.0), kReadOnly, kPrivate, "If the user's heading to path alignment is off by more than this angle, a Turn Back direction is produced (in degrees)"},
    {Item::kDirectionTurnAnticipationDistance, "directionTurnAnticipationDistance", real(8.0), kReadOnly, kPrivate, "Distance threshold for displaying a live Turn anticipation direction along with the remaining distance (in meters)"},
    {Item::kDirectionTurnDistance, "directionTurnDistance", real(4.0), kReadOnly, kPrivate, "Distance threshold for displaying a live Turn direction without the remaining distance, for when we want the user to actually take the turn (in meters)"},
    {Item::kPortalDirectionSensitivity, "portalDirectionSensitivity", real(5.0), kReadOnly, kPrivate, "If the path remaining until a portal is shorter than this threshold, the portal direction is shown as the first direction, ignoring all other turns in-between (in meters)"},
    {Item::kAccessibleDirectionSlightTurnAngle, "accessibleDirectionSlightTurnAngle", real(30.0), kReadOnly, kPrivate, "[For Accessible mode] Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns."},
    {Item::kAccessibleDirectionTurnAngle, "accessibleDirectionTurnAngle", real(50.0), kReadOnly, kPrivate, "[For Accessible mode] Turns that are greater than this angle will produce Turn directions (in degrees)"},
    {Item::kAccessibleDirectionTurnBackAngle, "accessibleDirectionTurnBackAngle", real(140.0), kReadOnly, kPrivate, "[For Accessible mode] If the user's heading to path alignment is off by more than this angle, a Turn Back direction is produced (in degrees)"},
    {Item::kAccessibleDirectionTurnAnticipationDistance, "accessibleDirectionTurnAnticipationDistance", real(10.0), kReadOnly, kPrivate, "[For Accessible mode] Distance threshold for displaying a live Turn anticipation direction along with the remaining distance (in meters)"},
    {Item::kAccessibleDirectionTurnDistance, "accessibleDirectionTurnDistance", real(3.0), kReadOnly, kPrivate, "[For Accessible mode] Distance threshold for displaying a live Turn direction without the remaining distance, for when we want the user to actually take the turn (in meters)"},
    {Item::kAccessiblePortalDirectionSensitivity, "accessiblePortalDirectionSensitivity", real(5.0), kReadOnly, kPrivate, "[For Accessible mode] If the path remaining until a portal is shorter than this threshold, the portal direction is shown as the first direction, ignoring all other turns in-between (in meters)"},
    {Item::kDirectionOffset, "directionOffset", real(1.0), kReadOnly, kPrivate, "Distance of the directions from the path (in meters)"},
    {Item::kDirectionalNodesSimplificationEpsilon, "directionalNodesSimplificationEpsilon", real(1.5), kReadOnly, kPrivate, "The epsilon parameter of the Ramer-Douglas-Peucker algorithm used to simplify the path before calculating turn-by-turn directions (in meters)"},
    {Item::kObstacleAvoidanceOffsetInMeters, "obstacleAvoidanceOffsetInMeters", real(1.5), kReadOnly, kPrivate, "Distance to preserve between the smoothed path and the obstacles (in meters)"},
    {Item::kObstacleAvoidanceOffsetGradualStartDistance, "obstacleAvoidanceOffsetGradualStartDistance", real(5.0), kReadOnly, kPrivate, "Obstacle avoidance offset will gradually increase from 0 to its final value for this initial distance"},
    {Item::kPathSmoothingIterationCount, "pathSmoothingIterationCount", integer(5), kReadOnly, kPrivate, "Number of smoothing iterations"},
    {Item::kPathSmoothingDualIterationCount, "pathSmoothingDualIterationCount", integer(5), kReadOnly, kPrivate, "Number of iterations for the inner dual operation"},
    {Item::kPathSmoothingCrossProductThreshold, "pathSmoothingCrossProductThreshold", real(0.01), kReadOnly, kPrivate, "Cross product threshold below which an inflection is considered straight (in m^2). Lower values result in more accurate obstacle offset avoidance, however may cause slower operation and more nodes."},
    {Item::kNodeConnectionGridRadius, "nodeConnectionGridRadius", real(10.0), kReadOnly, kPrivate, "The radius of the circular grid constructed around the node to be connected (in meters)"},
    {Item::kNodeConnectionGridCellCountInRadius, "nodeConnectionGridCellCountInRadius", integer(20), kReadOnly, kPrivate, "The number of grid cells along the radius of the circular grid"},
    {Item::kNodeConnectionMaximumEdgeCount, "nodeConnectionMaximumEdgeCount", integer(10), kReadOnly, kPrivate, "The maximum number of edges that will be considered for connecting a node to the graph"},
    {Item::kNodeConnectionObstaclePenaltyMultiplier, "nodeConnectionObstaclePenaltyMultiplier", real(10.0), kReadOnly, kPrivate, "The multiplicative penalty for distance covered inside obstacles while computing the connection path"},
    {Item::kNodeConnectionObstaclePenetrationPenalty, "nodeConnectionObstaclePenetrationPenalty", real(100.0), kReadOnly, kPrivate, "The additive penalty for obstacle penetrations while computing the connection path (in meters)"},
    {Item::kNodeConnectionMaximumObstacleDifferenceForAlternatives, "nodeConnectionMaximumObstacleDifferenceForAlternatives", real(2.0), kReadOnly, kPrivate, "The alternative connection paths are considered only if their trip lengths inside obstacles are less than this value compared to the shortest connection path"},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"arrivalThresholdInMeters", Item::kArrivalThresholdInMetres},
    {"arrivalThreshold", Item::kArrivalThresholdInMetres},
    {"pathCalculationFailureTolerance", Item::kPathCalculationFailureToleranceInSeconds},
    {"pathfindingPeriod", Item::kPathfindingPeriodInSeconds},
    {"pathfindingTypicalWalkingSpeed", Item::kTypicalWalkingSpeed},
    {"wallAvoidanceOffset", Item::kObstacleAvoidanceOffsetInMeters},
    {"pathSmoothingWallAvoidanceOffsetInMeters", Item::kObstacleAvoidanceOffsetInMeters},
    {"wallAvoidanceOffsetInMeters", Item::kObstacleAvoidanceOffsetInMeters},
    {"wallAvoidanceOffsetGradualStartDistance", Item::kObstacleAvoidanceOffsetGradualStartDistance},
    {"nodeConnectionWallPenaltyMultiplier", Item::kNodeConnectionObstaclePenaltyMultiplier},
    {"nodeConnectionWallPenetrationPenalty", Item::kNodeConnectionObstaclePenetrationPenalty},
    {"nodeConnectionMaximumWallDifferenceForAlternatives", Item::kNodeConnectionMaximumObstacleDifferenceForAlternatives},
};
// clang-format on

}  // namespace

__KVRPathManagerConfiguration::__KVRPathManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("PathManager", isMutable) {
  addItems(kItems);
  addItemAliases(kAliases);
}
