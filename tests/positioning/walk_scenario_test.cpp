// What a walk's scenario file can ask of the simulator beyond the main walk: stairs that climb to their
// level, a rolling gait (a wheelchair) that shakes the phone without steps or a forward push, and the
// satellite fixes a phone has when the walk starts inside.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include "gps_track.h"
#include "sample_walk.h"
#include "sensor_streams.h"
#include "temp_dir.h"

namespace {

using KVR::test::SampleWalk;
using KVR::test::SitePlan;
using KVR::test::TruthRecord;

const __KVRTime::TimePoint kScenarioStart = __KVRTime::fromMicroseconds(1700000000000000);

const SitePlan& scenarioPlan() {
  static const SitePlan instance = SitePlan::loadSite(VELMORA_SAMPLE_SITE_DIR);
  return instance;
}

// The walk of the scenario text, loaded from a file of its own.
SampleWalk scenarioWalk(const std::string& json) {
  const KVR::test::TempDir directory;
  const std::string path = directory.file("walk.json");
  std::ofstream(path) << json;
  return SampleWalk::load(path, scenarioPlan());
}

// Up Escalier A from the corridor of A level 0 to level 1, and out again.
const char* const kStairsUp = R"({"name": "stairs", "segments": [
  {"from": 0, "to": 2, "label": "stand", "path": [[21.7, 7.0]], "building": 101, "level": 0},
  {"from": 2, "to": 4, "label": "into the staircase", "path": [[21.7, 7.0], [21.7, 9.6]], "building": 101, "level": 0},
  {"from": 4, "to": 17, "label": "stairs up", "motion": "stairs",
   "path": [[21.7, 9.6], [21.7, 13.0], [23.2, 13.0], [23.2, 9.6]], "building": 101, "level": 1},
  {"from": 17, "to": 20, "label": "out to the corridor", "path": [[23.2, 9.6], [22.0, 7.0]], "building": 101, "level": 1}]})";

TEST(WalkScenario, StairsClimbToTheirLevelInsideAPortal) {
  const SampleWalk walk = scenarioWalk(kStairsUp);
  const std::vector<TruthRecord> truth = walk.truthRecord(walk.script().truth(), kScenarioStart);
  double climbing = 0;
  for (const TruthRecord& t : truth) climbing += t.inPortal ? KVR::test::SyntheticWalk::kTick : 0.0;
  EXPECT_NEAR(climbing, 4.0 / 0.33, 0.5) << "4 m at 0.33 m/s, all of it on the stairs";
  EXPECT_EQ(truth.front().level, 0);
  EXPECT_EQ(truth.back().level, 1);
  EXPECT_NEAR(truth.back().floorHeight, 4.0, 1e-6);
  EXPECT_NEAR(truth.back().x, 22.0, 1e-6);
  // A wheelchair takes no stairs.
  std::string rolling = kStairsUp;
  rolling.insert(1, R"("gait": {"kind": "rolling", "speed": 0.9}, )");
  EXPECT_THROW(scenarioWalk(rolling), std::runtime_error);
}

// The mean of the device-axis accelerations over the samples whose truth passes the test.
template <typename Test>
__KVRVector3D meanAcceleration(const KVR::test::SensorStreams& streams, Test test) {
  __KVRVector3D sum{0, 0, 0};
  int count = 0;
  for (std::size_t i = 0; i < streams.truth.size(); ++i) {
    if (!test(streams.truth[i])) continue;
    const auto& a = *streams.inertial[i]._acceleration;
    sum = {sum._x + a._x, sum._y + a._y, sum._z + a._z};
    ++count;
  }
  return {sum._x / count, sum._y / count, sum._z / count};
}

double verticalSpread(const KVR::test::SensorStreams& streams, double speed) {
  double sum = 0, squares = 0;
  int count = 0;
  for (std::size_t i = 0; i < streams.truth.size(); ++i) {
    if (std::fabs(streams.truth[i].speed - speed) > 1e-6) continue;
    const double z = streams.inertial[i]._acceleration->_z;
    sum += z;
    squares += z * z;
    ++count;
  }
  return std::sqrt(squares / count - (sum / count) * (sum / count));
}

TEST(WalkScenario, MovingWithoutStepsHasNoForwardPushAndRollingShakesWithoutARhythm) {
  // Cruising at a steady speed against standing, in the same run: the device's biases cancel and a
  // constant forward push would show on its top edge (y).
  const auto push = [](const KVR::test::SyntheticWalk& script, double speed) {
    KVR::test::SensorStreamOptions options;
    options.seed = 3;
    const KVR::test::SensorStreams streams = KVR::test::makeSensorStreams(script, options);
    const __KVRVector3D cruising =
        meanAcceleration(streams, [&](const KVR::test::WalkTruth& t) { return std::fabs(t.speed - speed) < 1e-6; });
    const __KVRVector3D standing = meanAcceleration(streams, [](const KVR::test::WalkTruth& t) { return t.time < 2; });
    return std::make_pair(cruising._y - standing._y, verticalSpread(streams, speed));
  };
  KVR::test::SyntheticWalk noSteps(0, 7, 0, 1.26, 0.0);
  noSteps.stand(2).walkTo(30, 7).stand(1);
  EXPECT_NEAR(push(noSteps, 1.26).first, 0.0, 0.05);

  const SampleWalk rolling = scenarioWalk(R"({"name": "roll", "gait": {"kind": "rolling", "speed": 0.9}, "segments": [
    {"from": 0, "to": 2, "label": "stand", "path": [[-20, 7]]},
    {"from": 2, "to": 40, "label": "roll to the door", "path": [[-20, 7], [1, 7]], "building": 101, "level": 0}]})");
  for (const KVR::test::WalkTruth& t : rolling.script().truth()) {
    if (t.speed > 0) {
      ASSERT_EQ(t.motion, KVR::test::MotionKind::Rolling) << "at " << t.time << " s";
    }
  }
  const auto [rollingPush, shake] = push(rolling.script(), 0.9);
  EXPECT_NEAR(rollingPush, 0.0, 0.05);
  // The chair's shake: well above the sensor's noise, well below a gait's bounce.
  EXPECT_GT(shake, 0.15);
  EXPECT_LT(shake, 0.6);
}

TEST(WalkScenario, AStartInsideGetsAStaleFixAndAFewWeakOnes) {
  const SampleWalk walk = scenarioWalk(R"({"name": "inside", "segments": [
    {"from": 0, "to": 30, "label": "stand in the lobby", "path": [[5, 7]], "building": 101, "level": 0}]})");
  const std::vector<TruthRecord> truth = walk.truthRecord(walk.script().truth(), kScenarioStart);
  for (uint32_t seed : {1u, 2u, 3u}) {
    const auto fixes = KVR::test::makeGpsFixes(truth, scenarioPlan(), {seed});
    ASSERT_FALSE(fixes.empty()) << "the phone still has its last fix";
    EXPECT_LE(fixes.size(), 4u) << "seed " << seed;
    EXPECT_GE(fixes.front()._accuracy, 65.0) << "seed " << seed;
    for (const auto& fix : fixes) EXPECT_GE(fix._accuracy, 40.0) << "seed " << seed;
  }
}

}  // namespace
