// The accuracy measures of a replayed walk against its truth record. Every location the user sees is
// scored: those typed Indoor or Transition, active or fading. Horizontal errors are measured against
// the truth interpolated at their time stamps; those taken while the walker is inside a portal (a lift or
// stair ride) are kept apart, and those typed Indoor while the walker is outside count in the headline
// and are also kept apart. The level is judged on every scored location out of rides while the walker
// is inside (on the bridge both levels it joins count as right); the building on every Indoor location
// and on the Transition ones while the walker is inside. A run is locked when the heading stays more
// than 90° off for more than 10 s of walking.
#pragma once

#include <limits>
#include <vector>

#include "foundation/time.h"
#include "sample_walk.h"

namespace KVR::test {

// The location types in their numbering.
enum class FixType { Unknown, Outdoor, Transition, Indoor };

// Lower-case name for listings.
const char* nameOf(FixType type);

// One location as the bench received it, in the plan's metres. A raw engine position carries the type
// of the location the manager had calculated last, so that it is judged as that location would be.
struct EstimatedFix {
  __KVRTime::TimePoint time;
  double x, y;
  int building, level;
  FixType type;
  bool isActive;
  double compassHeading;  // radians clockwise from north, -999999 none
  bool isRaw = false;
  double accuracy = -1;  // m, the radius the location states; -1 none

  // Shown to the user as a position in a building: scored.
  bool isScored() const { return type == FixType::Indoor || type == FixType::Transition; }
};

struct WalkScore {
  std::vector<double> errors;         // m, scored locations out of portals
  std::vector<double> insideErrors;   // m, those of them while the walker is inside (or on the bridge)
  std::vector<double> outsideErrors;  // m, those of them typed Indoor while the walker is outside
  std::vector<double> portalErrors;   // m, scored locations inside a portal
  std::vector<double> rawErrors;      // m, raw engine positions judged as the locations are
  int judgedLevels = 0, rightLevels = 0;
  int judgedBuildings = 0, rightBuildings = 0;
  // s from the first truth sample inside to the first Indoor location (negative: declared indoors
  // before the door); NaN when either never happens.
  double firstIndoorFixDelay = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> levelChangeLatencies;  // s, one per arrival on a new level; -1 when never reported
  std::vector<double> headingErrors;         // degrees, while walking
  double longestWrongHeading = 0;            // s of walking, the longest stretch more than 90° off

  bool isLocked() const;
};

// The truth at the time: positions interpolated, labels of the sample before it.
TruthRecord truthAt(const std::vector<TruthRecord>& truth, __KVRTime::TimePoint time);

// Whether the walker is inside a building at the time; the bridge counts.
bool isInside(const TruthRecord& truth);
// The level is judged while the walker is inside (the bridge counts), out of rides: during a ride the
// location keeps the level being left until the ride ends. On the bridge both levels it joins are right.
bool isLevelJudged(const TruthRecord& truth);
bool isRightLevel(const EstimatedFix& fix, const TruthRecord& truth, const SampleWalk::Bridge& bridge);

WalkScore scoreWalk(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                    const SampleWalk::Bridge& bridge, const std::vector<EstimatedFix>& rawFixes = {});

// The p-quantile (p in [0, 1]) with linear interpolation between the closest ranks; -1 for no values.
double quantile(std::vector<double> values, double p);

}  // namespace KVR::test
