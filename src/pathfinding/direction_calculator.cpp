#include "pathfinding/direction_calculator.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "foundation/angle.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "pathfinding/route_instruction_templates.h"
#include "pathfinding/travel_time.h"

namespace {

constexpr double kNoHeading = KVR::kUnsetDouble;

double angleBetween(const __KVRInternalPathNode& from, const __KVRInternalPathNode& to) {
  return std::atan2(to._position._point.y - from._position._point.y, to._position._point.x - from._position._point.x);
}

double distanceBetween(const __KVRInternalPathNode& a, const __KVRInternalPathNode& b) {
  return std::hypot(b._position._point.x - a._position._point.x, b._position._point.y - a._position._point.y);
}

// The turn kind of a signed angle (positive to the left): sharp enough for a turn, or a slight turn
// when those are on; -1 otherwise.
std::pair<int32_t, int32_t> turnTypes(double angle, const __KVRDirectionThresholds& thresholds) {
  if (std::fabs(angle) > thresholds.turnAngle) {
    return angle > 0 ? std::make_pair(KVR::kDirectionLeft, KVR::kMessageTurnLeft)
                     : std::make_pair(KVR::kDirectionRight, KVR::kMessageTurnRight);
  }
  if (thresholds.slightTurnAngle > 0 && std::fabs(angle) > thresholds.slightTurnAngle) {
    return angle > 0 ? std::make_pair(KVR::kDirectionSlightLeft, KVR::kMessageTurnSlightlyLeft)
                     : std::make_pair(KVR::kDirectionSlightRight, KVR::kMessageTurnSlightlyRight);
  }
  return {KVR::kDirectionNone, KVR::kMessageFollowTheLine};
}

__KVRInternalPathDirection makeDirection(const __KVRInternalPosition& position, int32_t directionType,
                                         int32_t messageType, std::string message, double orientation) {
  __KVRInternalPathDirection direction;
  direction._position = position;
  direction._directionType = directionType;
  direction._messageType = messageType;
  direction._message = std::move(message);
  direction._orientation = orientation;
  return direction;
}

}  // namespace

std::vector<__KVRInternalPathDirection> __KVRDirectionCalculator::calculateDirections(
    const std::vector<__KVRInternalPathNode>& nodes, double heading, __KVRPathfindingMode mode) const {
  std::vector<__KVRInternalPathDirection> directions;
  if (nodes.size() < 2) return directions;
  double nodeHeading = heading;
  if (heading != kNoHeading) {
    __KVRInternalPathDirection first = calculateFirstDirection(nodes[0], nodes[1], heading, mode);
    if (first._directionType != KVR::kDirectionNone) {
      directions.push_back(std::move(first));
      nodeHeading = kNoHeading;
    }
  }
  std::vector<__KVRInternalPathDirection> atNodes = calculateNodeDirections(nodes, nodeHeading, mode);
  if (directions.empty()) {
    directions = std::move(atNodes);
  } else {
    directions.reserve(atNodes.size() + 1);
    std::move(atNodes.begin(), atNodes.end(), std::back_inserter(directions));
  }
  applyPortalSensitivity(directions, mode);
  return directions;
}

__KVRInternalPathDirection __KVRDirectionCalculator::calculateFirstDirection(const __KVRInternalPathNode& first,
                                                                             const __KVRInternalPathNode& second,
                                                                             double heading,
                                                                             __KVRPathfindingMode mode) const {
  const auto thresholds = __KVRDirectionThresholds::forBuilding(_configurations, first._position._buildingId, mode);
  const double deviation = KVR::wrapAngle(angleBetween(first, second) - heading);
  std::pair<int32_t, int32_t> types = std::fabs(deviation) > thresholds.turnBackAngle
                                          ? std::make_pair(KVR::kDirectionTurnBack, KVR::kMessageTurnBack)
                                          : turnTypes(deviation, thresholds);
  __KVRInternalPathDirection direction =
      makeDirection(first._position, types.first, types.second, KVR::instructionText(types.second), deviation);
  direction._distance = 0.0;
  direction._duration = 0.0;
  return direction;
}

std::vector<__KVRInternalPathDirection> __KVRDirectionCalculator::calculateNodeDirections(
    const std::vector<__KVRInternalPathNode>& nodes, double heading, __KVRPathfindingMode mode) const {
  std::vector<__KVRInternalPathDirection> directions;
  // At most one for each inner node and the destination.
  directions.reserve(nodes.size() - 1);
  double distance = 0.0;
  double duration = 0.0;
  for (size_t i = 1; i + 1 < nodes.size(); ++i) {
    const __KVRInternalPathNode& previous = nodes[i - 1];
    const __KVRInternalPathNode& current = nodes[i];
    const __KVRInternalPathNode& next = nodes[i + 1];
    __KVRInternalPathDirection record;
    if (current.hopsTo(next)) {
      record = calculateDirectionForPortals(previous, current, next, mode);
    } else if (!current.isPortal()) {
      record = calculateTurn(previous, current, next, i == 1 ? heading : kNoHeading, mode);
    } else {  // the arrival side of a hop
      record = makeDirection(current._position, KVR::kDirectionNone, KVR::kMessageFollowTheLine, "", 0.0);
    }
    distance += distanceBetween(previous, current);
    duration += KVR::pathNodeTravelTime(previous, current, _configurations);
    if (record._directionType == KVR::kDirectionNone) continue;
    record._distance = distance;
    record._duration = duration;
    directions.push_back(std::move(record));
    distance = 0.0;
    duration = 0.0;
  }
  const __KVRInternalPathNode& last = nodes.back();
  const __KVRInternalPathNode& secondLast = nodes[nodes.size() - 2];
  __KVRInternalPathDirection destination =
      makeDirection(last._position, KVR::kDirectionDestination, KVR::kMessageDestination,
                    KVR::instructionText(KVR::kMessageDestination), 0.0);
  destination._distance = distanceBetween(secondLast, last) + distance;
  destination._duration = KVR::pathNodeTravelTime(secondLast, last, _configurations) + duration;
  directions.push_back(std::move(destination));
  return directions;
}

__KVRInternalPathDirection __KVRDirectionCalculator::calculateTurn(const __KVRInternalPathNode& previous,
                                                                   const __KVRInternalPathNode& current,
                                                                   const __KVRInternalPathNode& next, double heading,
                                                                   __KVRPathfindingMode mode) const {
  const auto thresholds = __KVRDirectionThresholds::forBuilding(_configurations, current._position._buildingId, mode);
  const double incoming = angleBetween(previous, current);
  const double lengthIn = distanceBetween(previous, current);
  double turn = KVR::wrapAngle(angleBetween(current, next) - incoming);
  if (heading != kNoHeading && (thresholds.turnAnticipationDistance > lengthIn || thresholds.turnDistance > lengthIn)) {
    turn = KVR::wrapAngle(turn + KVR::wrapAngle(incoming - heading));
  }
  const std::pair<int32_t, int32_t> types = turnTypes(turn, thresholds);
  __KVRInternalPosition position = current._position;
  if (types.first != KVR::kDirectionNone) {
    // Off the corner, away from the chord between its neighbours.
    const double lengthOut = distanceBetween(current, next);
    const __KVRPoint& p = previous._position._point;
    const __KVRPoint& c = current._position._point;
    const __KVRPoint& q = next._position._point;
    const double chordX = (p.x * lengthOut + q.x * lengthIn) / (lengthIn + lengthOut);
    const double chordY = (p.y * lengthOut + q.y * lengthIn) / (lengthIn + lengthOut);
    const double offset = std::hypot(c.x - chordX, c.y - chordY);
    if (offset > 0) {
      position._point.x = c.x + (c.x - chordX) * thresholds.directionOffset / offset;
      position._point.y = c.y + (c.y - chordY) * thresholds.directionOffset / offset;
    }
  }
  return makeDirection(position, types.first, types.second, KVR::instructionText(types.second), turn);
}

__KVRInternalPathDirection __KVRDirectionCalculator::calculateDirectionForPortals(const __KVRInternalPathNode& previous,
                                                                                  const __KVRInternalPathNode& current,
                                                                                  const __KVRInternalPathNode& next,
                                                                                  __KVRPathfindingMode mode) const {
  int32_t directionType = KVR::kDirectionPortalOtherBuilding;
  int32_t messageType = KVR::kMessageTakeTransitionToBuilding;
  std::string message;
  if (current._position._buildingId == next._position._buildingId) {
    const int levelFrom = current._position._levelIndex;
    const int levelTo = next._position._levelIndex;
    directionType = levelTo == levelFrom  ? KVR::kDirectionPortalSameLevel
                    : levelTo < levelFrom ? KVR::kDirectionPortalDown
                                          : KVR::kDirectionPortalUp;
    messageType = levelTo == levelFrom  ? KVR::kMessageGoThroughTransition
                  : levelTo < levelFrom ? KVR::kMessageTakeTransitionDown
                                        : KVR::kMessageTakeTransitionUp;
    message = KVR::instructionText(messageType);
    if (levelTo != levelFrom) {
      const auto level =
          _siteBuildingManager ? _siteBuildingManager->getLevel(next._position._buildingId, levelTo) : nullptr;
      if (!level) KVR_LOG_WARNING("Cannot resolve next level title, will use level index instead");
      message = __KVRStringHelper::replaceAll(message, "{Level}",
                                              level ? level->getLongTitle() : "Level " + std::to_string(levelTo));
    }
  } else {
    if (KVR::isInterBuildingPortalName(current._portalInfo._name)) messageType = KVR::kMessageGoToBuilding;
    const int buildingTo = next._position._buildingId;
    const auto building = _siteBuildingManager ? _siteBuildingManager->getBuilding(buildingTo) : nullptr;
    if (!building) KVR_LOG_WARNING("Cannot resolve next building title, will use bid instead");
    message = __KVRStringHelper::replaceAll(KVR::instructionText(messageType), "{Building}",
                                            building ? building->getTitle() : "Building" + std::to_string(buildingTo));
  }
  __KVRInternalPathDirection direction = makeDirection(current._position, directionType, messageType,
                                                       KVR::fillTransition(message, current._portalInfo._name), 0.0);
  direction._distance = distanceBetween(previous, current);
  direction._duration = KVR::pathNodeTravelTime(previous, current, _configurations);
  direction._portalInfo = current._portalInfo;
  return direction;
}

void __KVRDirectionCalculator::applyPortalSensitivity(std::vector<__KVRInternalPathDirection>& directions,
                                                      __KVRPathfindingMode mode) const {
  double distance = 0.0;
  double duration = 0.0;
  for (size_t i = 0; i < directions.size(); ++i) {
    distance += directions[i]._distance;
    duration += directions[i]._duration;
    if (directions[i]._portalInfo._typeCode.empty()) continue;
    const auto thresholds =
        __KVRDirectionThresholds::forBuilding(_configurations, directions[i]._position._buildingId, mode);
    if (distance <= thresholds.portalDirectionSensitivity) {
      directions[i]._distance = distance;
      directions[i]._duration = duration;
      directions.erase(directions.begin(), directions.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return;
  }
}
