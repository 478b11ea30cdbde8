// The one way to read a configuration number that becomes a count, a size, an index or a duration.
// Downloaded settings may hold any number; the reader states the range it can use, and a value
// outside it gives a warning and the nearer bound, a real value that is not a number the fallback.
// So no such setting reaches a cast as NaN, an infinity or a value beyond the target's range, and
// none makes unbounded work. The warning is given once per item and value, as readers may read on
// every tick. Callable from any thread.
#pragma once

#include <chrono>
#include <cstdint>

class __KVRConfigurationSection;

namespace KVR {

// An integer item within [minimum, maximum]; fallback when the section has no such item.
long long boundedIntegerItem(const __KVRConfigurationSection& section, int key, long long fallback, long long minimum,
                             long long maximum);

// A real item within [minimum, maximum]; fallback when it is not a number or no such item.
double boundedRealItem(const __KVRConfigurationSection& section, int key, double fallback, double minimum,
                       double maximum);

// A real item of seconds within [minimumSeconds, maximumSeconds], as whole microseconds.
std::chrono::microseconds boundedSecondsItem(const __KVRConfigurationSection& section, int key, double fallbackSeconds,
                                             double minimumSeconds, double maximumSeconds);

// Ten years: far beyond any period or age a setting means, and "now" plus it stays far inside the
// 64-bit microsecond range of the clocks.
constexpr double kLongestSettingSeconds = 10.0 * 365.25 * 24 * 3600;
// The shortest period of a component's timer: twenty ticks a second is more than any calculation needs.
constexpr double kShortestTickSeconds = 0.05;
// A particle filter's particles: far above any filter's need, yet their memory stays a few megabytes.
constexpr long long kMostParticles = 100000;

}  // namespace KVR
