// __KVRARLocation: a point in the frame of the augmented-reality session, the frame that the
// augmented-reality coordinator aligns with the map. The AR controller keeps one in each AR path node
// and serializes it with the node; it is always embedded by value, so it has no class identifier.
// A plain value, copied freely; no thread rules.
#pragma once

#include <iosfwd>

#include "foundation/point.h"
#include "foundation/serialization.h"

class __KVRARLocation {
 public:
  // Written before the three coordinates: the checksum of this key plus the revision.
  static constexpr const char* kClassKey = "__KVRARLocation";
  static constexpr uint32_t kRevision = 1;

  __KVRARLocation() = default;
  __KVRARLocation(double x, double y, double z) : _x(x), _y(y), _z(z) {}

  // No coordinate is -999999 (NaN counts as set).
  bool isValid() const {
    return _x != KVR::kUnsetCoordinate && _y != KVR::kUnsetCoordinate && _z != KVR::kUnsetCoordinate;
  }

  // Stamp, _x, _y, _z as raw little-endian doubles. A failed read keeps the fields read before it.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  double _x = KVR::kUnsetCoordinate;
  double _y = KVR::kUnsetCoordinate;
  double _z = KVR::kUnsetCoordinate;
};
