// The accuracy measures of a replayed walk against its truth record. Horizontal errors are those of
// the active indoor locations against the truth interpolated at their time stamps, without the first
// 5 s after the first indoor location; those taken while the walker is inside a portal (an elevator
// ride) are kept apart. The level and the building are judged on every indoor location: on the bridge
// both levels it joins count as right; the level is not judged while the truth is outdoors.
#pragma once

#include <limits>
#include <vector>

#include "foundation/time.h"
#include "sample_walk.h"

namespace KVR::test {

// One location as the bench received it, in the plan's metres.
struct EstimatedFix {
  __KVRTime::TimePoint time;
  double x, y;
  int building, level;
  bool isIndoor;
  bool isActive;
  double compassHeading;  // radians clockwise from north, -999999 none
  const char* kind = "";  // for listings: the location type, or "raw"
};

struct WalkScore {
  std::vector<double> errors;        // m, judged indoor locations
  std::vector<double> insideErrors;  // m, those of them while the walker is inside (or on the bridge)
  std::vector<double> portalErrors;  // m, inside a portal
  std::vector<double> rawErrors;     // m, raw locations while the walker is inside, out of portals
  int judgedLevels = 0, rightLevels = 0;
  int judgedBuildings = 0, rightBuildings = 0;
  // s from the first truth sample inside to the first indoor location (negative: declared indoors
  // before the door); NaN when either never happens.
  double firstIndoorFixDelay = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> levelChangeLatencies;  // s, one per arrival on a new level; -1 when never reported
  std::vector<double> headingErrors;         // degrees, while walking
};

// The truth at the time: positions interpolated, labels of the sample before it.
TruthRecord truthAt(const std::vector<TruthRecord>& truth, __KVRTime::TimePoint time);

WalkScore scoreWalk(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                    const SampleWalk::Bridge& bridge, const std::vector<EstimatedFix>& rawFixes = {});

// The errors of the locations with coordinates taken while the walker is inside (or on the bridge) and
// not in a portal, whatever their kind: for the raw locations beside the calculated ones.
std::vector<double> errorsInside(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes);

// The p-quantile (p in [0, 1]) with linear interpolation between the closest ranks; -1 for no values.
double quantile(std::vector<double> values, double p);

}  // namespace KVR::test
