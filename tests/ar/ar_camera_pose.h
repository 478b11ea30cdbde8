// Synthetic camera poses of an augmented-reality session, as the controller hands them over: 4 x 4,
// row-major, y up, the translation in column 3. The session plane takes x and the negated z, and
// the pose's heading is read from the camera's x axis (device held level) or, when that axis points
// down (device upright), from its z axis.
#pragma once

#include <cmath>

#include "foundation/matrix.h"
#include "positioning/ar_controller_listener.h"

namespace KVR::test {

enum class DeviceHold { Level, Upright };

// The pose at session-plane position (x, y) whose heading (mathematical, radians) the position manager
// reads as `heading`.
inline __KVRARCameraTransform cameraPose(double x, double y, double heading, DeviceHold hold = DeviceHold::Level) {
  constexpr double kPi = 3.14159265358979323846;
  // A turn about the vertical axis; upright, the device is first rolled so that its x axis points down.
  const double yaw = hold == DeviceHold::Level ? heading - kPi : heading - kPi / 2;
  const __KVRMatrix turn(3, 3, {std::cos(yaw), 0, std::sin(yaw), 0, 1, 0, -std::sin(yaw), 0, std::cos(yaw)});
  const __KVRMatrix roll(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1});
  const __KVRMatrix r = hold == DeviceHold::Level ? turn : turn * roll;
  __KVRMatrix pose(4, 4);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) pose(i, j) = r(i, j);
  }
  pose(0, 3) = x;
  pose(1, 3) = 1.4;  // eye height
  pose(2, 3) = -y;
  pose(3, 3) = 1;
  return __KVRARCameraTransform(pose);
}

}  // namespace KVR::test
