// __KVRPathDirection: one turn-by-turn direction of a public path: where it applies, its kind and
// message, the direction of travel there (radians, -999999 for none), the stretch's length and time and
// the portal it is about. A plain value.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include "foundation/serialization.h"
#include "geometry/location.h"
#include "graph_model/transition_info.h"
#include "pathfinding_model/pathfinding_serialized_types.h"

class __KVRPathDirection {
 public:
  static constexpr __KVRSerializedType kSerializedType = 67;

  __KVRPathDirection() = default;
  __KVRPathDirection(const __KVRLocation& location, int32_t directionType, const std::string& message,
                     int32_t messageType, double orientation, double distance, double duration,
                     const __KVRTransitionInfo& portalInfo)
      : _location(location),
        _directionType(directionType),
        _message(message),
        _messageType(messageType),
        _orientation(orientation),
        _distance(distance),
        _duration(duration),
        _portalInfo(portalInfo) {}

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // Locations within 1e-10 degrees, then the fields in order, doubles exactly (NaN equals nothing).
  bool operator==(const __KVRPathDirection& other) const;
  bool operator!=(const __KVRPathDirection& other) const { return !(*this == other); }

  __KVRLocation _location;
  int32_t _directionType = -1;
  std::string _message;
  int32_t _messageType = 0;
  double _orientation = 0.0;  // radians
  double _distance = 0.0;     // metres
  double _duration = 0.0;
  __KVRTransitionInfo _portalInfo;
};
