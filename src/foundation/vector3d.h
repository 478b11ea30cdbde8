// A three-component vector of doubles: one sensor reading (acceleration, rotation rate, magnetic
// field) in the device's axes, in the unit of its sensor. A plain value type, passed
// between threads only as copies.
#pragma once

struct __KVRVector3D {
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;
};
