/*
 * Builds a scripted walk from a JSON scenario and turns its samples into truth records judged
 * against a site plan. Loading first reads and checks the segments, then takes the altitude of the
 * first floor entered as the zero of all heights, and last drives the script through the segments
 * in order. Each sample carries the index of its segment, so the segment list must keep the order
 * the script was built from. Heights in the script are relative to that zero, and the truth record
 * adds it back. The angle conversions at the end stand alone, apart from the heading in degrees
 * that the truth record takes from them.
 */
#include "sample_walk.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/number_conversion.h"

namespace KVR::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bad scenarios are refused here, so later code can rely on a path of at least one point, a known
// motion, and at least two points and a building for stairs and escalators.
std::vector<WalkSegment> readSegments(const nlohmann::json& scenario) {
  std::vector<WalkSegment> segments;
  for (const auto& entry : scenario.at("segments")) {
    WalkSegment segment{entry.at("from").get<double>(), entry.at("to").get<double>(),
                        entry.at("label").get<std::string>(), {}, KVR::kUnsetInteger, KVR::kUnsetInteger,
                        false, false};
    for (const auto& point : entry.at("path")) segment.path.push_back({point.at(0).get<double>(), point.at(1).get<double>()});
    if (segment.path.empty()) throw std::runtime_error("segment without a path: " + segment.label);
    if (entry.contains("building")) segment.building = entry.at("building").get<int>();
    if (entry.contains("level")) segment.level = entry.at("level").get<int>();
    segment.motion = entry.value("motion", std::string("walk"));
    if (segment.motion != "walk" && segment.motion != "stairs" && segment.motion != "escalator") {
      throw std::runtime_error("unknown motion " + segment.motion + ": " + segment.label);
    }
    if (segment.motion != "walk" && (segment.path.size() < 2 || segment.building == KVR::kUnsetInteger)) {
      throw std::runtime_error("a climb needs a path in a building: " + segment.label);
    }
    segments.push_back(std::move(segment));
  }
  // A ride stays at one point and changes the level; the doors close during the wait before it.
  for (std::size_t i = 1; i < segments.size(); ++i) {
    // A segment is compared with the one before it, so the first is never a ride. For example, a
    // one-point segment on level 0 followed by a one-point segment on level 2 of the same building
    // makes the second a ride and closes the cabin for both. If the segment before is a walk of
    // several points, its cabin stays open.
    WalkSegment& segment = segments[i];
    segment.isRide = segment.path.size() == 1 && segment.building == segments[i - 1].building &&
                     segment.level != segments[i - 1].level;
    if (!segment.isRide) continue;
    segment.isCabinClosed = true;
    if (segments[i - 1].path.size() == 1) segments[i - 1].isCabinClosed = true;
  }
  return segments;
}

// The first floor of the walk: that of the first segment in a building (the walk starts at its level).
double firstFloorAltitude(const std::vector<WalkSegment>& segments, const SitePlan& plan) {
  for (const WalkSegment& segment : segments) {
    if (segment.building != KVR::kUnsetInteger) return plan.floorAltitude(segment.building, segment.level);
  }
  throw std::runtime_error("the walk never enters a building");
}

// The first sample is at time zero, so 101 samples span 100 ticks. The script must already hold a
// sample, because the size is unsigned.
double elapsed(const SyntheticWalk& script) {
  return static_cast<double>(script.truth().size() - 1) * SyntheticWalk::kTick;
}

// The walker of the scenario's gait at the start pose.
SyntheticWalk walkerOf(const nlohmann::json& scenario, const __KVRPoint& start, double heading) {
  const nlohmann::json gait = scenario.value("gait", nlohmann::json::object());
  const std::string kind = gait.value("kind", std::string("steps"));
  if (kind == "rolling") return SyntheticWalk::rolling(start.x, start.y, heading, gait.at("speed").get<double>());
  if (kind != "steps") throw std::runtime_error("unknown gait " + kind);
  return SyntheticWalk(start.x, start.y, heading, scenario.value("walkingSpeed", 1.26),
                       scenario.value("stepFrequency", 1.8));
}

// Stairs, an escalator or a ramp (a walk that ends on a floor at another height) along the path, the
// rise shared by the legs' lengths.
void climb(SyntheticWalk& script, const WalkSegment& segment, double rise) {
  double length = 0;
  for (std::size_t k = 1; k < segment.path.size(); ++k) {
    length += std::hypot(segment.path[k].x - segment.path[k - 1].x, segment.path[k].y - segment.path[k - 1].y);
  }
  for (std::size_t k = 1; k < segment.path.size(); ++k) {
    const __KVRPoint& a = segment.path[k - 1];
    const __KVRPoint& b = segment.path[k];
    // Legs of 6 m and 2 m with a rise of 4 m get 3 m and 1 m. A single leg of no length takes the
    // whole rise instead of dividing by zero.
    const double share = length > 0 ? rise * std::hypot(b.x - a.x, b.y - a.y) / length : rise;
    if (segment.motion == "stairs") {
      script.climbStairs(b.x, b.y, share);
    } else if (segment.motion == "escalator") {
      script.rideEscalator(b.x, b.y, share);
    } else {
      script.walkTo(b.x, b.y, share);
    }
  }
}

SyntheticWalk scriptOf(const std::vector<WalkSegment>& segments, const nlohmann::json& scenario, double startAltitude,
                       const SitePlan& plan) {
  const __KVRPoint start = segments.front().path.front();
  double heading = 0;
  // The walk may open with waits, so the initial heading comes from the first segment that moves,
  // seen from the start point.
  for (const WalkSegment& segment : segments) {
    if (segment.path.size() > 1) {
      heading = std::atan2(segment.path[1].y - start.y, segment.path[1].x - start.x);
      break;
    }
  }
  SyntheticWalk script = walkerOf(scenario, start, heading);
  const bool isRolling = scenario.value("gait", nlohmann::json::object()).value("kind", std::string()) == "rolling";
  // The absolute height reached so far. Climbs and rides pass the script just the difference to
  // their target, so this must be updated after each one or the next rise would be wrong.
  double altitude = startAltitude;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const WalkSegment& segment = segments[i];
    script.mark(static_cast<int>(i));
    if (segment.isRide) {
      const double target = plan.floorAltitude(segment.building, segment.level);
      script.rideElevator(target - altitude);
      altitude = target;
    } else if (segment.motion != "walk") {
      if (isRolling) throw std::runtime_error("a rolling walk takes no " + segment.motion + ": " + segment.label);
      const double target = plan.floorAltitude(segment.building, segment.level);
      climb(script, segment, target - altitude);
      altitude = target;
    } else if (segment.path.size() == 1) {
      // A wait absorbs the drift between the walked time and the timeline: with an end at 30 s and
      // 27.4 s elapsed it stands for 2.6 s. If the walk is already late, it is skipped and a later
      // wait can catch up.
      const double rest = segment.to - elapsed(script);
      if (rest > SyntheticWalk::kTick / 2) script.stand(rest);
    } else {
      // Outdoor segments have no floor to look up and keep the current height.
      const double target =
          segment.building == KVR::kUnsetInteger ? altitude : plan.floorAltitude(segment.building, segment.level);
      if (std::fabs(target - altitude) > 1e-6) {
        climb(script, segment, target - altitude);
        altitude = target;
      } else {
        for (std::size_t k = 1; k < segment.path.size(); ++k) script.walkTo(segment.path[k].x, segment.path[k].y);
      }
      // Turning round at the end of a walk faces the way the next walk leaves.
      if (segment.label.find("turn round") != std::string::npos) {
        const __KVRPoint& end = segment.path.back();
        for (std::size_t next = i + 1; next < segments.size(); ++next) {
          if (segments[next].path.size() < 2) continue;
          script.turnTo(std::atan2(segments[next].path[1].y - end.y, segments[next].path[1].x - end.x));
          break;
        }
      }
    }
  }
  return script;
}

// Takes the first two levels of different buildings whose floors lie within 1 cm, passing over
// pairs that sum to zero, such as 0 and 0. The earlier listed building is read as the western one:
// outlines from 0 to 40 m and from 60 to 90 m give a span from 40 to 60 m.
SampleWalk::Bridge bridgeOf(const SitePlan& plan) {
  const auto& buildings = plan.buildings();
  for (std::size_t a = 0; a < buildings.size(); ++a) {
    for (std::size_t b = a + 1; b < buildings.size(); ++b) {
      for (int la : buildings[a].levels) {
        for (int lb : buildings[b].levels) {
          const double altitude = plan.floorAltitude(buildings[a].id, la);
          if (la + lb == 0 || std::fabs(altitude - plan.floorAltitude(buildings[b].id, lb)) > 0.01) continue;
          double westX = -1e9, eastX = 1e9;
          for (const __KVRPoint& p : buildings[a].outline) westX = std::max(westX, p.x);
          for (const __KVRPoint& p : buildings[b].outline) eastX = std::min(eastX, p.x);
          return {buildings[a].id, la, buildings[b].id, lb, altitude, westX, eastX};
        }
      }
    }
  }
  // With no bridge the span is empty, and the strict comparisons in truthRecord then match no
  // sample.
  return {KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetCoordinate, 0, 0};
}

}  // namespace

// Keeps a pointer to the plan, which must therefore outlive the walk.
SampleWalk::SampleWalk(const SitePlan& plan, std::vector<WalkSegment> segments, SyntheticWalk script,
                       double startAltitude, Bridge bridge)
    : _plan(&plan), _segments(std::move(segments)), _script(std::move(script)), _startAltitude(startAltitude),
      _bridge(bridge) {}

SampleWalk SampleWalk::load(const std::string& scenarioPath, const SitePlan& plan) {
  std::ifstream file(scenarioPath);
  if (!file) throw std::runtime_error("cannot read " + scenarioPath);
  const nlohmann::json scenario = nlohmann::json::parse(file);
  std::vector<WalkSegment> segments = readSegments(scenario);
  const double startAltitude = firstFloorAltitude(segments, plan);
  // The script has to be built before the segments are moved into the walk.
  SyntheticWalk script = scriptOf(segments, scenario, startAltitude, plan);
  SampleWalk walk(plan, std::move(segments), std::move(script), startAltitude, bridgeOf(plan));
  walk._destination = scenario.value("navigationDestination", std::string());
  return walk;
}

std::vector<TruthRecord> SampleWalk::truthRecord(const std::vector<WalkTruth>& samples,
                                                 __KVRTime::TimePoint start) const {
  std::vector<TruthRecord> record;
  record.reserve(samples.size());
  for (const WalkTruth& t : samples) {
    TruthRecord r{};
    r.time = start + __KVRTime::Duration(std::llround(t.time * 1e6));
    r.x = t.x;
    r.y = t.y;
    r.floorHeight = t.height;
    r.altitude = _startAltitude + t.height;
    r.building = _plan->buildingAt({t.x, t.y});
    // The level depends on the building and altitude set just above.
    r.level = _plan->levelAt(r.building, r.altitude);
    r.headingDegrees = degreesFromNorth(t.heading);
    r.speed = t.speed;
    r.segment = t.segment;
    r.inPortal = t.inPortal;
    // The outlines win: a sample inside a building is never on the bridge, even at its height.
    r.isOnBridge = r.building == KVR::kUnsetInteger && std::fabs(r.altitude - _bridge.altitude) < 0.5 &&
                   t.x > _bridge.westX && t.x < _bridge.eastX;
    // A negative segment index belongs to no segment and must not reach the lookup.
    r.isCabinClosed = t.segment >= 0 && _segments[static_cast<std::size_t>(t.segment)].isCabinClosed;
    r.distance = t.distance;
    r.heading = t.heading;
    record.push_back(r);
  }
  return record;
}

double degreesFromNorth(double mathematicalAngle) {
  // The remainder keeps the sign of its input, so west, at 180 degrees, first gives -90 and is
  // then lifted to 270.
  const double degrees = std::fmod(90.0 - mathematicalAngle * 180.0 / kPi, 360.0);
  return degrees < 0 ? degrees + 360.0 : degrees;
}

double compassFromMathematical(double mathematicalAngle) {
  if (mathematicalAngle == KVR::kUnsetCoordinate) return KVR::kUnsetCoordinate;
  // The half turn added here is taken off again below, which wraps the result into (-pi, pi].
  // East, 0, becomes pi/2; south, -pi/2, gives a remainder of 0 and so pi, not -pi. An unset angle
  // has already been passed through unchanged.
  const double h = std::fmod(kPi / 2 - mathematicalAngle + kPi, 2 * kPi);
  return h > 0 ? h - kPi : h + kPi;
}

// Subtracting from a quarter turn is its own inverse, so the same function converts back: a
// compass pi/2 returns 0, east.
double mathematicalFromCompass(double compassHeading) { return compassFromMathematical(compassHeading); }

}  // namespace KVR::test
