// The WGS84 ellipsoid constants of the library's geodesy, exactly as stored data and the reference
// tests expect them (derived values are written out, not recomputed, so every build rounds alike).
#pragma once

#include "foundation/angle.h"

namespace KVR::wgs84 {

using KVR::kPi;
constexpr double kDegreesToRadians = 0.017453292519943295;  // the single factor of the geodesic formula

constexpr double kSemiMajorAxis = 6378137.0;                   // a, metres
constexpr double kSemiMinorAxis = 6356752.31424518;            // b, metres
constexpr double kEccentricitySquared = 0.006694379990141089;  // e2
constexpr double kOneMinusEccentricitySquared = 0.9933056200098589;
constexpr double kBowringNumerator = 42841.31151331212;    // e'2 x b, metres
constexpr double kBowringDenominator = 42697.67270717851;  // e2 x a, metres
constexpr double kFlattening = 0.0033528106647473664;      // f
constexpr double kOneMinusFlattening = 0.9966471893352526;
constexpr double kFlatteningSixteenth = 0.0002095506665467104;
constexpr double kSecondEccentricitySquared = 0.006739496742276239;  // e'2

inline double toRadians(double degrees) { return degrees * kPi / 180.0; }
inline double toDegrees(double radians) { return radians / kPi * 180.0; }

}  // namespace KVR::wgs84
