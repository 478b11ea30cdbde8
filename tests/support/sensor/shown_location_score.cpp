/*
 * Scores fixes against the truth record in two passes. The first goes over the fixes, looks up the
 * truth at each one's time and files the planar error under inside or outside. The second goes
 * over the exits found in the truth and searches the fixes for the Outdoor one that follows. Both
 * fill one ShownScore, whose plain counts and error lists let add() pool several scores without
 * averaging averages.
 */
#include "shown_location_score.h"

#include <algorithm>
#include <cmath>

namespace KVR::test {

namespace {

double secondsBetween(__KVRTime::TimePoint from, __KVRTime::TimePoint to) {
  return static_cast<double>((to - from).count()) / 1e6;
}

// On the bridge the level verdict stands in for the building's, so there both right counts rise
// together or not at all.
bool isRightBuilding(const EstimatedFix& fix, const TruthRecord& truth, const SampleWalk::Bridge& bridge) {
  if (truth.isOnBridge) return isRightLevel(fix, truth, bridge);
  return fix.building == truth.building;
}

// The negated test drops a NaN accuracy along with zero and negative ones. An accuracy of 5 m
// covers an error of exactly 5 m, but not one of 5.1 m.
void countCoverage(const EstimatedFix& fix, double error, int& stated, int& covered) {
  if (!(fix.accuracy > 0)) return;
  ++stated;
  if (error <= fix.accuracy) ++covered;
}

// The exits: the first truth sample outside after one inside.
std::vector<__KVRTime::TimePoint> exitsOf(const std::vector<TruthRecord>& truth) {
  std::vector<__KVRTime::TimePoint> exits;
  for (std::size_t i = 1; i < truth.size(); ++i) {
    if (isInside(truth[i - 1]) && !isInside(truth[i])) exits.push_back(truth[i].time);
  }
  return exits;
}

}  // namespace

void ShownScore::add(const ShownScore& other) {
  insideErrors.insert(insideErrors.end(), other.insideErrors.begin(), other.insideErrors.end());
  judgedLevels += other.judgedLevels;
  rightLevels += other.rightLevels;
  judgedBuildings += other.judgedBuildings;
  rightBuildings += other.rightBuildings;
  wrongTypes += other.wrongTypes;
  insideStated += other.insideStated;
  insideCovered += other.insideCovered;
  outsideStated += other.outsideStated;
  outsideCovered += other.outsideCovered;
  outsideIndoorErrors.insert(outsideIndoorErrors.end(), other.outsideIndoorErrors.begin(),
                             other.outsideIndoorErrors.end());
  outdoorAfterExit.insert(outdoorAfterExit.end(), other.outdoorAfterExit.begin(), other.outdoorAfterExit.end());
}

ShownScore scoreShown(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                      const SampleWalk::Bridge& bridge) {
  ShownScore score;
  if (truth.empty()) return score;
  for (const EstimatedFix& fix : fixes) {
    if (std::isnan(score.firstIndoor) && fix.type == FixType::Indoor) {
      score.firstIndoor = secondsBetween(truth.front().time, fix.time);
    }
    const TruthRecord t = truthAt(truth, fix.time);
    const double error = std::hypot(fix.x - t.x, fix.y - t.y);
    if (!isInside(t)) {
      if (fix.type == FixType::Indoor) score.outsideIndoorErrors.push_back(error);
      countCoverage(fix, error, score.outsideStated, score.outsideCovered);
      continue;
    }
    // A fix during a ride enters neither the errors nor the counts, though firstIndoor above has
    // already seen it.
    if (t.inPortal) continue;
    score.insideErrors.push_back(error);
    if (!fix.isScored()) ++score.wrongTypes;
    ++score.judgedLevels;
    if (isRightLevel(fix, t, bridge)) ++score.rightLevels;
    ++score.judgedBuildings;
    if (isRightBuilding(fix, t, bridge)) ++score.rightBuildings;
    countCoverage(fix, error, score.insideStated, score.insideCovered);
  }
  for (const __KVRTime::TimePoint exit : exitsOf(truth)) {
    // Takes the first match in list order, so the fixes must be sorted by time. Each exit is
    // searched for on its own: with exits at 10 s and 30 s and the first Outdoor fix at 40 s, the
    // waits are 30 s and 10 s.
    const auto outdoor = std::find_if(fixes.begin(), fixes.end(), [&](const EstimatedFix& fix) {
      return fix.time >= exit && fix.type == FixType::Outdoor;
    });
    score.outdoorAfterExit.push_back(outdoor == fixes.end() ? -1 : secondsBetween(exit, outdoor->time));
  }
  return score;
}

}  // namespace KVR::test
