/*
 * Message types are looked up as English templates and localized whole; the transition name is
 * localized and put in by a separate call, while {Level} and {Building} stay in the text for the
 * caller.
 */
#include "pathfinding/route_instruction_templates.h"

#include "foundation/string_helper.h"
#include "pathfinding/localization.h"

namespace KVR {

// The English wording is itself what instructionText passes to localize, so rewording an entry
// changes that input too.
const std::unordered_map<int32_t, std::string> instructionTemplates = {
    {kMessageFollowTheLine, "Follow the line"},
    {kMessageFollowTheLineToTransition, "Follow the line to {Transition}"},
    {kMessageFollowTheLineTowardsDestination, "Follow the line towards your destination"},
    {kMessageTurnLeft, "Turn Left"},
    {kMessageTurnRight, "Turn Right"},
    {kMessageTurnBack, "Turn Back"},
    {kMessageTurnSlightlyLeft, "Turn Slightly Left"},
    {kMessageTurnSlightlyRight, "Turn Slightly Right"},
    {kMessageGoThroughTransition, "Go through {Transition}"},
    {kMessageTakeTransitionDown, "Take {Transition} down to {Level}"},
    {kMessageTakeTransitionUp, "Take {Transition} up to {Level}"},
    {kMessageTakeTransitionToBuilding, "Take {Transition} to {Building}"},
    {kMessageGoToBuilding, "Go to {Building}"},
    {kMessageDestination, "Destination"},
    {kMessageArrived, "You have arrived"},
    {kMessageFailed, "Failed to calculate route"},
    {kMessageGoStraight, "Go straight"},
    {kMessageGoStraightTowardsTransition, "Go straight towards {Transition}"},
    {kMessageGoStraightTowardsDestination, "Go straight towards your destination"},
    {kMessageKeepMovingToCalibrate, "Keep moving for the system to calibrate"},
};

std::string instructionText(int32_t messageType) {
  const auto found = instructionTemplates.find(messageType);
  // An unknown type, such as 20, localizes an empty string instead of failing.
  return __KVRLocalization::localize(found == instructionTemplates.end() ? std::string() : found->second);
}

std::string fillTransition(const std::string& text, const std::string& transitionName) {
  // With a name localized as "Lift", "Take {Transition} up to {Level}" becomes "Take Lift up to
  // {Level}".
  return __KVRStringHelper::replaceAll(text, "{Transition}", __KVRLocalization::localize(transitionName));
}

bool isInterBuildingPortalName(const std::string& name) {
  // The whole name must match once reduced: "Inter-Building Portal 2" gives "interbuildingportal"
  // and passes, "North Inter-Building Portal" does not.
  const std::string letters = __KVRStringHelper::normalizeToLetters(name);
  return letters == "interbuildingportal" || letters == "interbuildingtransition";
}

}  // namespace KVR
