// Sets the process's local time zone (TZ) while an instance lives, for tests of local-time texts.
// Not thread-safe: only for tests that run no other threads meanwhile.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace KVR::test {

class TimeZoneOverride {
 public:
  explicit TimeZoneOverride(const char* zone) {
    if (const char* previous = std::getenv("TZ")) _previous = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZoneOverride() {
    if (_previous) {
      setenv("TZ", _previous->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZoneOverride(const TimeZoneOverride&) = delete;
  TimeZoneOverride& operator=(const TimeZoneOverride&) = delete;

 private:
  std::optional<std::string> _previous;
};

}  // namespace KVR::test
