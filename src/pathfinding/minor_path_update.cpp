#include "pathfinding/minor_path_update.h"

#include <cmath>
#include <optional>
#include <vector>

#include "configuration/path_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "geometry/typed_bsp_tree.h"
#include "pathfinding/direction_calculator.h"
#include "pathfinding/path_smoothing.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/pathfinder_helper.h"
#include "pathfinding/travel_time.h"

namespace {

// Below this the user stands on the route's start and the route stays as it is.
constexpr double kOnStartDistance = 0.1;

double distanceBetween(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point of segment a-b nearest to x.
__KVRPoint nearestOnSegment(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& x) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  if (lengthSquared == 0) return a;
  const double t = (dx * (x.x - a.x) + dy * (x.y - a.y)) / lengthSquared;
  if (t < 0) return a;
  if (t > 1) return b;
  return {a.x + t * dx, a.y + t * dy};
}

bool onLevelOf(const __KVRInternalPosition& position, const __KVRInternalPosition& reference) {
  return position._levelIndex == reference._levelIndex && position._buildingId == reference._buildingId;
}

struct Attachment {
  size_t segment;  // index k of the segment N[k] - N[k + 1]
  __KVRPoint point;
  double distance;
};

// The nearest point of the legs after the first on the start level that the position sees.
std::optional<Attachment> findAttachment(const std::vector<__KVRInternalPathNode>& nodes,
                                         const __KVRInternalPosition& position, const __KVRTypedBspTree& walls) {
  std::optional<Attachment> taken;
  const __KVRPoint& x = position._point;
  for (size_t k = 1; k + 1 < nodes.size(); ++k) {
    if (!onLevelOf(nodes[k + 1]._position, nodes[0]._position)) break;
    const __KVRPoint candidate = nearestOnSegment(nodes[k]._position._point, nodes[k + 1]._position._point, x);
    const double distance = distanceBetween(x, candidate);
    if (taken && distance >= taken->distance) continue;
    if (KVR::segmentCrossesBspTreeBoundary(walls, __KVRBspSegment{x, candidate})) continue;
    taken = Attachment{k, candidate, distance};
  }
  return taken;
}

}  // namespace

bool __KVRMinorPathUpdate::apply(const __KVRInternalPosition& position, __KVRInternalPath& path,
                                 const KVR::TypedBspTable& bspTrees) {
  const std::vector<__KVRInternalPathNode>& nodes = path._metroNodes;
  if (nodes.size() < 2) return false;
  const double oldLength = KVR::pathWalkingDistance(nodes);
  const __KVRInternalPathNode user{position, __KVRTransitionInfo()};
  if (nodes.size() == 2) {
    std::vector<__KVRInternalPathNode> updated = {user, nodes[1]};
    if (KVR::pathWalkingDistance(updated) > oldLength) return false;
    path._metroNodes = std::move(updated);
    return true;
  }
  const __KVRInternalPosition& start = nodes[0]._position;
  if (!onLevelOf(position, start)) return false;
  if (distanceBetween(position._point, start._point) < kOnStartDistance) return true;
  const auto walls = __KVRPathfinderHelper::getBspTree(bspTrees, start._buildingId, start._levelIndex);
  if (!walls) {
    KVR_LOG_WARNING("Failed to get BSP tree for building %d, level %d", start._buildingId, start._levelIndex);
    return false;
  }
  const std::optional<Attachment> attachment = findAttachment(nodes, position, *walls);
  if (!attachment) return false;
  std::vector<__KVRInternalPathNode> updated = {
      user,
      {__KVRInternalPosition(attachment->point, start._levelIndex, position._siteId, start._buildingId),
       __KVRTransitionInfo()}};
  updated.insert(updated.end(), nodes.begin() + static_cast<std::ptrdiff_t>(attachment->segment + 1), nodes.end());
  if (KVR::pathWalkingDistance(updated) > oldLength) return false;
  path._metroNodes = std::move(updated);
  return true;
}

void __KVRMinorPathUpdate::refresh(__KVRInternalPath& path, const __KVRInternalPosition& position,
                                   __KVRTime::TimePoint now, double heading, const __KVRPathfinder& pathfinder) {
  path._nodes =
      KVR::performOperation(KVR::smoothPath, path._metroNodes, pathfinder._bspTrees, pathfinder._configurations);
  const auto section =
      __KVRPathfinderHelper::getConfiguration(pathfinder._configurations, position._buildingId)->_pathManager;
  const double interval = section->get<double, __KVRFloat>(
      __KVRPathManagerConfiguration::kDirectionsUpdateIntervalInSeconds, KVR::kUnsetDouble);
  const double sinceDirections = static_cast<double>((now - path._directionsTimestamp).count()) / 1e6;
  if (sinceDirections > interval) {
    path._directionalNodes =
        KVR::performOperation(KVR::simplifyPath, path._nodes, pathfinder._bspTrees, pathfinder._configurations);
    if (pathfinder._directionCalculator) {
      path._directions = pathfinder._directionCalculator->calculateDirections(
          path._directionalNodes, heading, static_cast<__KVRPathfindingMode>(pathfinder._mode));
    }
    path._directionsTimestamp = now;
    path._walkingDistance = KVR::pathWalkingDistance(path._directionalNodes);
    path._travelTime = KVR::pathTravelTime(path._directionalNodes, pathfinder._configurations);
  }
  path._timestamp = now;
}

bool __KVRPathfinder::applyMinorPathUpdateIfPossible(const __KVRInternalPosition& position,
                                                     const std::shared_ptr<__KVRInternalPath>& path) const {
  return path && __KVRMinorPathUpdate::apply(position, *path, _bspTrees);
}
