#include "gps_track.h"

#include <cmath>

#include "foundation/number_conversion.h"
#include "foundation/random.h"

namespace KVR::test {

namespace {

constexpr double kPeriod = 1.0;          // s
constexpr double kTimeConstant = 20.0;   // s
constexpr double kFacadeReach = 10.0;    // m
constexpr double kEntryFixes = 8.0;      // s after entering
constexpr double kResumeAfterExit = 5.0; // s after leaving
// A walk that starts inside: what the phone still has from outdoors, once, then a few weak fixes.
constexpr double kStaleAccuracy = 65.0, kStaleSigma = 30.0;  // m
constexpr double kWeakPeriod = 4.0, kWeakFor = 12.0;         // s
constexpr double kWeakAccuracy = 40.0, kWeakSigma = 20.0;    // m, the least accuracy; the deviation

bool isIndoors(const TruthRecord& t) { return t.building != KVR::kUnsetInteger || t.isOnBridge; }

bool isBetweenBuildings(const TruthRecord& t, const SitePlan& plan) {
  double westEnd = 1e9, eastStart = -1e9;
  for (const PlanBuilding& building : plan.buildings()) {
    double low = 1e9, high = -1e9;
    for (const __KVRPoint& p : building.outline) {
      low = std::min(low, p.x);
      high = std::max(high, p.x);
    }
    westEnd = std::min(westEnd, high);
    eastStart = std::max(eastStart, low);
  }
  return t.x > westEnd && t.x < eastStart;
}

// The fixes of a start inside: a stale one at once, far off, then weak ones now and then while the
// walker stays in. A generator of its own, so that a walk starting outside keeps its fixes.
void addIndoorStartFixes(const std::vector<TruthRecord>& truth, const SitePlan& plan, uint32_t seed,
                         std::vector<__KVRGpsLocation>& fixes) {
  __KVRRandom random(seed * 3266489917u + 5u);
  const double tick = SyntheticWalk::kTick;
  const auto weakStep = static_cast<std::size_t>(std::lround(kWeakPeriod / tick));
  for (std::size_t i = 0; i < truth.size() && static_cast<double>(i) * tick <= kWeakFor; i += weakStep) {
    const TruthRecord& t = truth[i];
    if (!isIndoors(t)) break;
    const bool stale = i == 0;
    const double sigma = stale ? kStaleSigma : kWeakSigma;
    const double accuracy = (stale ? kStaleAccuracy : kWeakAccuracy) * (1 + 0.5 * random.uniform());
    const __KVRGeoPoint at = plan.toGeo({t.x + sigma * random.normal(), t.y + sigma * random.normal()});
    const auto stamp =
        truth.front().time + __KVRTime::Duration(std::llround(static_cast<double>(i) * tick * 1000) * 1000);
    fixes.emplace_back(stamp, at.getLat(), at.getLon(), accuracy);
  }
}

}  // namespace

std::vector<__KVRGpsLocation> makeGpsFixes(const std::vector<TruthRecord>& truth, const SitePlan& plan,
                                           const GpsOptions& options) {
  std::vector<__KVRGpsLocation> fixes;
  if (truth.empty()) return fixes;
  __KVRRandom random(options.seed * 2246822519u + 7u);
  const double rho = std::exp(-kPeriod / kTimeConstant);
  double ex = random.normal(), ey = random.normal();
  double enteredAt = -1e9, leftAt = -1e9;
  // Started inside: long since in, so no fixes of an entry follow; what the phone has comes apart.
  const bool startsInside = isIndoors(truth.front());
  bool wasIndoors = startsInside;
  if (startsInside) addIndoorStartFixes(truth, plan, options.seed, fixes);
  const double tick = SyntheticWalk::kTick;
  const auto step = static_cast<std::size_t>(std::lround(kPeriod / tick));
  for (std::size_t i = 0; i < truth.size(); ++i) {
    const TruthRecord& t = truth[i];
    const double time = static_cast<double>(i) * tick;
    const bool indoors = isIndoors(t);
    if (indoors && !wasIndoors) enteredAt = time;
    if (!indoors && wasIndoors) leftAt = time;
    wasIndoors = indoors;
    if (i % step != 0) continue;
    ex = rho * ex + std::sqrt(1 - rho * rho) * random.normal();
    ey = rho * ey + std::sqrt(1 - rho * rho) * random.normal();
    double sigma, accuracy;
    if (indoors) {
      if (time - enteredAt > kEntryFixes) continue;
      sigma = 15;
      accuracy = 30 + 20 * random.uniform();
    } else {
      if (time - leftAt < kResumeAfterExit) continue;
      const bool near = plan.distanceToFacade({t.x, t.y}) <= kFacadeReach || isBetweenBuildings(t, plan);
      sigma = near ? 6 : 3;
      accuracy = near ? 12 : 5;
    }
    const __KVRGeoPoint at = plan.toGeo({t.x + sigma * ex, t.y + sigma * ey});
    const auto stamp = truth.front().time + __KVRTime::Duration(std::llround(time * 1000) * 1000);
    fixes.emplace_back(stamp, at.getLat(), at.getLon(), accuracy);
  }
  return fixes;
}

}  // namespace KVR::test
