// __KVRTransform2D: the fusion state, the map from the inertial navigator's dead-reckoning frame onto
// the local plane: p becomes R(_rotation) (_scale p) + (_x, _y), R rotating counter-clockwise.
// A plain value.
#pragma once

struct __KVRTransform2D {
  double _x = 0.0;         // translation east, metres
  double _y = 0.0;         // translation north, metres
  double _rotation = 0.0;  // radians, counter-clockwise
  double _scale = 1.0;
};
