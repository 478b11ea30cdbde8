// The English instruction templates of directions and live directions, keyed by message type, with the
// names of the message and direction types, and the one way an instruction text is made: the
// template localized first, its placeholders filled afterwards. The table is built at load and only
// read afterwards, so any thread may use it without a lock.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

namespace KVR {

// The kind of message a direction carries: the key of its template.
enum InstructionMessageType : int32_t {
  kMessageFollowTheLine = 0,
  kMessageFollowTheLineToTransition = 1,
  kMessageFollowTheLineTowardsDestination = 2,
  kMessageTurnLeft = 3,
  kMessageTurnRight = 4,
  kMessageTurnBack = 5,
  kMessageTurnSlightlyLeft = 6,
  kMessageTurnSlightlyRight = 7,
  kMessageGoThroughTransition = 8,
  kMessageTakeTransitionDown = 9,
  kMessageTakeTransitionUp = 10,
  kMessageTakeTransitionToBuilding = 11,
  kMessageGoToBuilding = 12,
  kMessageDestination = 13,
  kMessageArrived = 14,
  kMessageFailed = 15,
  kMessageGoStraight = 16,
  kMessageGoStraightTowardsTransition = 17,
  kMessageGoStraightTowardsDestination = 18,
  kMessageKeepMovingToCalibrate = 19,
};

// The manoeuvre of a direction.
enum DirectionType : int32_t {
  kDirectionNone = -1,
  kDirectionSlightLeft = 0,
  kDirectionLeft = 1,
  kDirectionSlightRight = 2,
  kDirectionRight = 3,
  kDirectionPortalSameLevel = 7,
  kDirectionPortalUp = 8,
  kDirectionPortalDown = 9,
  kDirectionPortalOtherBuilding = 10,
  kDirectionDestination = 11,
  kDirectionTurnBack = 12,
};

extern const std::unordered_map<int32_t, std::string> instructionTemplates;

// The template of the message type localized; empty for a type without template.
std::string instructionText(int32_t messageType);
// The text with every occurrence of "{Transition}" replaced by the localized transition name.
std::string fillTransition(const std::string& text, const std::string& transitionName);
// Whether a portal of this name joins buildings without a name worth saying: its letters alone, in
// lower case, read "interbuildingportal" or "interbuildingtransition".
bool isInterBuildingPortalName(const std::string& name);

}  // namespace KVR
