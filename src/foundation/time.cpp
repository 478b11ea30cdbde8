#include "foundation/time.h"

#include <atomic>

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

}  // namespace __KVRTime
