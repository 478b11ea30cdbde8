// __KVRFusionPosition: the fusion engine's output, handed to the position manager by copy.
// The default value (at construction and after every reset of the engine) is unset throughout.
#pragma once

#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/time.h"

struct __KVRFusionPosition {
  double _x = KVR::kUnsetCoordinate;  // local metres east
  double _y = KVR::kUnsetCoordinate;  // local metres north
  int _levelIndex = KVR::kUnsetInteger;
  double _accuracy = KVR::kUnsetCoordinate;         // smoothed radius, metres
  double _heading = KVR::kUnsetCoordinate;          // direction of travel, radians from east, counter-clockwise
  double _headingAccuracy = KVR::kUnsetCoordinate;  // circular spread of the particle headings, radians
  // Converged since the last reset; once true it stays so until the next reset.
  bool _isHeadingValid = false;
  __KVRTime::TimePoint _timestamp;
};
