// __KVRGraphNeighbor: one walkable edge of the routing graph, from the node that holds it to the node
// `_fid`, with the edge's speed value. A plain value, copied freely.
#pragma once

#include <iosfwd>
#include <string>

#include "foundation/serialization.h"
#include "foundation/uuid.h"

class __KVRGraphNeighbor {
 public:
  static constexpr __KVRSerializedType kSerializedType = 11;

  __KVRGraphNeighbor() = default;
  __KVRGraphNeighbor(const __KVRUuid& fid, double speed) : _fid(fid), _speed(speed) {}

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // {__KVRGraphNeighbor: fid=..., speed=...}
  std::string toString() const;

  // Same identifier and exactly the same speed (a NaN speed equals nothing).
  bool operator==(const __KVRGraphNeighbor& other) const { return _fid == other._fid && _speed == other._speed; }
  bool operator!=(const __KVRGraphNeighbor& other) const { return !(*this == other); }

  __KVRUuid _fid;
  double _speed = 1.0;
};
