// An SVG picture of one replayed walk over the site's outline: one panel per floor height of the site
// (on the sample site the ground floor of A with the forecourt, A's first floor, B's ground floor, and
// A's second floor with the bridge and B's upper floor), each with the outlines and obstacles of its levels, the true
// track and the calculated locations placed on it (indoor ones and the others in two colours).
#pragma once

#include <string>
#include <vector>

#include "sample_walk.h"
#include "site_plan.h"
#include "walk_metrics.h"

namespace KVR::bench {

// Writes the picture; false when the file cannot be written.
bool writeWalkPlot(const std::string& path, const KVR::test::SitePlan& plan,
                   const std::vector<KVR::test::TruthRecord>& truth,
                   const std::vector<KVR::test::EstimatedFix>& fixes, const std::string& title);

}  // namespace KVR::bench
