// The walk bench's summary lines for scripts: one per walk over its seeds, from what the visitor is
// shown (every location while inside, whatever its type; outside apart), and one over a set of walks
// with the worst of each figure.
//   summary walk=<name> site=<name> seeds=<n> first=<N> p50=<m> p75=<m> p95=<m> level=<%> building=<%>
//           locked=<runs> covered=<%> covered_outside=<%> fixes=<n> wrong_type=<n> first_indoor=<s>
//           outside_indoor=<n> outside_indoor_p50=<m> outdoor_after_exit=<s>
//   summary walks=<n> seeds=<n> first=<N> worst_p75=<m> worst_p95=<m> worst_level=<%>
//           covered=<lowest>-<highest> locked=<runs> worst_first_indoor=<s> worst_outdoor_after_exit=<s>
// first_indoor is the latest over the seeds of the seconds from the start to the first Indoor
// location, outdoor_after_exit the latest from an exit until the location turns Outdoor ("never" when
// a run never turns); "-" where nothing is measured.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shown_location_score.h"

namespace KVR::bench {

// One walk over its seeds.
class WalkSummary {
 public:
  WalkSummary(std::string walk, std::string site) : _walk(std::move(walk)), _site(std::move(site)) {}

  void add(const KVR::test::ShownScore& run, bool locked);
  void print(int seeds, int firstSeed) const;

  double p75() const;
  double p95() const;
  double level() const;    // %, -1 none judged
  double covered() const;  // %, inside, -1 none stated
  int lockedRuns() const { return _locked; }
  // s; -1 nothing measured, +inf a run that never reached it.
  double latestFirstIndoor() const;
  double latestOutdoorAfterExit() const;

 private:
  std::string _walk, _site;
  KVR::test::ShownScore _score;
  std::vector<double> _firstIndoor;  // per run, NaN none
  int _locked = 0;
};

// The last line over the walks of a set.
void printSetSummary(const std::vector<WalkSummary>& walks, int seeds, int firstSeed);

}  // namespace KVR::bench
