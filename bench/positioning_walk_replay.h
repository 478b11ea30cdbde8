// One replay of the sample walk: the streams of one seed (beacon sightings of the radio model, motion
// samples at 50 Hz, altitude at 25 Hz, satellite fixes at 1 Hz) fed through the core's location and
// sensor data suppliers to a position manager of its own over the core's managers, on the library's
// clock set to each sample's time; the manager's timer and both engines' timers tick by hand at their
// configured periods. Every calculated location and raw location the manager advertises is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "beacon_radio.h"
#include "input/model/beacon_data.h"
#include "input/model/gps_location.h"
#include "input/model/sensor_data.h"
#include "positioning_walk_site.h"
#include "sample_walk.h"
#include "site_plan.h"
#include "walk_metrics.h"
#include "walk_streams.h"

namespace KVR::bench {

using KVR::test::makeWalkStreams;
using KVR::test::StreamSettings;
using KVR::test::WalkStreams;

struct ReplayResult {
  std::vector<KVR::test::EstimatedFix> fixes;
  std::vector<KVR::test::EstimatedFix> rawFixes;  // the raw locations, stamped when advertised
  int levelChanges = 0;                           // level-change events heard
  // CPU time of the manager's and the engines' threads and of the caller inside the suppliers.
  double cpuSeconds = 0;
  double simulatedSeconds = 0;
};

ReplayResult replayWalk(WalkSite& site, const KVR::test::SitePlan& plan, const WalkStreams& streams, uint32_t seed);

}  // namespace KVR::bench
