/*
 * Reduces the scores of many runs to one text line per walk, and many walks to one line of worst
 * figures. add() pools a run into a common score, so quantiles and shares are taken over all runs
 * together and not averaged per run. Within the calculations -1 stands for nothing measured and
 * infinity for an event that did not happen; figure() and latest() turn these into words only when
 * printing.
 */
#include "positioning_walk_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace KVR::bench {

namespace {

// Infinity beats any finite time in std::max, so a single run that never got there decides the
// result.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A share of nothing is -1, which keeps it apart from a true 0 %: 45 of 60 gives 75, 0 of 60 gives
// 0, 0 of 0 gives -1.
double shareOf(int part, int whole) { return whole == 0 ? -1 : 100.0 * part / whole; }

std::string formatted(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "-" for nothing measured (negative), "never" for a run that never got there.
std::string latest(double seconds) {
  if (seconds < 0) return "-";
  if (std::isinf(seconds)) return "never";
  return formatted(seconds, 1);
}

std::string figure(double value, int decimals) { return value < 0 ? "-" : formatted(value, decimals); }

}  // namespace

void WalkSummary::add(const KVR::test::ShownScore& run, bool locked) {
  _score.add(run);
  // Kept per run, since the latest time over the runs is wanted later.
  _firstIndoor.push_back(run.firstIndoor);
  if (locked) ++_locked;
}

double WalkSummary::p75() const { return KVR::test::quantile(_score.insideErrors, 0.75); }
double WalkSummary::p95() const { return KVR::test::quantile(_score.insideErrors, 0.95); }
double WalkSummary::level() const { return shareOf(_score.rightLevels, _score.judgedLevels); }
double WalkSummary::covered() const { return shareOf(_score.insideCovered, _score.insideStated); }

double WalkSummary::latestFirstIndoor() const {
  double worst = -1;
  // NaN must be replaced first: std::max(worst, NaN) returns worst, so the run would silently drop
  // out. Times of 12, NaN and 8.5 give infinity, and no runs at all give -1.
  for (double seconds : _firstIndoor) worst = std::max(worst, std::isnan(seconds) ? kNever : seconds);
  return worst;
}

double WalkSummary::latestOutdoorAfterExit() const {
  double worst = -1;
  // Here a missing turn is marked by a negative value, which std::max would likewise pass over: 4
  // and -1 give infinity, not 4.
  for (double seconds : _score.outdoorAfterExit) worst = std::max(worst, seconds < 0 ? kNever : seconds);
  return worst;
}

void WalkSummary::print(int seeds, int firstSeed) const {
  const auto& s = _score;
  std::printf(
      "summary walk=%s site=%s seeds=%d first=%d p50=%s p75=%s p95=%s level=%s building=%s locked=%d covered=%s "
      "covered_outside=%s fixes=%zu wrong_type=%d first_indoor=%s outside_indoor=%zu outside_indoor_p50=%s "
      "outdoor_after_exit=%s\n",
      _walk.c_str(), _site.c_str(), seeds, firstSeed, figure(KVR::test::quantile(s.insideErrors, 0.5), 2).c_str(),
      figure(p75(), 2).c_str(), figure(p95(), 2).c_str(), figure(level(), 1).c_str(),
      figure(shareOf(s.rightBuildings, s.judgedBuildings), 1).c_str(), _locked, figure(covered(), 1).c_str(),
      figure(shareOf(s.outsideCovered, s.outsideStated), 1).c_str(), s.insideErrors.size(), s.wrongTypes,
      latest(latestFirstIndoor()).c_str(), s.outsideIndoorErrors.size(),
      figure(KVR::test::quantile(s.outsideIndoorErrors, 0.5), 2).c_str(), latest(latestOutdoorAfterExit()).c_str());
}

void printSetSummary(const std::vector<WalkSummary>& walks, int seeds, int firstSeed) {
  double worstP75 = -1, worstP95 = -1, worstLevel = -1, lowest = -1, highest = -1, firstIndoor = -1, exit = -1;
  int locked = 0;
  for (const WalkSummary& walk : walks) {
    worstP75 = std::max(worstP75, walk.p75());
    worstP95 = std::max(worstP95, walk.p95());
    // The worst level is the lowest, so the -1 start cannot simply go into std::min, where it
    // would always win. The first judged walk replaces it and unjudged walks are skipped: 98, -1
    // and 91.5 give 91.5.
    if (walk.level() >= 0) worstLevel = worstLevel < 0 ? walk.level() : std::min(worstLevel, walk.level());
    if (walk.covered() >= 0) {
      lowest = lowest < 0 ? walk.covered() : std::min(lowest, walk.covered());
      // The highest needs no such first case, as any real share is above -1.
      highest = std::max(highest, walk.covered());
    }
    // An infinite time from one walk carries through, so the whole set prints "never".
    firstIndoor = std::max(firstIndoor, walk.latestFirstIndoor());
    exit = std::max(exit, walk.latestOutdoorAfterExit());
    locked += walk.lockedRuns();
  }
  std::printf(
      "summary walks=%zu seeds=%d first=%d worst_p75=%s worst_p95=%s worst_level=%s covered=%s-%s locked=%d "
      "worst_first_indoor=%s worst_outdoor_after_exit=%s\n",
      walks.size(), seeds, firstSeed, figure(worstP75, 2).c_str(), figure(worstP95, 2).c_str(),
      figure(worstLevel, 1).c_str(), figure(lowest, 1).c_str(), figure(highest, 1).c_str(), locked,
      latest(firstIndoor).c_str(), latest(exit).c_str());
}

}  // namespace KVR::bench
