// The app's situation as the library sees it: the app state reported by the Java layer, the app state
// the library works with, the charging state and the performance mode. Plain integers; the Java layer
// defines the meaning of the native states, the library only maps them.
#pragma once

#include <string>

// As the Java layer reports it, 1 to 8; other values are accepted and ignored.
using __KVRNativeAppState = int;

// As the library uses it: 0 none yet, 2 foreground, 3 background; 1 and 4 are the Java layer's.
using __KVRAppState = int;

// Stored and returned unchanged.
using __KVRChargingState = int;

enum class __KVRPerformanceMode : int {
  Unknown = 0,
  HighPerformance = 1,
  BatterySaving = 2,
};

// "HighPerformance", "BatterySaving" or "Unknown", compared without regard to ASCII case; any other
// text logs a warning and gives Unknown.
__KVRPerformanceMode __KVRPerformanceModeFromString(const std::string& text);

namespace KVR {

// "BatterySaving", "HighPerformance", and "Unknown" for every other value.
const char* performanceModeName(__KVRPerformanceMode mode);

}  // namespace KVR
