// The system's time value: microseconds of the system clock since 1970-01-01 00:00:00 UTC.
// Every "now" of the library reads one process-wide clock, which tests may replace.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace __KVRTime {

// Signed 64-bit microseconds.
using Duration = std::chrono::duration<int64_t, std::micro>;
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Duration>;

// The current time of the process-wide clock (the system clock unless a test replaced it).
TimePoint now();

// The system clock itself, for code that must not follow a replaced clock.
TimePoint systemNow();

// Replaces the clock behind now(); null restores the system clock. For tests.
using ClockFunction = TimePoint (*)();
void setClock(ClockFunction clock);

inline int64_t microseconds(TimePoint time) { return time.time_since_epoch().count(); }
// The duration, or the time since 1970, in seconds.
inline double seconds(Duration duration) { return static_cast<double>(duration.count()) / 1000000.0; }
inline double seconds(TimePoint time) { return seconds(time.time_since_epoch()); }
// Whether the time was set: the library's unset time is 1970 itself.
inline bool isSet(TimePoint time) { return time.time_since_epoch().count() != 0; }
inline TimePoint fromMicroseconds(int64_t microseconds) { return TimePoint(Duration(microseconds)); }

// The local-time text of a time point for log lines and object texts: the whole second (rounded down)
// in the device's time zone, as strftime "%c" writes it (24 characters such as
// "Tue Nov 14 22:13:20 2023" in the C locale); empty when it does not fit in 29 characters.
std::string toString(TimePoint time);

}  // namespace __KVRTime
