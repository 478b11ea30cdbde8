// What the visitor is shown, measured against the truth record. Inside (the bridge counts, rides
// apart) every location counts whatever its type: one typed Outdoor or Unknown while the walker is
// inside counts with its error and as a wrong type, its level and building judged as they stand (an
// Outdoor one names none). Outside is
// scored apart: the locations typed Indoor there (count and error), and the seconds from each exit
// until the location turns Outdoor. Inside and outside apart, the share of locations whose true error
// is within the accuracy they state.
#pragma once

#include <limits>
#include <vector>

#include "sample_walk.h"
#include "walk_metrics.h"

namespace KVR::test {

struct ShownScore {
  std::vector<double> insideErrors;  // m, every location while inside, out of rides
  int judgedLevels = 0, rightLevels = 0;
  int judgedBuildings = 0, rightBuildings = 0;
  int wrongTypes = 0;                       // inside, typed other than Indoor or Transition
  int insideStated = 0, insideCovered = 0;  // locations with an accuracy; those within it
  int outsideStated = 0, outsideCovered = 0;
  std::vector<double> outsideIndoorErrors;  // m, typed Indoor while the walker is outside
  // s from the first truth sample to the first Indoor location; NaN when there is none.
  double firstIndoor = std::numeric_limits<double>::quiet_NaN();
  // s from each exit to the first Outdoor location after it; -1 when none follows.
  std::vector<double> outdoorAfterExit;

  void add(const ShownScore& other);
};

ShownScore scoreShown(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                      const SampleWalk::Bridge& bridge);

}  // namespace KVR::test
