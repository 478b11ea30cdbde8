/*
 * Scores a replayed walk by looking up the truth at the time stamp of each scored location and
 * sorting the outcome into error lists, hit counts and delays. Both records must be in time order:
 * the lookup is a binary search, and the searches for a first report or first Indoor location take
 * the earliest match by position. Heading errors also run through a small accumulator that keeps
 * the longest wrong stretch. The lists stay unsorted, as quantile() sorts a copy of its own.
 */
#include "walk_metrics.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_conversion.h"

namespace KVR::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWalkingSpeed = 0.5;  // m/s, above which the heading is judged
constexpr double kWrongHeading = 90;   // degrees
constexpr double kLockedSeconds = 10;  // of walking with the heading wrong
// Walking locations further apart than this (a pause) add no time to a wrong stretch, nor end it.
constexpr double kLocationGap = 1.0;  // s

// The count is divided as microseconds: 1,500,000 gives 1.5 s.
double seconds(__KVRTime::Duration d) { return static_cast<double>(d.count()) / 1e6; }

// Building and level must match as a pair: building A with the level of B's end is no match,
// unless that is also one of the two pairs.
bool isBridgeLevel(const EstimatedFix& fix, const SampleWalk::Bridge& bridge) {
  return (fix.building == bridge.buildingA && fix.level == bridge.levelA) ||
         (fix.building == bridge.buildingB && fix.level == bridge.levelB);
}

// First scored location at or after the time that reports the building and level; -1 when none.
double firstReport(const std::vector<EstimatedFix>& fixes, __KVRTime::TimePoint from, int building, int level) {
  // The time filter keeps a found delay at 0 or more, so -1 can't be mistaken for one.
  for (const EstimatedFix& fix : fixes) {
    if (fix.time >= from && fix.isScored() && fix.building == building && fix.level == level) {
      return seconds(fix.time - from);
    }
  }
  return -1;
}

// The longest stretch of walking time over which the heading error stays above 90°.
class WrongHeadingStretch {
 public:
  void add(__KVRTime::TimePoint time, double error) {
    // Exactly 90° still counts as right, and a single right heading ends the stretch.
    if (error <= kWrongHeading) {
      _stretch = 0;
      _isWrong = false;
      return;
    }
    // The first wrong location only starts the clock. Wrong ones at 0, 0.8, 5 and 5.5 s give 0.8 +
    // 0.5 = 1.3 s: the 4.2 s gap adds nothing, but the stretch goes on.
    if (_isWrong && seconds(time - _last) <= kLocationGap) _stretch += seconds(time - _last);
    _isWrong = true;
    _last = time;
    _longest = std::max(_longest, _stretch);
  }
  double longest() const { return _longest; }

 private:
  bool _isWrong = false;
  __KVRTime::TimePoint _last;
  double _stretch = 0, _longest = 0;
};

}  // namespace

const char* nameOf(FixType type) {
  switch (type) {
    case FixType::Unknown: return "unknown";
    case FixType::Outdoor: return "outdoor";
    case FixType::Transition: return "transition";
    case FixType::Indoor: return "indoor";
  }
  return "?";
}

// Strictly more: a stretch of exactly 10 s is not locked.
bool WalkScore::isLocked() const { return longestWrongHeading > kLockedSeconds; }

// The truth must not be empty. Times before the first or after the last sample get that sample
// unchanged, with its own time stamp.
TruthRecord truthAt(const std::vector<TruthRecord>& truth, __KVRTime::TimePoint time) {
  const auto after = std::lower_bound(truth.begin(), truth.end(), time,
                                      [](const TruthRecord& r, __KVRTime::TimePoint t) { return r.time < t; });
  if (after == truth.begin()) return truth.front();
  if (after == truth.end()) return truth.back();
  const TruthRecord& before = *(after - 1);
  TruthRecord at = before;
  const double span = seconds(after->time - before.time);
  // With samples at 10.00 and 10.02 s, a time of 10.015 s gives f = 0.75. A time equal to a later
  // sample's gives f = 1: that sample's position, but still the labels of the one before.
  const double f = span > 0 ? seconds(time - before.time) / span : 0.0;
  at.time = time;
  at.x = before.x + f * (after->x - before.x);
  at.y = before.y + f * (after->y - before.y);
  return at;
}

bool isInside(const TruthRecord& truth) { return truth.isOnBridge || truth.building != KVR::kUnsetInteger; }

bool isLevelJudged(const TruthRecord& truth) { return isInside(truth) && !truth.inPortal; }

bool isRightLevel(const EstimatedFix& fix, const TruthRecord& truth, const SampleWalk::Bridge& bridge) {
  // The bridge is tested first, so the truth's own building and level play no part there.
  if (truth.isOnBridge) return isBridgeLevel(fix, bridge);
  return fix.building == truth.building && fix.level == truth.level;
}

WalkScore scoreWalk(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                    const SampleWalk::Bridge& bridge, const std::vector<EstimatedFix>& rawFixes) {
  WalkScore score;
  for (const EstimatedFix& raw : rawFixes) {
    // A raw position without coordinates or level is skipped, not counted as an error.
    if (!raw.isScored() || raw.x == KVR::kUnsetCoordinate || raw.level == KVR::kUnsetInteger) continue;
    const TruthRecord t = truthAt(truth, raw.time);
    if (!t.inPortal) score.rawErrors.push_back(std::hypot(raw.x - t.x, raw.y - t.y));
  }
  const auto inside = std::find_if(truth.begin(), truth.end(),
                                   [](const TruthRecord& t) { return t.building != KVR::kUnsetInteger; });
  const auto firstIndoor =
      std::find_if(fixes.begin(), fixes.end(), [](const EstimatedFix& f) { return f.type == FixType::Indoor; });
  // An Indoor location at 37.5 s with the first truth sample inside at 40 s gives -2.5. If either
  // is missing, the delay keeps its NaN.
  if (inside != truth.end() && firstIndoor != fixes.end()) {
    score.firstIndoorFixDelay = seconds(firstIndoor->time - inside->time);
  }
  WrongHeadingStretch wrongHeading;
  for (const EstimatedFix& fix : fixes) {
    if (!fix.isScored()) continue;
    const TruthRecord t = truthAt(truth, fix.time);
    const bool onBridge = t.isOnBridge;
    const bool walkerInside = isInside(t);
    // A Transition location outside is not judged. An Indoor one outside is, and counts as wrong
    // unless its building is unset like the truth's.
    if (fix.type == FixType::Indoor || walkerInside) {
      ++score.judgedBuildings;
      if (onBridge ? isBridgeLevel(fix, bridge) : fix.building == t.building) ++score.rightBuildings;
    }
    if (isLevelJudged(t)) {
      ++score.judgedLevels;
      if (isRightLevel(fix, t, bridge)) ++score.rightLevels;
    }
    const double error = std::hypot(fix.x - t.x, fix.y - t.y);
    (t.inPortal ? score.portalErrors : score.errors).push_back(error);
    if (!t.inPortal && walkerInside) score.insideErrors.push_back(error);
    if (!walkerInside && fix.type == FixType::Indoor) score.outsideErrors.push_back(error);
    if (t.speed > kWalkingSpeed && fix.compassHeading != KVR::kUnsetCoordinate) {
      const double estimated = mathematicalFromCompass(fix.compassHeading);
      // The remainder wraps the difference into ±180°, so 350° against 10° is 20° off, not 340°.
      const double headingError = std::fabs(std::remainder(estimated - t.heading, 2 * kPi)) * 180 / kPi;
      score.headingErrors.push_back(headingError);
      // Only walking locations with a heading get here, so a pause shows up as a time gap, not as
      // a right heading.
      wrongHeading.add(fix.time, headingError);
    }
  }
  score.longestWrongHeading = wrongHeading.longest();
  // Arrivals on a new level, once out of the portal that brought the walker there.
  int building = KVR::kUnsetInteger, level = KVR::kUnsetInteger;
  for (const TruthRecord& t : truth) {
    if (t.building == KVR::kUnsetInteger || t.inPortal) continue;
    if (t.building == building && t.level == level) continue;
    // The first level of the walk sets the reference without a latency. Coming back to an earlier
    // level is a new arrival.
    if (building != KVR::kUnsetInteger) score.levelChangeLatencies.push_back(firstReport(fixes, t.time, t.building, t.level));
    building = t.building;
    level = t.level;
  }
  return score;
}

double quantile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  // For the values 1, 2, 4, 8 and p = 0.5, h is 1.5, halfway between 2 and 4, which gives 3. At p
  // = 1 the upper index is held at the last value.
  const double h = (static_cast<double>(values.size()) - 1) * std::clamp(p, 0.0, 1.0);
  const auto low = static_cast<std::size_t>(std::floor(h));
  const std::size_t high = std::min(values.size() - 1, low + 1);
  return values[low] + (h - static_cast<double>(low)) * (values[high] - values[low]);
}

}  // namespace KVR::test
