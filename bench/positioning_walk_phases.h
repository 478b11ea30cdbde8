// The walk bench's map of where the error is: the scored locations of many runs split by the phase of
// the walk the walker was in at their time. A phase is one of the walk's segments; the locations taken
// while the walker is outside (off the bridge) form a phase of their own ahead of them, whatever the
// segment, so that the entry segment holds only what follows the door. Rides count here too.
#pragma once

#include <string>
#include <vector>

#include "sample_walk.h"
#include "walk_metrics.h"

namespace KVR::bench {

class WalkPhases {
 public:
  explicit WalkPhases(const std::vector<KVR::test::WalkSegment>& segments);

  // The scored locations of one run against its truth record.
  void add(const std::vector<KVR::test::TruthRecord>& truth, const std::vector<KVR::test::EstimatedFix>& fixes);
  void add(const WalkPhases& other);

  // One line per phase that has locations: p50/p75/p95 and the number of locations.
  void print() const;

 private:
  struct Phase {
    std::string name;
    std::vector<double> errors;
  };
  std::vector<Phase> _phases;  // outside first, then the segments in their order
};

}  // namespace KVR::bench
