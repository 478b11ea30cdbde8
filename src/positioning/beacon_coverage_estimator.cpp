/*
 * Keeps the newest measurement of each beacon and reduces them to one number. Storing does no
 * ageing; that happens when the metric is computed, which also rewrites the weights and erases
 * expired entries. isAtLeast computes the metric and records when the present high stretch began.
 * hasStayedHigh reads that moment without evaluating anything, so isAtLeast has to run first for
 * its answer to be current.
 */
#include "positioning/beacon_coverage_estimator.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

}  // namespace

// _configuration is declared before _windowDuration and so is initialised first; the window has to
// be read through the member, because the parameter has already been moved from.
__KVRBeaconCoverageEstimator::__KVRBeaconCoverageEstimator(
    std::shared_ptr<__KVRConfigurationSection> configuration)
    : _configuration(std::move(configuration)),
      _windowDuration(_configuration->get<double, __KVRFloat>(Item::kBeaconCoverageWindowDuration, 10.0)) {}

void __KVRBeaconCoverageEstimator::addMeasurement(const __KVRInternalBeaconData& measurement) {
  _measurements[__KVRBeaconIdentity::of(measurement)] = measurement;
}

double __KVRBeaconCoverageEstimator::calculateCoverageMetric(__KVRTime::TimePoint now) {
  const double exponent = _configuration->get<double, __KVRFloat>(Item::kBeaconCoverageDistanceExponent, -0.1);
  double metric = 0;
  for (auto entry = _measurements.begin(); entry != _measurements.end();) {
    __KVRInternalBeaconData& measurement = entry->second;
    const double age = __KVRTime::seconds(now - measurement.getTimestamp());
    // Freshness falls linearly: with a 10 s window, a measurement 4 s old weighs 0.6 and one of 10
    // s weighs 0 and is dropped.
    measurement._weight = std::max(0.0, 1.0 - age / _windowDuration);
    if (measurement._weight <= 0) {
      // erase returns the following entry, so this path must not advance the iterator again.
      entry = _measurements.erase(entry);
      continue;
    }
    // With the exponent at -0.1, a beacon 10 m away with weight 0.5 adds exp(-1) * 0.5, about
    // 0.18.
    metric += std::exp(measurement._distance * exponent) * measurement._weight;
    ++entry;
  }
  KVR_LOG_VERBOSE("Beacon coverage: %f", metric);
  return metric;
}

bool __KVRBeaconCoverageEstimator::isAtLeast(double threshold, __KVRTime::TimePoint now) {
  const bool high = calculateCoverageMetric(now) >= threshold;
  if (!high) {
    // One evaluation below the threshold discards the whole stretch; the hold time starts over at
    // the next high one.
    _highSince = {};
  } else if (!__KVRTime::isSet(_highSince)) {
    _highSince = now;
  }
  return high;
}

bool __KVRBeaconCoverageEstimator::hasStayedHigh(__KVRTime::TimePoint now) const {
  if (!__KVRTime::isSet(_highSince)) return false;
  return __KVRTime::seconds(now - _highSince) >= KVR::highBeaconCoverageHoldDuration(*_configuration);
}
