// A rotation quaternion (w the scalar part) and its conversions to and from a 3 x 3 rotation matrix,
// used by the attitude estimation. A plain value type: each owner works on its own copies on its own
// queue. Nothing here normalises.
#pragma once

#include "foundation/matrix.h"

struct __KVRQuaternion {
  double _w = 0.0;
  double _x = 0.0;
  double _y = 0.0;
  double _z = 0.0;

  // The matrix of q as given: the usual rotation matrix for a unit quaternion, scaled by the squared
  // norm otherwise. Row i holds reference axis i (east, north, up) in device coordinates.
  static __KVRMatrix toRotationMatrix(const __KVRQuaternion& q);
  // The quaternion of a rotation matrix, by the largest of the trace and the diagonal; not
  // normalised. Reads the top-left 3 x 3 block; a smaller matrix throws std::range_error.
  static __KVRQuaternion fromRotationMatrix(const __KVRMatrix& m);

  // Heading of the device in radians, counter-clockwise from the reference x axis (east), in
  // [-pi, pi]: the direction of the device's back when it is held upright, else of its top edge.
  double getHeading() const;
};
