#include "walk_metrics.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_conversion.h"

namespace KVR::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSettling = 5.0;        // s after the first indoor location
constexpr double kWalkingSpeed = 0.5;    // m/s, above which the heading is judged

double seconds(__KVRTime::Duration d) { return static_cast<double>(d.count()) / 1e6; }

bool isBridgeLevel(const EstimatedFix& fix, const SampleWalk::Bridge& bridge) {
  return (fix.building == bridge.buildingA && fix.level == bridge.levelA) ||
         (fix.building == bridge.buildingB && fix.level == bridge.levelB);
}

// First indoor location at or after the time that reports the building and level; -1 when none.
double firstReport(const std::vector<EstimatedFix>& fixes, __KVRTime::TimePoint from, int building, int level) {
  for (const EstimatedFix& fix : fixes) {
    if (fix.time >= from && fix.isIndoor && fix.building == building && fix.level == level) {
      return seconds(fix.time - from);
    }
  }
  return -1;
}

}  // namespace

TruthRecord truthAt(const std::vector<TruthRecord>& truth, __KVRTime::TimePoint time) {
  const auto after = std::lower_bound(truth.begin(), truth.end(), time,
                                      [](const TruthRecord& r, __KVRTime::TimePoint t) { return r.time < t; });
  if (after == truth.begin()) return truth.front();
  if (after == truth.end()) return truth.back();
  const TruthRecord& before = *(after - 1);
  TruthRecord at = before;
  const double span = seconds(after->time - before.time);
  const double f = span > 0 ? seconds(time - before.time) / span : 0.0;
  at.time = time;
  at.x = before.x + f * (after->x - before.x);
  at.y = before.y + f * (after->y - before.y);
  return at;
}

WalkScore scoreWalk(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes,
                    const SampleWalk::Bridge& bridge, const std::vector<EstimatedFix>& rawFixes) {
  WalkScore score;
  score.rawErrors = errorsInside(truth, rawFixes);
  const auto inside = std::find_if(truth.begin(), truth.end(),
                                   [](const TruthRecord& t) { return t.building != KVR::kUnsetInteger; });
  const auto firstIndoor =
      std::find_if(fixes.begin(), fixes.end(), [](const EstimatedFix& f) { return f.isIndoor; });
  if (inside != truth.end() && firstIndoor != fixes.end()) {
    score.firstIndoorFixDelay = seconds(firstIndoor->time - inside->time);
  }
  for (const EstimatedFix& fix : fixes) {
    if (!fix.isIndoor) continue;
    const TruthRecord t = truthAt(truth, fix.time);
    const bool onBridge = t.isOnBridge;
    ++score.judgedBuildings;
    if (onBridge ? isBridgeLevel(fix, bridge) : fix.building == t.building) ++score.rightBuildings;
    if (onBridge || t.building != KVR::kUnsetInteger) {
      ++score.judgedLevels;
      if (onBridge ? isBridgeLevel(fix, bridge) : fix.building == t.building && fix.level == t.level) {
        ++score.rightLevels;
      }
    }
    if (!fix.isActive || seconds(fix.time - firstIndoor->time) < kSettling) continue;
    const double error = std::hypot(fix.x - t.x, fix.y - t.y);
    (t.inPortal ? score.portalErrors : score.errors).push_back(error);
    if (!t.inPortal && (onBridge || t.building != KVR::kUnsetInteger)) score.insideErrors.push_back(error);
    if (t.speed > kWalkingSpeed && fix.compassHeading != KVR::kUnsetCoordinate) {
      const double estimated = mathematicalFromCompass(fix.compassHeading);
      score.headingErrors.push_back(std::fabs(std::remainder(estimated - t.heading, 2 * kPi)) * 180 / kPi);
    }
  }
  // Arrivals on a new level, once out of the portal that brought the walker there.
  int building = KVR::kUnsetInteger, level = KVR::kUnsetInteger;
  for (const TruthRecord& t : truth) {
    if (t.building == KVR::kUnsetInteger || t.inPortal) continue;
    if (t.building == building && t.level == level) continue;
    if (building != KVR::kUnsetInteger) score.levelChangeLatencies.push_back(firstReport(fixes, t.time, t.building, t.level));
    building = t.building;
    level = t.level;
  }
  return score;
}

std::vector<double> errorsInside(const std::vector<TruthRecord>& truth, const std::vector<EstimatedFix>& fixes) {
  std::vector<double> errors;
  for (const EstimatedFix& fix : fixes) {
    if (fix.x == KVR::kUnsetCoordinate || fix.level == KVR::kUnsetInteger) continue;
    const TruthRecord t = truthAt(truth, fix.time);
    if (t.inPortal || (t.building == KVR::kUnsetInteger && !t.isOnBridge)) continue;
    errors.push_back(std::hypot(fix.x - t.x, fix.y - t.y));
  }
  return errors;
}

double quantile(std::vector<double> values, double p) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const double h = (static_cast<double>(values.size()) - 1) * std::clamp(p, 0.0, 1.0);
  const auto low = static_cast<std::size_t>(std::floor(h));
  const std::size_t high = std::min(values.size() - 1, low + 1);
  return values[low] + (h - static_cast<double>(low)) * (values[high] - values[low]);
}

}  // namespace KVR::test
