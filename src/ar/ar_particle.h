// __KVRARParticle: one hypothesis of the augmented-reality particle filter, a similarity transform
// (translation, rotation, scale) from the session's horizontal plane into the site's local plane, with
// where it puts the latest session position. Owned by the filter on the coordinator's timer thread.
#pragma once

#include "foundation/point.h"

struct __KVRARParticle {
  double _x = 0.0;  // translation, metres east
  double _y = 0.0;  // translation, metres north
  double _rotation = 0.0;  // radians, mathematical, in (-pi, pi]
  double _scale = 1.0;
  __KVRPoint _mappedPosition{0.0, 0.0};  // the latest session position carried into the map
  __KVRPoint _previousMappedPosition{0.0, 0.0};  // the one before
  double _weight = 1.0;
};
