// The smallest enclosing circle of planar points by the randomised incremental method (Welzl's
// algorithm in its iterative form). Pure planar arithmetic; the caller shuffles the points first, which
// gives the expected linear running time (the circle found does not depend on the order). Reentrant.
#pragma once

#include <vector>

#include "foundation/point.h"

struct __KVRPlanarCircle {
  __KVRPoint centre;
  double radius = -1.0;  // metres; negative: the empty circle

  bool isEmpty() const { return radius < 0.0; }
  // Within the radius, with a relative slack of 1e-14 against rounding.
  bool contains(const __KVRPoint& point) const;
};

namespace KVR {

// The empty circle for no points.
__KVRPlanarCircle smallestEnclosingCircle(const std::vector<__KVRPoint>& shuffledPoints);

}  // namespace KVR
