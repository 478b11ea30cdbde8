#include "network/network_coordinator_settings.h"

#include <cmath>

#include "foundation/number_conversion.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;
// Far beyond any real period, yet "now" plus it stays well inside the 64-bit microsecond range.
constexpr double kLongestPeriodSeconds = 1e12;

// Whole cycles of `seconds` at the dispatch period; out-of-range quotients are clamped, never cast.
int64_t cyclesOf(double seconds, double dispatchPeriod) {
  const long long cycles = KVR::checkedIntegerFromDouble<long long>(std::round(seconds / dispatchPeriod));
  return cycles <= 0 || cycles == KVR::kUnsetInteger ? 1 : static_cast<int64_t>(cycles);
}

}  // namespace

bool __KVRNetworkCoordinatorSettings::isUsablePeriod(double seconds) {
  return std::isfinite(seconds) && seconds * kMicrosecondsPerSecond >= 1.0 && seconds <= kLongestPeriodSeconds;
}

int64_t __KVRNetworkCoordinatorSettings::dispatchPeriodMicroseconds() const {
  return KVR::checkedIntegerFromDouble<long long>(_networkCoordinatorDispatchPeriod * kMicrosecondsPerSecond);
}

int64_t __KVRNetworkCoordinatorSettings::flushCycles() const {
  return cyclesOf(_networkCoordinatorFlushingPeriod, _networkCoordinatorDispatchPeriod);
}

int64_t __KVRNetworkCoordinatorSettings::reportInterval() const {
  return cyclesOf(_networkCoordinatorStatusReportPeriod, _networkCoordinatorDispatchPeriod);
}
