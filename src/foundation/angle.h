// Angles in radians, shared by the filters and the position engine.
#pragma once

namespace KVR {

// The angle brought into (-pi, pi].
double wrapAngle(double angle);

}  // namespace KVR
