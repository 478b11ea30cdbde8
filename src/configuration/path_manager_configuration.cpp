#include "configuration/path_manager_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "arrivalThresholdInMetres", real(4.0), kWritable, kNoAttributes, "Distance threshold for path session arrival at a destination (in meters)"},
    {1, "pathCalculationFailureToleranceInSeconds", real(600.0), kWritable, kNoAttributes, "Time required to pass after last successful path calculation to fail a path session (in seconds)"},
    {2, "pathfindingPeriodInSeconds", real(0.25), kWritable, kNoAttributes, "Path session path update period (in seconds)"},
    {3, "closestPathCalculationLimit", integer(3), kWritable, kNoAttributes, "The number of nearest destinations to consider for multiple destinations pathfinding"},
    {4, "directionsUpdateIntervalInSeconds", real(1.0), kWritable, kNoAttributes, "Path directions update period (in seconds) (overridden in case of a major path update)"},
    {5, "allowedHeadingChangeWithoutDirectionUpdate", real(0.5235987755982988), kWritable, kNoAttributes, "Allowed user heading change before triggering a path directions update (in radians)"},
    {28, "obstaclePreprocessingOffset", real(0.0), kReadOnly, kPrivate, "As a preprocessing step, obstacle polygons are inflated and then deflated by this amount to get rid of narrow gaps that are unlikely to be walkable. This helps dynamic node-to-graph connection algorithm to avoid taking unlikely shortcuts and be more robust overall. Set to 0 to disable, so that original obstacles are preserved as is. (in meters)"},
    {6, "typicalWalkingSpeed", real(60.0), kReadOnly, kPrivate, "Typical walking speed in meters per minutes, to be used for path analytics calculation"},
    {7, "typicalFacilityTransitionTime", real(15.0), kReadOnly, kPrivate, "Default building transition time in minutes"},
    {8, "typicalLevelTransitionTime", real(1.0), kReadOnly, kPrivate, "Default level transition time in minutes"},
    {26, "shouldConsiderArrivalThresholdForPolygons", boolean(true), kReadOnly, kPrivate, "Whether to also consider arrival threshold for polygon destinations. When this is enabled, arrival is triggered if the path remaining until the polygon entry is shorter than arrivalThresholdInMetres parameter. This is useful to make arrival easier, especially for small destination polygons."},
    {29, "directionSlightTurnAngle", real(-999999.0), kReadOnly, kPrivate, "Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns."},
    {30, "directionTurnAngle", real(40.0), kReadOnly, kPrivate, "Turns that are greater than this angle will produce Turn directions (in degrees)"},
    {32, "directionTurnBackAngle", real(140.0), kReadOnly, kPrivate, "If the user's heading to path alignment is off by more than this angle, a Turn Back direction is produced (in degrees)"},
    {33, "directionTurnAnticipationDistance", real(8.0), kReadOnly, kPrivate, "Distance threshold for displaying a live Turn anticipation direction along with the remaining distance (in meters)"},
    {34, "directionTurnDistance", real(4.0), kReadOnly, kPrivate, "Distance threshold for displaying a live Turn direction without the remaining distance, for when we want the user to actually take the turn (in meters)"},
    {27, "portalDirectionSensitivity", real(5.0), kReadOnly, kPrivate, "If the path remaining until a portal is shorter than this threshold, the portal direction is shown as the first direction, ignoring all other turns in-between (in meters)"},
    {35, "accessibleDirectionSlightTurnAngle", real(30.0), kReadOnly, kPrivate, "[For Accessible mode] Turns that are greater than this angle will produce Turn Slightly directions (in degrees). Set to a negative value to disable slight turns."},
    {36, "accessibleDirectionTurnAngle", real(50.0), kReadOnly, kPrivate, "[For Accessible mode] Turns that are greater than this angle will produce Turn directions (in degrees)"},
    {38, "accessibleDirectionTurnBackAngle", real(140.0), kReadOnly, kPrivate, "[For Accessible mode] If the user's heading to path alignment is off by more than this angle, a Turn Back direction is produced (in degrees)"},
    {39, "accessibleDirectionTurnAnticipationDistance", real(10.0), kReadOnly, kPrivate, "[For Accessible mode] Distance threshold for displaying a live Turn anticipation direction along with the remaining distance (in meters)"},
    {40, "accessibleDirectionTurnDistance", real(3.0), kReadOnly, kPrivate, "[For Accessible mode] Distance threshold for displaying a live Turn direction without the remaining distance, for when we want the user to actually take the turn (in meters)"},
    {41, "accessiblePortalDirectionSensitivity", real(5.0), kReadOnly, kPrivate, "[For Accessible mode] If the path remaining until a portal is shorter than this threshold, the portal direction is shown as the first direction, ignoring all other turns in-between (in meters)"},
    {24, "directionOffset", real(1.0), kReadOnly, kPrivate, "Distance of the directions from the path (in meters)"},
    {25, "directionalNodesSimplificationEpsilon", real(1.5), kReadOnly, kPrivate, "The epsilon parameter of the Ramer-Douglas-Peucker algorithm used to simplify the path before calculating turn-by-turn directions (in meters)"},
    {13, "obstacleAvoidanceOffsetInMeters", real(1.5), kReadOnly, kPrivate, "Distance to preserve between the smoothed path and the obstacles (in meters)"},
    {14, "obstacleAvoidanceOffsetGradualStartDistance", real(5.0), kReadOnly, kPrivate, "Obstacle avoidance offset will gradually increase from 0 to its final value for this initial distance"},
    {15, "pathSmoothingIterationCount", integer(5), kReadOnly, kPrivate, "Number of smoothing iterations"},
    {16, "pathSmoothingDualIterationCount", integer(5), kReadOnly, kPrivate, "Number of iterations for the inner dual operation"},
    {17, "pathSmoothingCrossProductThreshold", real(0.01), kReadOnly, kPrivate, "Cross product threshold below which an inflection is considered straight (in m^2). Lower values result in more accurate obstacle offset avoidance, however may cause slower operation and more nodes."},
    {18, "nodeConnectionGridRadius", real(10.0), kReadOnly, kPrivate, "The radius of the circular grid constructed around the node to be connected (in meters)"},
    {19, "nodeConnectionGridCellCountInRadius", integer(20), kReadOnly, kPrivate, "The number of grid cells along the radius of the circular grid"},
    {20, "nodeConnectionMaximumEdgeCount", integer(10), kReadOnly, kPrivate, "The maximum number of edges that will be considered for connecting a node to the graph"},
    {21, "nodeConnectionObstaclePenaltyMultiplier", real(10.0), kReadOnly, kPrivate, "The multiplicative penalty for distance covered inside obstacles while computing the connection path"},
    {22, "nodeConnectionObstaclePenetrationPenalty", real(100.0), kReadOnly, kPrivate, "The additive penalty for obstacle penetrations while computing the connection path (in meters)"},
    {23, "nodeConnectionMaximumObstacleDifferenceForAlternatives", real(2.0), kReadOnly, kPrivate, "The alternative connection paths are considered only if their trip lengths inside obstacles are less than this value compared to the shortest connection path"},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"arrivalThresholdInMeters", 0},
    {"arrivalThreshold", 0},
    {"pathCalculationFailureTolerance", 1},
    {"pathfindingPeriod", 2},
    {"pathfindingTypicalWalkingSpeed", 6},
    {"wallAvoidanceOffset", 13},
    {"pathSmoothingWallAvoidanceOffsetInMeters", 13},
    {"wallAvoidanceOffsetInMeters", 13},
    {"wallAvoidanceOffsetGradualStartDistance", 14},
    {"nodeConnectionWallPenaltyMultiplier", 21},
    {"nodeConnectionWallPenetrationPenalty", 22},
    {"nodeConnectionMaximumWallDifferenceForAlternatives", 23},
};
// clang-format on

}  // namespace

__KVRPathManagerConfiguration::__KVRPathManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("PathManager", isMutable) {
  addItems(kItems);
  addItemAliases(kAliases);
}
