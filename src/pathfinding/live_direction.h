// __KVRLiveDirection: the one instruction a navigation session shows now: its kind, localized text
// and message type, the distance to the point it refers to (and whether to show it), the portal
// concerned and the path direction it was made from. A plain value, copied into every advertisement.
#pragma once
#include <cstdint>
#include <string>
#include "graph_model/transition_info.h"
#include "pathfinding_model/path_direction.h"

// The kind of a live direction.
enum __KVRLiveDirectionType : int32_t {
  kLiveDirectionContinue = 0,
  kLiveDirectionTurn = 1,
  kLiveDirectionPortal = 2,
  kLiveDirectionArrived = 3,
  kLiveDirectionFailed = 4,
};

class __KVRLiveDirection {
 public:
  // Numbers 0, empty texts and transition, and a path direction of type -1 at an unset location.
  __KVRLiveDirection() = default;
  __KVRLiveDirection(int32_t type, std::string message, int32_t messageType, double distance, double duration,
                     bool shouldDisplayDistance, __KVRTransitionInfo portalInfo, __KVRPathDirection pathDirection)
      : _type(type),
        _message(std::move(message)),
        _messageType(messageType),
        _distance(distance),
        _duration(duration),
        _shouldDisplayDistance(shouldDisplayDistance),
        _portalInfo(std::move(portalInfo)),
        _pathDirection(std::move(pathDirection)) {}

  int32_t _type = 0;
  std::string _message;
  int32_t _messageType = 0;
  double _distance = 0.0;  // metres along the path
  double _duration = 0.0;
  bool _shouldDisplayDistance = false;
  __KVRTransitionInfo _portalInfo;
  __KVRPathDirection _pathDirection;
};
