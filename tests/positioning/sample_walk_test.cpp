// The sample site's main walk as the positioning bench replays it: the plan read from the content,
// the walk keeping to its timeline, the truth's building, level, bridge and cabin labels, the heading
// conventions, and the satellite fixes around a building.
#include "sample_walk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gps_track.h"
#include "sensor_streams.h"

namespace {

using KVR::test::SampleWalk;
using KVR::test::SitePlan;
using KVR::test::TruthRecord;

constexpr double kWalkPi = 3.14159265358979323846;
// Marks a missing building or level. Truth samples outdoors and on the bridge carry it in both
// fields, and floorAltitude returns it for a level the building lacks.
constexpr int kWalkUnset = -999999;
const __KVRTime::TimePoint kWalkStart = __KVRTime::fromMicroseconds(1700000000000000);

// Loads the sample site on the first call and hands the same const plan to each test here, so the
// content is read once.
const SitePlan& plan() {
  static const SitePlan instance = SitePlan::load(VELMORA_SAMPLE_SITE_DIR "/content");
  return instance;
}

// Time differences count microseconds, hence the division by 1e6.
double secondsOf(const TruthRecord& t) { return static_cast<double>((t.time - kWalkStart).count()) / 1e6; }

TEST(SitePlan, SampleBuildingsLevelsAndFacades) {
  EXPECT_EQ(plan().buildingAt({-5, 7}), kWalkUnset);
  EXPECT_EQ(plan().buildingAt({5, 7}), 101);
  EXPECT_EQ(plan().buildingAt({45, 7}), 102);
  EXPECT_EQ(plan().buildingAt({34, 7}), kWalkUnset);
  // Level numbers are per building: 494 m is level 2 in building 101 but level 1 in 102, whose
  // level 0 lies at 491 m. An altitude therefore needs its building before it names a level.
  EXPECT_NEAR(plan().floorAltitude(101, 2), 494.0, 1e-9);
  EXPECT_NEAR(plan().floorAltitude(102, 0), 491.0, 1e-9);
  EXPECT_EQ(plan().floorAltitude(102, 2), kWalkUnset);
  EXPECT_EQ(plan().levelAt(102, 494.0), 1);
  EXPECT_NEAR(plan().distanceToFacade({-6, 7}), 6.0, 1e-3);
  // The obstacles come back to the builder's metres: the elevator shaft of A level 0.
  bool shaft = false;
  for (const auto& obstacle : plan().obstacles()) {
    if (obstacle.typeCode != "shaft" || obstacle.building != 101 || obstacle.level != 0) continue;
    // Both points share x = 17.25, so the ring must have an edge between y = 9.8 and y = 12. A
    // ring shifted or stretched towards the corridor fails the second half.
    shaft = KVR::test::ringContains(obstacle.ring, {17.25, 12.0}) && !KVR::test::ringContains(obstacle.ring, {17.25, 9.8});
  }
  EXPECT_TRUE(shaft);
}

TEST(SampleWalk, MainWalkKeepsToItsTimelineAndLabelsTheTruth) {
  const SampleWalk walk = SampleWalk::load(VELMORA_SAMPLE_SITE_DIR "/sim/walk-main.json", plan());
  const std::vector<TruthRecord> truth = walk.truthRecord(walk.script().truth(), kWalkStart);
  // Stops the test here on an empty record, since back() on an empty vector is undefined.
  ASSERT_FALSE(truth.empty());
  EXPECT_NEAR(secondsOf(truth.back()), 110.0, 0.05);
  EXPECT_NEAR(truth.back().x, 55.8, 1e-6);
  EXPECT_NEAR(truth.back().y, 3.15, 1e-6);
  EXPECT_EQ(walk.destination(), "B1-P03") << "the bench navigates there";
  // Every segment begins within the timeline's tolerance of 3 s.
  int segment = -1;
  for (const TruthRecord& t : truth) {
    // Only the first sample of each segment gets past this. Starting from -1 lets segment 0 be
    // checked too.
    if (t.segment == segment) continue;
    segment = t.segment;
    EXPECT_NEAR(secondsOf(t), walk.segments()[segment].from, 3.0) << walk.segments()[segment].label;
  }
  struct Expected {
    double time;
    int building, level;
    bool bridge, cabin;
  };
  // The cabin at 51.8 s still counts as level 0, while 65 s is after the ride. The bridge belongs
  // to neither building, so its building and level are both unset.
  const Expected expected[] = {{10, kWalkUnset, kWalkUnset, false, false},
                               {30, 101, 0, false, false},
                               {51.8, 101, 0, false, true},
                               {65, 101, 2, false, false},
                               {80, kWalkUnset, kWalkUnset, true, false},
                               {100, 102, 1, false, false}};
  for (const Expected& e : expected) {
    // Samples are 20 ms apart, so 30 s is index 1500. The cast truncates, so a quotient rounded
    // just below a whole number picks the sample 20 ms earlier.
    const TruthRecord& t = truth[static_cast<std::size_t>(e.time / 0.02)];
    EXPECT_EQ(t.building, e.building) << e.time;
    EXPECT_EQ(t.level, e.level) << e.time;
    EXPECT_EQ(t.isOnBridge, e.bridge) << e.time;
    EXPECT_EQ(t.isCabinClosed, e.cabin) << e.time;
  }
  // Through the main entrance at x = 0 about 22.5 s in, walking east.
  for (const TruthRecord& t : truth) {
    // Skips the walk outdoors; the break below then limits the check to the first sample indoors.
    // The table above already expects building 101 at 30 s, so such a sample exists when that row
    // holds.
    if (t.building == kWalkUnset) continue;
    EXPECT_NEAR(secondsOf(t), 22.5, 1.0);
    EXPECT_NEAR(t.headingDegrees, 90.0, 1e-6);
    break;
  }
  // The floor altitude of level 1 in building 102, where the walk ends.
  EXPECT_NEAR(truth.back().altitude, 494.0, 1e-6);
}

TEST(HeadingConventions, MathematicalCompassAndDegreesFromNorth) {
  struct Case {
    double mathematical, degrees, compass;
  };
  // Mathematical angles run counter-clockwise from east, the other two clockwise from north.
  // Degrees wrap into 0 to 360 and compass radians into (-pi, pi]: for pi, 90 - 180 = -90 becomes
  // 270, and pi/2 - pi stays -pi/2.
  const Case cases[] = {{0, 90, kWalkPi / 2},           {kWalkPi / 2, 0, 0},
                        {kWalkPi, 270, -kWalkPi / 2},   {-kWalkPi / 2, 180, kWalkPi},
                        {kWalkPi / 4, 45, kWalkPi / 4}, {3 * kWalkPi, 270, -kWalkPi / 2}};
  for (const Case& c : cases) {
    EXPECT_NEAR(KVR::test::degreesFromNorth(c.mathematical), c.degrees, 1e-9) << c.mathematical;
    EXPECT_NEAR(KVR::test::compassFromMathematical(c.mathematical), c.compass, 1e-9) << c.mathematical;
    // The way back may differ by whole turns, as 3 pi does after wrapping, so remainder removes
    // multiples of 2 pi before comparing.
    EXPECT_NEAR(std::remainder(KVR::test::mathematicalFromCompass(c.compass) - c.mathematical, 2 * kWalkPi), 0, 1e-9);
  }
  // The missing-value mark must pass through unchanged; wrapped like an angle it would look like a
  // real heading.
  EXPECT_EQ(KVR::test::compassFromMathematical(-999999.0), -999999.0);
}

// An elevator shaft's disturbance: its full strength inside, half way at half its reach, none beyond.
TEST(SensorStreams, ShaftDisturbsTheFieldOnlyWithinItsReach) {
  // Stands at (x, 0.5) and returns a copy of the first magnetic reading. With noise off, two calls
  // for the same x differ only by the shaft.
  const auto field = [](double x, bool withShaft) {
    KVR::test::SyntheticWalk walk(x, 0.5, 0);
    walk.stand(0.1);
    KVR::test::SensorStreamOptions options;
    options.withNoise = false;
    // A closed unit square, its first corner repeated at the end, with a reach of 3 m and a
    // strength of 15.
    if (withShaft) options.magneticAnomalies.push_back({{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 3.0, 15.0});
    return *KVR::test::makeSensorStreams(walk, options).inertial.front()._magneticField;
  };
  // At y = 0.5 the distance is measured from the edge x = 1: x = 2.5 is 1.5 m away, giving 15 * (1
  // - 1.5 / 3) = 7.5, and x = 4.5 is 3.5 m away, past the reach.
  const std::pair<double, double> cases[] = {{0.5, 15.0}, {2.5, 7.5}, {4.5, 0.0}};
  for (const auto& [x, strength] : cases) {
    const __KVRVector3D plain = field(x, false), disturbed = field(x, true);
    EXPECT_NEAR(std::hypot(disturbed._x - plain._x, disturbed._y - plain._y, disturbed._z - plain._z), strength, 1e-9)
        << x;
  }
}

// Standing 200 s in the open, 20 s inside building 101, 30 s just outside its facade.
std::vector<TruthRecord> inAndOut() {
  std::vector<TruthRecord> truth;
  // Both ends are included: 12501 samples from 0 to 250 s.
  for (int i = 0; i <= 250 * 50; ++i) {
    const double t = i * 0.02;
    TruthRecord r{};
    // Whole microseconds keep the sample times exact, which the whole-second check on the fixes
    // relies on.
    r.time = kWalkStart + __KVRTime::Duration(i * 20000);
    // The facade is at x = 0, so these are 40 m out, 5 m inside and 5 m out.
    r.x = t < 200 ? -40.0 : t < 220 ? 5.0 : -5.0;
    r.y = 7.0;
    r.building = t >= 200 && t < 220 ? 101 : kWalkUnset;
    r.level = r.building == kWalkUnset ? kWalkUnset : 0;
    truth.push_back(r);
  }
  return truth;
}

TEST(GpsTrack, AccuracyByZoneAndFixesStopingInsideAndResumingOutside) {
  const std::vector<TruthRecord> truth = inAndOut();
  const auto fixes = KVR::test::makeGpsFixes(truth, plan(), {4});
  double sum2 = 0;
  int open = 0;
  for (const auto& fix : fixes) {
    const double t = static_cast<double>((fix._timestamp - kWalkStart).count()) / 1e6;
    EXPECT_EQ(std::fmod(t, 1.0), 0.0);
    // The bounds are strict: a fix at exactly 208 s or 225 s is allowed.
    EXPECT_FALSE(t > 208 && t < 225) << t;  // none after 8 s inside nor for 5 s after leaving
    if (t < 200) {
      EXPECT_EQ(fix._accuracy, 5) << t;
      const __KVRPoint p = plan().toLocal(__KVRGeoPoint(fix._latitude, fix._longitude));
      // Adds the squared errors of both axes, in metres from the true spot (-40, 7).
      sum2 += (p.x + 40) * (p.x + 40) + (p.y - 7) * (p.y - 7);
      ++open;
    } else if (t <= 208) {
      EXPECT_GE(fix._accuracy, 30) << t;
      EXPECT_LE(fix._accuracy, 50) << t;
    } else {
      EXPECT_EQ(fix._accuracy, 12) << t;
    }
  }
  // One fix a second from 0 to 199 s; the one at 200 s already counts as inside.
  EXPECT_EQ(open, 200);
  // Per axis about 3 m (a slowly wandering error: a loose bound).
  EXPECT_NEAR(std::sqrt(sum2 / (2 * open)), 3.0, 1.2);
  // The same seed must reproduce the same fixes. The size is asserted first so that index 10 is
  // valid in both.
  const auto again = KVR::test::makeGpsFixes(truth, plan(), {4});
  ASSERT_EQ(again.size(), fixes.size());
  EXPECT_EQ(again[10]._latitude, fixes[10]._latitude);
}

}  // namespace
