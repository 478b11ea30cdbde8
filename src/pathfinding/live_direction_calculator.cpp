/*
 * Turns a session's state, path and position into the one instruction to show, or into none when
 * there is too little to go on. calculate settles failure and arrival first, then passes the
 * path's first direction, the heading and the building to towardsDirection. There the cases are
 * tried in a fixed order: missing heading in accessible mode, destination, portal, turn, and
 * finally plain continuing. Nothing is kept between calls.
 */
#include "pathfinding/live_direction_calculator.h"

#include <cmath>

#include "foundation/angle.h"
#include "foundation/number_conversion.h"
#include "geometry/calculated_location.h"
#include "pathfinding/direction_thresholds.h"
#include "pathfinding/route_instruction_templates.h"

namespace {

// Compared with == throughout, which works because the value is handed on untouched and never
// calculated with.
constexpr double kHeadingUnknown = KVR::kUnsetDouble;

// The messages that word a direction still ahead, by mode.
struct AheadMessages {
  int32_t destination;
  int32_t interBuildingPortal;
  int32_t namedPortal;
  int32_t straight;
};
// Filled by position, so the values must follow the order of the struct's fields. Of the four
// texts, only the namedPortal one has the portal's name filled in.
constexpr AheadMessages kAccessibleMessages = {KVR::kMessageGoStraightTowardsDestination, KVR::kMessageGoStraight,
                                               KVR::kMessageGoStraightTowardsTransition, KVR::kMessageGoStraight};
constexpr AheadMessages kDefaultMessages = {KVR::kMessageFollowTheLineTowardsDestination, KVR::kMessageFollowTheLine,
                                            KVR::kMessageFollowTheLineToTransition, KVR::kMessageFollowTheLine};

// Wraps a direction that is still ahead: its own distance and duration are kept and the distance
// is always displayed, while the text is the caller's instead of the direction's.
__KVRLiveDirection continueWith(int32_t messageType, std::string message, const __KVRPathDirection& direction,
                                __KVRTransitionInfo portal) {
  return __KVRLiveDirection(kLiveDirectionContinue, std::move(message), messageType, direction._distance,
                            direction._duration, true, std::move(portal), direction);
}

}  // namespace

std::optional<__KVRLiveDirection> __KVRLiveDirectionCalculator::calculate(
    __KVRPathSessionState state, const std::shared_ptr<__KVRPath>& path,
    const std::shared_ptr<__KVRLocationAware>& source, const Configurations& configurations,
    __KVRPathfindingMode mode) {
  // Tested before the path, so a failure is reported even when there is no path at all.
  if (state == kPathSessionFailed) {
    return __KVRLiveDirection(kLiveDirectionFailed, KVR::instructionText(KVR::kMessageFailed), KVR::kMessageFailed, 0.0,
                              0.0, false, __KVRTransitionInfo(), __KVRPathDirection());
  }
  // Guards the back() and front() calls below, which are undefined on an empty vector. An arrived
  // session without directions therefore yields nothing.
  if (!path || path->_directions.empty()) return std::nullopt;
  if (state == kPathSessionArrived) {
    return __KVRLiveDirection(kLiveDirectionArrived, KVR::instructionText(KVR::kMessageArrived), KVR::kMessageArrived,
                              0.0, 0.0, false, __KVRTransitionInfo(), path->_directions.back());
  }
  // Arrival needs no position, but everything after this does: the building that selects the
  // thresholds comes from the location.
  if (!source || !source->getLocation().isValid()) return std::nullopt;
  return towardsDirection(path->_directions.front(), sourceHeading(source), configurations,
                          source->getLocation().getBuildingId(), mode);
}

// A null source, or one that is not a calculated location, counts as having no heading. The
// unknown value is tested before the subtraction, which would otherwise turn it into an
// ordinary-looking angle. Taking the heading from a quarter turn swaps the zero axis and the sense
// of rotation: 0 becomes pi/2 and pi/2 becomes 0.
double __KVRLiveDirectionCalculator::sourceHeading(const std::shared_ptr<__KVRLocationAware>& source) {
  const auto location = std::dynamic_pointer_cast<__KVRCalculatedLocation>(source);
  if (!location || location->_heading == kHeadingUnknown) return kHeadingUnknown;
  return KVR::wrapAngle(M_PI / 2 - location->_heading);
}

// The heading's size plays no part in the choice, only whether it is known.
__KVRLiveDirection __KVRLiveDirectionCalculator::towardsDirection(const __KVRPathDirection& direction, double heading,
                                                                  const Configurations& configurations, int buildingId,
                                                                  __KVRPathfindingMode mode) {
  const bool accessible = mode == kPathfindingModeAccessiblePortalsOnly;
  // Comes before every other case, so in accessible mode even a destination direction waits for a
  // heading. The distance is zeroed and hidden, yet the direction itself is still attached.
  if (accessible && heading == kHeadingUnknown) {
    return __KVRLiveDirection(kLiveDirectionContinue, KVR::instructionText(KVR::kMessageKeepMovingToCalibrate),
                              KVR::kMessageKeepMovingToCalibrate, 0.0, 0.0, false, __KVRTransitionInfo(), direction);
  }
  const AheadMessages& messages = accessible ? kAccessibleMessages : kDefaultMessages;
  // Decided before the thresholds are read, so a destination keeps its continuing text however
  // near it is.
  if (direction._directionType == KVR::kDirectionDestination) {
    return continueWith(messages.destination, KVR::instructionText(messages.destination), direction,
                        __KVRTransitionInfo());
  }
  const auto thresholds = __KVRDirectionThresholds::forBuilding(configurations, buildingId, mode);
  const double distance = direction._distance;
  const __KVRTransitionInfo& portal = direction._portalInfo;
  // A non-empty type code is what marks a direction as leading to a portal; such a direction never
  // reaches the turn case below.
  if (!portal._typeCode.empty()) {
    // Strictly below: with a sensitivity of 5, a distance of 4.9 shows the portal's own message
    // without a distance, while 5.0 still gives a continuing text.
    if (distance < thresholds.portalDirectionSensitivity) {
      return __KVRLiveDirection(kLiveDirectionPortal, direction._message, direction._messageType, distance,
                                direction._duration, false, portal, direction);
    }
    if (KVR::isInterBuildingPortalName(portal._name)) {
      return continueWith(messages.interBuildingPortal, KVR::instructionText(messages.interBuildingPortal), direction,
                          portal);
    }
    return continueWith(messages.namedPortal,
                        KVR::fillTransition(KVR::instructionText(messages.namedPortal), portal._name), direction,
                        portal);
  }
  // Accessible mode has a known heading by now, so without one only the default mode gets here,
  // and it falls through to the straight text.
  const bool turnsShown = accessible || heading != kHeadingUnknown;
  // With a turn distance of 3 and an anticipation distance of 10, 12 continues straight, 7
  // announces the turn with its distance, and 3 announces it without.
  if (turnsShown && (distance <= thresholds.turnDistance || distance <= thresholds.turnAnticipationDistance)) {
    return __KVRLiveDirection(kLiveDirectionTurn, direction._message, direction._messageType, distance,
                              direction._duration, distance > thresholds.turnDistance, __KVRTransitionInfo(),
                              direction);
  }
  return continueWith(messages.straight, KVR::instructionText(messages.straight), direction, __KVRTransitionInfo());
}
