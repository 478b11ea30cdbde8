// One replay of a sample walk: the streams of one seed (beacon sightings of the radio model, motion
// samples at 50 Hz, altitude at 25 Hz, satellite fixes at 1 Hz) fed through the core's location and
// sensor data suppliers to a position manager of its own over the core's managers, on the library's
// clock set to each sample's time; the manager's timer and both engines' timers tick by hand at their
// configured periods. Every calculated location and every raw engine position the manager advertises
// is kept. A caller may listen to the manager too, and work after each slot of walk time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/kavlor.h"
#include "site_plan.h"
#include "walk_metrics.h"
#include "walk_streams.h"

class __KVRPositionManager;

namespace KVR::test {

struct ReplayResult {
  std::vector<EstimatedFix> fixes;
  std::vector<EstimatedFix> rawFixes;  // the raw engine's positions, stamped when calculated
  int levelChanges = 0;                // level-change events heard
  // CPU time of the manager's and the engines' threads and of the caller inside the suppliers.
  double cpuSeconds = 0;
  double simulatedSeconds = 0;
};

struct ReplayHooks {
  // Once the manager has started, before the first sample.
  std::function<void(__KVRPositionManager&)> started;
  // After each slot's samples and ticks, with the library's clock at the slot's end.
  std::function<void(__KVRTime::TimePoint)> slotEnded;
};

ReplayResult replayWalk(__Kavlor& core, const SitePlan& plan, const WalkStreams& streams, uint32_t seed,
                        const ReplayHooks& hooks = {});

}  // namespace KVR::test
