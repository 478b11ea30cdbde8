// A walk of a site from its scenario timeline (sim/walk-*.json): the scripted walk that follows the
// segments' paths (standing segments wait until the timeline's end of the segment, so the walk keeps to
// the table), and its ground truth at 50 Hz with the building and level of every sample judged against
// the site plan. On the skybridge a sample belongs to no building; the levels the bridge joins both
// count as right there.
//
// The scenario: "segments", each with "from", "to", "label", "path" (points in metres), "building" and
// "level" (where it ends; none outdoors), and "motion": "walk" (the default), "stairs" or "escalator",
// which climb along the path to the segment's level (the rise shared by the legs' lengths; a walk that
// ends on a floor at another height climbs it as a ramp). A segment of
// one point waits there, or rides the lift when it changes the level. "gait": {"kind": "steps"} (the
// default, with "walkingSpeed", "stepFrequency") or {"kind": "rolling", "speed": m/s}: a wheelchair,
// which takes no stairs nor escalators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/time.h"
#include "site_plan.h"
#include "synthetic_walk.h"

namespace KVR::test {

struct WalkSegment {
  double from, to;  // s, the timeline's nominal times
  std::string label;
  std::vector<__KVRPoint> path;
  int building;  // -999999 outdoors
  int level;
  bool isRide;         // a single-point segment that changes the level: an elevator ride
  bool isCabinClosed;  // the ride and the wait with closed doors just before it
  std::string motion = "walk";  // "walk", "stairs" or "escalator"
};

// One sample of the truth record.
struct TruthRecord {
  __KVRTime::TimePoint time;
  double x, y;           // m, site plan
  double floorHeight;    // m above the walk's first floor
  double altitude;       // m above sea level, of the floor
  int building;          // -999999 outdoors and on the bridge
  int level;             // -999999 with the building
  double headingDegrees; // from north, clockwise, [0, 360)
  double speed;          // m/s
  int segment;
  bool inPortal;
  bool isOnBridge;
  bool isCabinClosed;
  double distance;       // m along the path since the start
  double heading;        // rad, counter-clockwise from east (the sensors' and the radio model's angle)
};

class SampleWalk {
 public:
  // Throws std::runtime_error when the file is missing or malformed.
  static SampleWalk load(const std::string& scenarioPath, const SitePlan& plan);

  const std::vector<WalkSegment>& segments() const { return _segments; }
  const SyntheticWalk& script() const { return _script; }
  double startAltitude() const { return _startAltitude; }
  // The external identifier of the point of interest the visitor navigates to; empty when none.
  const std::string& destination() const { return _destination; }

  // The truth of the script's samples, the first stamped at start.
  std::vector<TruthRecord> truthRecord(const std::vector<WalkTruth>& samples, __KVRTime::TimePoint start) const;

  // The bridge: outside both buildings at the floor altitude of the levels it joins.
  struct Bridge {
    int buildingA, levelA, buildingB, levelB;
    double altitude;
    double westX, eastX;
  };
  const Bridge& bridge() const { return _bridge; }

 private:
  SampleWalk(const SitePlan& plan, std::vector<WalkSegment> segments, SyntheticWalk script, double startAltitude,
             Bridge bridge);

  const SitePlan* _plan;
  std::vector<WalkSegment> _segments;
  SyntheticWalk _script;
  double _startAltitude;
  Bridge _bridge;
  std::string _destination;
};

// Heading conventions: a mathematical angle (radians counter-clockwise from east) to degrees from north
// in [0, 360), and to the library's compass heading (radians clockwise from north in (-pi, pi]); the
// compass heading back to a mathematical angle.
double degreesFromNorth(double mathematicalAngle);
double compassFromMathematical(double mathematicalAngle);
double mathematicalFromCompass(double compassHeading);

}  // namespace KVR::test
