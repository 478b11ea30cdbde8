// Compass headings (clockwise from north) and mathematical angles (counter-clockwise from east), in
// radians: one reflection turns either into the other, brought into (-pi, pi].
#pragma once

#include "foundation/angle.h"
#include "foundation/point.h"

namespace KVR {

// The heading as the other kind of angle; an unset heading stays unset.
inline double convertHeading(double heading) {
  return heading == kUnsetCoordinate ? kUnsetCoordinate : wrapAngle(kPi / 2 - heading);
}

}  // namespace KVR
