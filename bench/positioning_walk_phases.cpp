/*
 * Sorts the position errors of scored fixes into walk phases and prints their quantiles and level
 * shares. The constructor sets up the list of phases, one add() files the fixes of a run by the
 * true position at their time, the other pools the phases of a second object, and print() reads
 * what has gathered.
 */
#include "positioning_walk_phases.h"

#include <cmath>
#include <cstdio>

#include "foundation/number_conversion.h"

namespace KVR::bench {

using KVR::test::quantile;

WalkPhases::WalkPhases(const std::vector<KVR::test::WalkSegment>& segments, const KVR::test::SampleWalk::Bridge& bridge)
    : _bridge(bridge) {
  _phases.push_back({"outside", {}});
  for (const auto& segment : segments) _phases.push_back({segment.label, {}});
}

void WalkPhases::add(const std::vector<KVR::test::TruthRecord>& truth,
                     const std::vector<KVR::test::EstimatedFix>& fixes) {
  for (const auto& fix : fixes) {
    if (!fix.isScored()) continue;
    const KVR::test::TruthRecord t = KVR::test::truthAt(truth, fix.time);
    // Index 0 is the outside phase, so segment n lands at n + 1: segment 2 goes to index 3. A
    // truth that is not inside, or whose segment is negative, goes to 0.
    const std::size_t phase = !KVR::test::isInside(t) || t.segment < 0 ? 0 : static_cast<std::size_t>(t.segment) + 1;
    if (phase >= _phases.size()) continue;
    Phase& into = _phases[phase];
    into.errors.push_back(std::hypot(fix.x - t.x, fix.y - t.y));
    // The error is already stored here, so a fix whose level is not judged still counts in the
    // quantiles but not in the level share.
    if (!KVR::test::isLevelJudged(t)) continue;
    ++into.judgedLevels;
    if (KVR::test::isRightLevel(fix, t, _bridge)) ++into.rightLevels;
  }
}

void WalkPhases::add(const WalkPhases& other) {
  // Phases are matched by index and their names are not compared, so both objects must be built
  // from the same segments.
  for (std::size_t i = 0; i < _phases.size() && i < other._phases.size(); ++i) {
    _phases[i].errors.insert(_phases[i].errors.end(), other._phases[i].errors.begin(), other._phases[i].errors.end());
    _phases[i].judgedLevels += other._phases[i].judgedLevels;
    _phases[i].rightLevels += other._phases[i].rightLevels;
  }
}

void WalkPhases::print() const {
  std::printf("\n%-40s %6s %7s %7s %7s %9s\n", "phase (site's calibration)", "fixes", "p50 m", "p75 m", "p95 m",
              "level ok");
  for (const Phase& phase : _phases) {
    if (phase.errors.empty()) continue;
    char level[16] = "-";
    if (phase.judgedLevels > 0)
      std::snprintf(level, sizeof level, "%.1f %%", 100.0 * phase.rightLevels / phase.judgedLevels);
    std::printf("%-40s %6zu %7.2f %7.2f %7.2f %9s\n", phase.name.c_str(), phase.errors.size(),
                quantile(phase.errors, 0.5), quantile(phase.errors, 0.75), quantile(phase.errors, 0.95), level);
  }
}

}  // namespace KVR::bench
