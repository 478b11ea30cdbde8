// __KVRFusionParticle: one hypothesis of the fusion particle filter, the transform from the inertial
// navigator's frame onto the map and where it puts the user. __KVRFusionParticleErrors: the standard
// deviations of one kind of particle noise. Plain values.
#pragma once

#include "foundation/point.h"
#include "fusion/transform_2d.h"

struct __KVRFusionParticle {
  __KVRTransform2D _transform;
  __KVRPoint _position{0.0, 0.0};          // the navigator's position mapped by _transform, local metres
  __KVRPoint _previousPosition{0.0, 0.0};  // _position before the latest prediction
  double _heading = 0.0;                   // navigator heading plus rotation, in (-pi, pi]
  double _weight = 1.0;                    // normalised
};

struct __KVRFusionParticleErrors {
  double _translation = 0.0;  // metres
  double _rotation = 0.0;     // radians
  double _scale = 0.0;
};
