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

// The index k of the first segment N[k] - N[k + 1] after the first leg that leaves the start level, or
// the last index when none does.
size_t firstLeaving(const std::vector<__KVRInternalPathNode>& nodes) {
  size_t k = 1;
  while (k + 1 < nodes.size() && onLevelOf(nodes[k + 1]._position, nodes[0]._position)) ++k;
  return k;
}

// The nearest point of the segments [first, end) that the position sees.
std::optional<Attachment> findAttachment(const std::vector<__KVRInternalPathNode>& nodes, size_t first, size_t end,
                                         const __KVRInternalPosition& position, const __KVRTypedBspTree& walls) {
  std::optional<Attachment> taken;
  const __KVRPoint& x = position._point;
  for (size_t k = first; k < end; ++k) {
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
  if (nodes.size() == 2) {
    std::vector<__KVRInternalPathNode> updated = {{position, __KVRTransitionInfo()}, nodes[1]};
    if (KVR::pathWalkingDistance(updated) > oldLength) return false;
    path._metroNodes = std::move(updated);
    return true;
  }
  // The user follows the route on its start level up to the first portal out of it, or on that portal,
  // whose ends may lie metres apart (a skybridge, a flight of stairs): a user who walks on it is on the
  // route, whichever of the two levels the location names.
  const __KVRInternalPosition& start = nodes[0]._position;
  const size_t leaving = firstLeaving(nodes);
  const bool hop = leaving + 1 < nodes.size() && nodes[leaving].hopsTo(nodes[leaving + 1]);
  const bool departing = onLevelOf(position, start);
  if (!departing && !(hop && onLevelOf(position, nodes[leaving + 1]._position))) return false;
  if (departing && distanceBetween(position._point, start._point) < kOnStartDistance) return true;
  const auto walls = __KVRPathfinderHelper::getBspTree(bspTrees, position._buildingId, position._levelIndex);
  if (!walls) {
    KVR_LOG_WARNING("Failed to get BSP tree for building %d, level %d", position._buildingId, position._levelIndex);
    return false;
  }
  // On the start level its legs after the first and the portal; past the portal, the portal and the legs
  // of the level it leads to.
  size_t first = 1;
  size_t end = hop ? leaving + 1 : leaving;
  if (!departing) {
    first = leaving;
    while (end + 1 < nodes.size() && onLevelOf(nodes[end + 1]._position, position)) ++end;
  }
  const std::optional<Attachment> attachment = findAttachment(nodes, first, end, position, *walls);
  if (!attachment) return false;
  // Attached on the portal short of its far end, the user still has the portal ahead (so too on the
  // level a lift leaves, whose ends lie one above the other): the route starts on the level the portal
  // leaves, and the point stands for the portal's near end. Short of the far end the route stays even
  // when the position stepped back, as on a skybridge: a search from there goes through the level's own
  // graph, back to the portal's first node.
  const __KVRInternalPathNode& nearEnd = nodes[leaving];
  const bool onHop = hop && attachment->segment == leaving;
  const bool shortOfFarEnd = onHop && !(attachment->point == nodes[leaving + 1]._position._point);
  const bool onPortal = shortOfFarEnd || (onHop && departing);
  const __KVRInternalPosition& level = onPortal ? nearEnd._position : position;
  const auto onLevel = [&](const __KVRPoint& point) {
    return __KVRInternalPosition(point, level._levelIndex, position._siteId, level._buildingId);
  };
  std::vector<__KVRInternalPathNode> updated = {
      {onLevel(position._point), __KVRTransitionInfo()},
      {onLevel(attachment->point), onPortal ? nearEnd._portalInfo : __KVRTransitionInfo()}};
  updated.insert(updated.end(), nodes.begin() + static_cast<std::ptrdiff_t>(attachment->segment + 1), nodes.end());
  if (!shortOfFarEnd && KVR::pathWalkingDistance(updated) > oldLength) return false;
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
