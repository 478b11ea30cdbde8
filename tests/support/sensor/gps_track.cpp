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

}  // namespace

std::vector<__KVRGpsLocation> makeGpsFixes(const std::vector<TruthRecord>& truth, const SitePlan& plan,
                                           const GpsOptions& options) {
  std::vector<__KVRGpsLocation> fixes;
  if (truth.empty()) return fixes;
  __KVRRandom random(options.seed * 2246822519u + 7u);
  const double rho = std::exp(-kPeriod / kTimeConstant);
  double ex = random.normal(), ey = random.normal();
  double enteredAt = -1e9, leftAt = -1e9;
  bool wasIndoors = false;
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
