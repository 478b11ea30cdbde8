// __KVRInternalGraphNeighbor: one directed edge of the internal graph, from the node that holds it to
// the node `_id`, with the speed value path finding prices the move with. A plain value.
#pragma once
#include <string>
#include "foundation/uuid.h"

class __KVRInternalGraphNeighbor {
 public:
  __KVRInternalGraphNeighbor() = default;
  __KVRInternalGraphNeighbor(const __KVRUuid& id, double speed) : _id(id), _speed(speed) {}
  // {__KVRInternalGraphNeighbor: id=..., speed=...}
  std::string toString() const;
  // Same far node and exactly the same speed.
  bool operator==(const __KVRInternalGraphNeighbor& other) const {
    return _id == other._id && _speed == other._speed;
  }
  bool operator!=(const __KVRInternalGraphNeighbor& other) const { return !(*this == other); }

  __KVRUuid _id;
  double _speed = 1.0;
};
