// Angles in radians, shared by the filters and the position engine.
#pragma once

namespace KVR {

constexpr double kPi = 3.14159265358979323846;

// The angle brought into (-pi, pi].
double wrapAngle(double angle);

}  // namespace KVR
