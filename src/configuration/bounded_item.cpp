/*
 * Reads numeric configuration items and forces them into a range given by the caller, so that a
 * bad setting yields a usable value instead of an error. The integer and real readers return a
 * value in range untouched; otherwise they pick a substitute and log a warning once per section,
 * item and value. The seconds reader builds on the real one and converts its result.
 */
#include "configuration/bounded_item.h"

#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "configuration/configuration_section.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"

namespace {

// Enough for every item of every section to be out of range with a few values each.
constexpr size_t kMostWarningsRemembered = 4096;

// True the first time this item of this section is reported with this value.
bool isFirstReport(const __KVRConfigurationSection& section, int key, double value) {
  static std::mutex mutex;
  // The value is kept as text because a NaN key would break the set's ordering. to_string writes
  // six decimals, so values that differ only beyond them count as one report.
  static std::set<std::tuple<std::string, int, std::string>> reported;
  std::lock_guard<std::mutex> lock(mutex);
  // Once the set is full, new values are no longer reported; they are still clamped.
  if (reported.size() >= kMostWarningsRemembered) return false;
  return reported.emplace(section._identifier, key, std::to_string(value)).second;
}

void warnOutOfRange(const __KVRConfigurationSection& section, int key, double value, double minimum, double maximum,
                    double used) {
  // The lock is released when this call returns, so logging happens outside it.
  if (!isFirstReport(section, key, value)) return;
  KVR_LOG_WARNING("Configuration item %s of %s is %g, outside [%g, %g]; using %g", section.getName(key).c_str(),
                  section._identifier.c_str(), value, minimum, maximum, used);
}

}  // namespace

namespace KVR {

long long boundedIntegerItem(const __KVRConfigurationSection& section, int key, long long fallback, long long minimum,
                             long long maximum) {
  const long long value = section.get<long long, __KVRInteger>(key, fallback);
  if (value >= minimum && value <= maximum) return value;
  // For a range of 0 to 100, -5 becomes 0 and 250 becomes 100.
  const long long used = value < minimum ? minimum : maximum;
  warnOutOfRange(section, key, static_cast<double>(value), static_cast<double>(minimum), static_cast<double>(maximum),
                 static_cast<double>(used));
  return used;
}

double boundedRealItem(const __KVRConfigurationSection& section, int key, double fallback, double minimum,
                       double maximum) {
  const double value = section.get<double, __KVRFloat>(key, fallback);
  // NaN fails both comparisons and so goes on to the substitution below.
  if (value >= minimum && value <= maximum) return value;
  // NaN has no nearer bound, so the fallback is used as given, without a range check; callers
  // should pass one inside the range. Infinities go to the bound on their side.
  const double used = std::isnan(value) ? fallback : (value < minimum ? minimum : maximum);
  warnOutOfRange(section, key, value, minimum, maximum, used);
  return used;
}

std::chrono::microseconds boundedSecondsItem(const __KVRConfigurationSection& section, int key, double fallbackSeconds,
                                             double minimumSeconds, double maximumSeconds) {
  // Bounding comes before the conversion, so the caller's limits also cap the microsecond count:
  // 0.5 s becomes 500000.
  const double seconds = boundedRealItem(section, key, fallbackSeconds, minimumSeconds, maximumSeconds);
  return std::chrono::microseconds(checkedIntegerFromDouble<long long>(seconds * 1e6));
}

}  // namespace KVR
