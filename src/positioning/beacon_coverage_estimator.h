// __KVRBeaconCoverageEstimator: how well the recent beacons of the current building cover the user,
// the sum of their closeness weighted by freshness; the indoor and outdoor decision compares it with a
// threshold. Used only on the position manager's queue.
#pragma once

#include <memory>
#include <unordered_map>

#include "configuration/position_manager_configuration.h"
#include "foundation/time.h"
#include "fusion/internal_beacon_data.h"

class __KVRBeaconCoverageEstimator {
 public:
  explicit __KVRBeaconCoverageEstimator(std::shared_ptr<__KVRConfigurationSection> configuration);

  void updateConfiguration(std::shared_ptr<__KVRConfigurationSection> configuration) {
    _configuration = std::move(configuration);
  }
  // Inserts the measurement, or replaces the one of the same beacon.
  void addMeasurement(const __KVRInternalBeaconData& measurement);
  // Ages the entries, drops the expired ones and sums the rest.
  double calculateCoverageMetric(__KVRTime::TimePoint now);
  // The metric at or above the threshold, remembering since when it has been so at every evaluation.
  bool isAtLeast(double threshold, __KVRTime::TimePoint now);
  // Whether the last evaluations have found it high for highBeaconCoverageHoldDuration or more. Faint
  // beacons through a facade add up to a high metric some metres before a door, and a single
  // evaluation can be lifted by fading; an entrance shows as high coverage that holds for a few raw
  // positions (one a second).
  bool hasStayedHigh(__KVRTime::TimePoint now) const;

  std::shared_ptr<__KVRConfigurationSection> _configuration;
  double _windowDuration;
  std::unordered_map<__KVRBeaconIdentity, __KVRInternalBeaconData> _measurements;
  __KVRTime::TimePoint _highSince;  // 0 while the last evaluation was below the threshold
};
