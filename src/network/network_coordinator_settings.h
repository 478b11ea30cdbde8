// __KVRNetworkCoordinatorSettings: the tunables of the network coordinator, the items 3 to 8 of the
// data manager's configuration section, as plain values, and the coordinator's own transfer limits. The
// core object fills them from the section and hands them to the coordinator; the coordinator checks
// the periods before it uses them and keeps the values it accepted. A plain value, copied freely.
#pragma once

#include <cstddef>
#include <cstdint>

#include "network/transfer_limits.h"

struct __KVRNetworkCoordinatorSettings {
  // Seconds between two cycles.
  double _networkCoordinatorDispatchPeriod = 0.1;
  // Packages in flight at once; read only when the coordinator is made.
  int32_t _networkCoordinatorCountPackageSlots = 4;
  // Seconds of back-off per failed attempt.
  double _networkCoordinatorFlushingPeriod = 5.0;
  int32_t _networkCoordinatorGoodStreakThreshold = 2;
  int32_t _networkCoordinatorBadStreakThreshold = 10;
  // Seconds between two status lines.
  double _networkCoordinatorStatusReportPeriod = 60.0;
  // What one transfer may cost. Not items of the section; whoever makes the settings keeps the
  // defaults unless it has reason not to.
  __KVRTransferLimits _transferLimits;

  // A period that is finite, at least one microsecond once truncated to whole microseconds, and at
  // most 10^12 seconds (so that adding it to a time point cannot overflow).
  static bool isUsablePeriod(double seconds);
  // The dispatch period truncated to whole microseconds.
  int64_t dispatchPeriodMicroseconds() const;
  // The flushing period in cycles, rounded half away from zero; at least 1.
  int64_t flushCycles() const;
  // The status report period in cycles, rounded the same way; at least 1.
  int64_t reportInterval() const;
};
