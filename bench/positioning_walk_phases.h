// The walk bench's map of where the error is: the scored locations of many runs split by the phase of
// the walk the walker was in at their time. A phase is one of the walk's segments; the locations taken
// while the walker is outside (off the bridge) form a phase of their own ahead of them, whatever the
// segment, so that the entry segment holds only what follows the door. Rides count here too, out of
// the level's share.
#pragma once

#include <string>
#include <vector>

#include "sample_walk.h"
#include "walk_metrics.h"

namespace KVR::bench {

class WalkPhases {
 public:
  WalkPhases(const std::vector<KVR::test::WalkSegment>& segments, const KVR::test::SampleWalk::Bridge& bridge);

  // The scored locations of one run against its truth record.
  void add(const std::vector<KVR::test::TruthRecord>& truth, const std::vector<KVR::test::EstimatedFix>& fixes);
  void add(const WalkPhases& other);

  // One line per phase that has locations: p50/p75/p95, the number of locations and the share of
  // those whose level is judged that are on the right level.
  void print() const;

 private:
  struct Phase {
    std::string name;
    std::vector<double> errors;
    int judgedLevels = 0, rightLevels = 0;
  };
  KVR::test::SampleWalk::Bridge _bridge;
  std::vector<Phase> _phases;  // outside first, then the segments in their order
};

}  // namespace KVR::bench
