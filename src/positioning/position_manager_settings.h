// The position manager's reads of its configuration: the typed items of the "PositionManager" and
// "Geofence" sections, read at every use, and the conversion of a period in seconds.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

#include "configuration/configuration.h"

namespace KVR {

inline double positionReal(const __KVRConfiguration& configuration, int key, double fallback) {
  return configuration._positionManager->get<double, __KVRFloat>(key, fallback);
}
inline bool positionFlag(const __KVRConfiguration& configuration, int key, bool fallback) {
  return configuration._positionManager->get<bool, __KVRBoolean>(key, fallback);
}
inline long long positionInteger(const __KVRConfiguration& configuration, int key, long long fallback) {
  return configuration._positionManager->get<long long, __KVRInteger>(key, fallback);
}
inline double geofenceReal(const __KVRConfiguration& configuration, int key, double fallback) {
  return configuration._geofenceManager->get<double, __KVRFloat>(key, fallback);
}

// Truncated to whole microseconds; a value that is not finite, or beyond the range, gives 0, which the
// timer refuses with a warning.
inline std::chrono::microseconds secondsToMicroseconds(double seconds) {
  const double microseconds = std::trunc(seconds * 1000000.0);
  if (!(std::fabs(microseconds) < 9.2e18)) return std::chrono::microseconds(0);
  return std::chrono::microseconds(static_cast<int64_t>(microseconds));
}

}  // namespace KVR
