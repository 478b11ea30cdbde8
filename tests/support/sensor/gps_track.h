// Satellite fixes of a walk of the sample site, once a second: in the open (more than 10 m from every
// facade) accuracy 5 m with an error of deviation 3 m per axis, near a facade or between the buildings
// 12 m and 6 m; for 8 s after entering a building fixes go on with accuracy 30-50 m and deviation 15 m,
// then stop; they come back 5 s after leaving. A walk that starts inside gets what a phone has there:
// at once one stale fix (accuracy 65-97 m, 30 m off), then weak ones every 4 s for 12 s while the
// walker stays in (accuracy 40-60 m, deviation 20 m). The error is one first-order autoregressive process
// per axis (time constant 20 s) scaled by the zone's deviation. Drawn from the seed.
#pragma once

#include <cstdint>
#include <vector>

#include "input_model/gps_location.h"
#include "sample_walk.h"
#include "site_plan.h"

namespace KVR::test {

struct GpsOptions {
  uint32_t seed = 1;
};

std::vector<__KVRGpsLocation> makeGpsFixes(const std::vector<TruthRecord>& truth, const SitePlan& plan,
                                           const GpsOptions& options = {});

}  // namespace KVR::test
