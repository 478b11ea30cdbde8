// __KVRRawPosition: one position estimate before fusion, from the beacons of one period (the raw
// position engine) or from a GPS fix (the position manager), in the local plane of the current site.
// A plain value, copied at every hand-over between queues. It lies beside the conversion helper, which
// turns it into a calculated location, below the fusion and positioning that make it.
#pragma once

#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/time.h"

namespace KVR {

// Values of __KVRRawPosition::_type.
constexpr int kBeaconRawPosition = 1;
constexpr int kGpsRawPosition = 2;

}  // namespace KVR

struct __KVRRawPosition {
  int _type = KVR::kBeaconRawPosition;
  double _x = KVR::kUnsetCoordinate;  // metres east of the site reference point
  double _y = KVR::kUnsetCoordinate;  // metres north of the site reference point
  int _levelIndex = KVR::kUnsetInteger;
  double _accuracy = KVR::kUnsetCoordinate;  // radius, metres
  __KVRTime::TimePoint _timestamp;           // time of calculation

  // Invalid when either coordinate or the level is unset (the engine's "no beacon chosen").
  bool isValid() const {
    return _x != KVR::kUnsetCoordinate && _y != KVR::kUnsetCoordinate && _levelIndex != KVR::kUnsetInteger;
  }
  __KVRPoint getPoint() const { return __KVRPoint{_x, _y}; }
};
