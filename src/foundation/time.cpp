#include "foundation/time.h"

#include <atomic>
#include <ctime>

namespace __KVRTime {

namespace {
std::atomic<ClockFunction> replacedClock{nullptr};
}  // namespace

TimePoint systemNow() {
  return std::chrono::time_point_cast<Duration>(std::chrono::system_clock::now());
}

TimePoint now() {
  ClockFunction clock = replacedClock.load(std::memory_order_acquire);
  return clock ? clock() : systemNow();
}

void setClock(ClockFunction clock) { replacedClock.store(clock, std::memory_order_release); }

std::string toString(TimePoint time) {
  constexpr size_t kBufferSize = 30;
  std::time_t seconds = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::string();
  char buffer[kBufferSize];
  // "%c" is the form asked for: the C library's own date and time text, whatever its year digits.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
  size_t length = std::strftime(buffer, sizeof(buffer), "%c", &local);
#pragma GCC diagnostic pop
  return std::string(buffer, length);
}

}  // namespace __KVRTime
