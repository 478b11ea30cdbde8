// A synthetic augmented-reality session for the coordinator's tests: a walk around a rectangle in the
// local plane, seen by the session through a known similarity transform (its frame has another origin,
// heading and a slightly different scale), and the library's noisy positions of the same walk.
#pragma once

#include <cmath>

#include "ar/ar_coordinator.h"
#include "foundation/angle.h"
#include "foundation/point.h"
#include "foundation/random.h"

namespace KVR::test {

// Session plane to local plane: p_map = scale R(rotation) p_session + (x, y).
struct ArAlignment {
  double x, y;      // metres
  double rotation;  // radians
  double scale;

  __KVRPoint toMap(const __KVRPoint& session) const {
    const double c = std::cos(rotation), s = std::sin(rotation);
    return {x + scale * (c * session.x - s * session.y), y + scale * (s * session.x + c * session.y)};
  }
  __KVRPoint toSession(const __KVRPoint& map) const {
    const double c = std::cos(rotation), s = std::sin(rotation);
    const double dx = (map.x - x) / scale, dy = (map.y - y) / scale;
    return {c * dx + s * dy, -s * dx + c * dy};
  }
};

// Walking at 1 m/s, anticlockwise, around a 20 m x 10 m rectangle whose lower left corner is (3, 4).
struct RectangleWalk {
  static constexpr double kWidth = 20.0, kHeight = 10.0;

  // Where the walker is after t seconds, and the direction of walking (mathematical, radians).
  __KVRPoint position(double t) const {
    double d = std::fmod(t, 2 * (kWidth + kHeight));
    if (d < kWidth) return {3 + d, 4};
    d -= kWidth;
    if (d < kHeight) return {3 + kWidth, 4 + d};
    d -= kHeight;
    if (d < kWidth) return {3 + kWidth - d, 4 + kHeight};
    return {3, 4 + kHeight - (d - kWidth)};
  }
  double heading(double t) const {
    const double d = std::fmod(t, 2 * (kWidth + kHeight));
    constexpr double kQuarter = 1.5707963267948966;
    if (d < kWidth) return 0;
    if (d < kWidth + kHeight) return kQuarter;
    if (d < 2 * kWidth + kHeight) return 2 * kQuarter;
    return -kQuarter;
  }
};

inline __KVRARCoordinator::__KVRARPosition sessionPose(const ArAlignment& alignment, const RectangleWalk& walk,
                                                      double t) {
  const __KVRPoint session = alignment.toSession(walk.position(t));
  return {session.x, session.y, KVR::wrapAngle(walk.heading(t) - alignment.rotation), t};
}

// A library position on level 0 of building 10 of site 1. heading -999999 for none.
inline __KVRARCoordinator::__KVRKavlorPosition libraryPositionAt(double x, double y, double heading = -999999,
                                                                 int headingAccuracyClass = 0) {
  __KVRARCoordinator::__KVRKavlorPosition position;
  position.x = x;
  position.y = y;
  position.levelIndex = 0;
  position.siteId = 1;
  position.buildingId = 10;
  position.heading = heading;
  position.headingAccuracy = 0.1;
  position.headingAccuracyClass = headingAccuracyClass;
  return position;
}

// The library's position of the walk: the true one with normal noise of the given deviation.
inline __KVRARCoordinator::__KVRKavlorPosition libraryPosition(const RectangleWalk& walk, double t, double noise,
                                                               __KVRRandom& random, double heading,
                                                               int headingAccuracyClass) {
  const __KVRPoint truth = walk.position(t);
  const double x = truth.x + noise * random.normal();
  const double y = truth.y + noise * random.normal();
  __KVRARCoordinator::__KVRKavlorPosition position = libraryPositionAt(x, y, heading, headingAccuracyClass);
  position.accuracy = noise;
  position.time = t;
  return position;
}

}  // namespace KVR::test
