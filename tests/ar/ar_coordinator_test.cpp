/*
 * Tests how the coordinator aligns an AR session's frame with the map, feeding it simulated walks
 * and hand-placed poses and then reading its getters and its particles. Session poses and library
 * positions are queued first, and processData consumes both in one cycle, so each test adds one of
 * each before it runs a cycle. All tests but the last build a paused coordinator and call
 * processData themselves, which fixes what each cycle sees. The last one lets the cycles run
 * beside its own calls and therefore checks only loosely.
 */
#include "ar/ar_coordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <tuple>

#include "ar_walk.h"
#include "configuration/augmenting_reality_configuration.h"
#include "log_capture.h"
#include "wait_until.h"

namespace {

using KVR::test::ArAlignment;
using KVR::test::LogCapture;
using KVR::test::libraryPositionAt;
using KVR::test::RectangleWalk;
using Item = __KVRAugmentingRealityConfiguration::Item;
using ARPosition = __KVRARCoordinator::__KVRARPosition;

constexpr double kPi = 3.14159265358979323846;
// Marks a missing heading on the way in, and is what the heading getters return while there is no
// filter.
constexpr double kNone = -999999;

std::shared_ptr<__KVRAugmentingRealityConfiguration> configuration() {
  return std::make_shared<__KVRAugmentingRealityConfiguration>(true);
}

void setReal(__KVRAugmentingRealityConfiguration& section, const char* name, double value) {
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  ASSERT_TRUE(section.setFloat(name, value, false)) << name;
}

// The final false keeps cycles from running by themselves, so a test can look at the pending
// queues and the particles between its own calls to processData.
std::unique_ptr<__KVRARCoordinator> pausedCoordinator(
    const std::shared_ptr<__KVRAugmentingRealityConfiguration>& section, uint32_t seed,
    const __KVRARCoordinator::BspTrees& trees = {}) {
  return std::make_unique<__KVRARCoordinator>(section, trees, __KVRRandom(seed), false);
}

// Session poses every half second up to and including `until`, then one library position and one cycle.
void initializeAt(__KVRARCoordinator& coordinator, const __KVRARCoordinator::__KVRKavlorPosition& library,
                  double until = 5.0) {
  // By default this gives 11 equal poses at 0, 0.5, ... 5.0 s, a span that just meets the
  // initialization delay. The filter therefore starts with the session at (1, 2).
  for (double t = 0; t <= until + 1e-9; t += 0.5) coordinator.addARPosition({1.0, 2.0, 0.3, t});
  coordinator.addKavlorPosition(library);
  coordinator.processData();
  ASSERT_TRUE(coordinator._particleFilter);
}

double circularDistance(double a, double b) { return std::fabs(KVR::wrapAngle(a - b)); }

// The rotation and scale of the homogeneous similarity's upper left block.
std::pair<double, double> rotationAndScale(const __KVRMatrix& m) {
  // The first column of a scaled rotation is (s cos a, s sin a), so its direction is the rotation
  // and its length the scale: (0, 2) gives pi/2 and 2.
  return {std::atan2(m(1, 0), m(0, 0)), std::hypot(m(0, 0), m(1, 0))};
}

TEST(ARCoordinatorTest, ConvergesToTheSessionsAlignmentWithTheMap) {
  // Four minutes of walking with library positions 2 m off on average. The position is judged over
  // the last lap; the scale can move only by its slow noise, so it is judged loosely.
  const struct {
    const char* name;
    ArAlignment truth;
    bool libraryKnowsHeading;
  } cases[] = {
      {"known heading", {12.0, -7.0, 0.6, 1.0}, true},
      {"no heading, turned and scaled frame", {-30.0, 45.0, -2.2, 1.02}, false},
  };
  LogCapture quiet(KVR::LogLevel::Error);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto coordinator = pausedCoordinator(configuration(), 7);
    __KVRRandom noise(11);
    const RectangleWalk walk;
    const double end = 240, lastLap = end - 60;
    double squaredError = 0;
    int fixes = 0;
    for (double t = 0; t <= end; t += 0.5) {
      coordinator->addARPosition(KVR::test::sessionPose(c.truth, walk, t));
      // Without a heading, the rotation can be learnt only from how the session's track fits the
      // library positions.
      const double heading = c.libraryKnowsHeading ? walk.heading(t) + 0.05 * noise.normal() : kNone;
      coordinator->addKavlorPosition(KVR::test::libraryPosition(walk, t, 2.0, noise, heading, 1));
      coordinator->processData();
      // Earlier cycles still run, but only those from 180 s to 240 s are judged, 121 in
      // half-second steps.
      if (t < lastLap) continue;
      const __KVRPoint corrected = coordinator->getCorrectedKavlorPosition();
      const __KVRPoint truth = walk.position(t);
      squaredError += std::pow(corrected.x - truth.x, 2) + std::pow(corrected.y - truth.y, 2);
      ++fixes;
    }
    // The limit lies below the library's own error of 2 m, so passing the library positions
    // straight through would fail.
    EXPECT_LT(std::sqrt(squaredError / fixes), 1.2);
    EXPECT_LT(circularDistance(coordinator->getCorrectedKavlorHeading(), walk.heading(end)), 0.1);
    EXPECT_LT(coordinator->getHeadingSpread(), 0.15);

    // The transform the controller reads carries map points onto the session's own coordinates.
    const __KVRMatrix mapToAr = coordinator->getMapToArTransform();
    // The outer points lie about 22 m apart, so a rotation error shows as well as a shift: 0.1 rad
    // moves one against the other by 2.2 m.
    for (const __KVRPoint& map : {__KVRPoint{3, 4}, __KVRPoint{23, 14}, __KVRPoint{13, 9}}) {
      const __KVRPoint session = __KVRMatrix::transformPoint(mapToAr, map);
      const __KVRPoint expected = c.truth.toSession(map);
      EXPECT_LT(std::hypot(session.x - expected.x, session.y - expected.y), 1.5) << map.x << ", " << map.y;
    }
    // The truth's rotation and scale lead from the session to the map, hence the inverse.
    const auto [rotation, scale] = rotationAndScale(mapToAr.inverse());
    EXPECT_LT(circularDistance(rotation, c.truth.rotation), 0.1);
    EXPECT_NEAR(scale, c.truth.scale, 0.04);
  }
}

// A cycle that cannot start the filter yet must leave both queues as they are, so that the input
// is still there for a later cycle. The cycle that does start it empties both.
TEST(ARCoordinatorTest, ACycleWaitsForBothStreamsAndTheInitializationDelay) {
  LogCapture log;
  auto coordinator = pausedCoordinator(configuration(), 3);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "BSP trees is empty, obstacle awareness won't work"));

  coordinator->addARPosition({0, 0, 0, 0.0});
  // The delay is measured between session timestamps, not in elapsed time. A span of 4.9 s falls
  // short; the pose at 5.0 s below meets the limit exactly and is enough.
  coordinator->addARPosition({0, 0, 0, 4.9});
  coordinator->processData();  // session poses alone
  EXPECT_EQ(coordinator->_pendingARPositions.size(), 2u);

  auto onlyLibrary = pausedCoordinator(configuration(), 3);
  onlyLibrary->addKavlorPosition(libraryPositionAt(1, 1));
  onlyLibrary->processData();
  EXPECT_EQ(onlyLibrary->_pendingKavlorPositions.size(), 1u);

  coordinator->addKavlorPosition(libraryPositionAt(1, 1));
  coordinator->processData();  // 4.9 s of session time
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "AR filter initialization delay: 4.900000"));
  EXPECT_EQ(coordinator->_pendingARPositions.size(), 2u);
  EXPECT_EQ(coordinator->_pendingKavlorPositions.size(), 1u);
  EXPECT_FALSE(coordinator->_particleFilter);
  EXPECT_EQ(coordinator->getCorrectedKavlorPosition(), __KVRPoint::invalid());
  EXPECT_EQ(coordinator->getCorrectedKavlorHeading(), kNone);
  EXPECT_EQ(coordinator->getHeadingSpread(), kNone);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "will return invalid corrected position"));
  // The controller takes an exact identity to mean that the frame is not aligned yet, so the
  // comparison allows no tolerance.
  EXPECT_EQ(coordinator->getMapToArTransform().values(), __KVRMatrix::identity(3, 3).values());

  coordinator->addARPosition({2, 3, 0, 5.0});
  coordinator->processData();
  ASSERT_TRUE(coordinator->_particleFilter);
  EXPECT_TRUE(coordinator->_pendingARPositions.empty());
  EXPECT_TRUE(coordinator->_pendingKavlorPositions.empty());
  EXPECT_EQ(coordinator->_particleFilter->_particles.size(), 3000u);
  // The pose that starts the filter is the origin of what the particles map: the corrected position is
  // the mean translation, about the library position.
  EXPECT_EQ(coordinator->_originOffset, (__KVRPoint{-2, -3}));
  const __KVRPoint corrected = coordinator->getCorrectedKavlorPosition();
  EXPECT_NEAR(corrected.x, 1, 0.3);
  EXPECT_NEAR(corrected.y, 1, 0.3);
}

TEST(ARCoordinatorTest, InitialRotationsFollowTheLibraryHeadingOnlyWhenItIsTrusted) {
  const struct {
    const char* name;
    double heading;
    int headingClass;
    bool useLowAccuracy;
    // True if the rotations should gather about the library heading minus the session heading, 1.0
    // - 0.3 = 0.7; false if they should cover the whole circle.
    bool aboutOffset;
  } cases[] = {
      {"high accuracy", 1.0, 1, false, true},
      {"low accuracy, allowed", 1.0, 0, true, true},
      {"low accuracy", 1.0, 0, false, false},
      {"no heading", kNone, 1, true, false},
  };
  LogCapture quiet(KVR::LogLevel::Error);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto section = configuration();
    ASSERT_TRUE(section->setBoolean(Item::kShouldUseLowAccuracyHeadingForInit, c.useLowAccuracy, false));
    auto coordinator = pausedCoordinator(section, 5);
    initializeAt(*coordinator, libraryPositionAt(0, 0, c.heading, c.headingClass));  // session heading 0.3
    double sinSum = 0, cosSum = 0, minimum = kPi, maximum = -kPi;
    for (const auto& particle : coordinator->_particleFilter->_particles) {
      sinSum += std::sin(particle->_rotation);
      cosSum += std::cos(particle->_rotation);
      minimum = std::min(minimum, particle->_rotation);
      maximum = std::max(maximum, particle->_rotation);
      EXPECT_EQ(particle->_weight, 1.0);
      EXPECT_EQ(particle->_scale, 1.0);
    }
    const double spread = coordinator->getHeadingSpread();
    if (c.aboutOffset) {
      EXPECT_NEAR(std::atan2(sinSum, cosSum), 0.7, 0.05);
      EXPECT_NEAR(spread, kPi / 4, 0.03);
    } else {
      // Unit vectors spread evenly round the circle cancel out. For 3000 random ones the mean
      // vector is typically about 1 / sqrt(3000) = 0.018 long, well below the limit.
      EXPECT_LT(std::hypot(sinSum, cosSum) / 3000, 0.05);
      // The mean alone would also vanish for two opposite clusters, so the extremes must reach
      // both ends of the range too.
      EXPECT_LT(minimum, -kPi + 0.01);
      EXPECT_GT(maximum, kPi - 0.01);
      EXPECT_GT(spread, 2.0);
    }
  }
}

TEST(ARCoordinatorTest, ASessionJumpMovesTheOriginOffsetBack) {
  LogCapture log;
  auto coordinator = pausedCoordinator(configuration(), 9);
  initializeAt(*coordinator, libraryPositionAt(4, 4, 0.3, 1));
  const __KVRPoint before = coordinator->getCorrectedKavlorPosition();
  // 10 m in 1 s, where the last pose was (1, 2) at 5 s.
  coordinator->addARPosition({11.0, 2.0, 0.3, 6.0});
  coordinator->addKavlorPosition(libraryPositionAt(4, 4, 0.3, 1));
  coordinator->processData();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "AR jump correction: speed (10.000000 m/s) exceeds threshold (5.000000 m/s)"));
  // The offset was (-1, -2) and takes up the whole jump of (10, 0). Pose plus offset is (0, 0)
  // before and after, so the corrected position stays where it was, apart from noise and
  // resampling.
  EXPECT_EQ(coordinator->_originOffset, (__KVRPoint{-11, -2}));
  const __KVRPoint after = coordinator->getCorrectedKavlorPosition();
  EXPECT_LT(std::hypot(after.x - before.x, after.y - before.y), 0.5);
}

TEST(ARCoordinatorTest, AnUnchangedSessionTimestampAddsNoNoise) {
  LogCapture log;
  auto coordinator = pausedCoordinator(configuration(), 13);
  initializeAt(*coordinator, libraryPositionAt(4, 4, 0.3, 1));
  std::set<std::tuple<double, double, double, double>> before;
  for (const auto& p : coordinator->_particleFilter->_particles) before.emplace(p->_x, p->_y, p->_rotation, p->_scale);

  coordinator->addARPosition({1.0, 2.0, 0.3, 5.0});
  coordinator->addKavlorPosition(libraryPositionAt(4, 4, 0.3, 1));
  coordinator->processData();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "AR current timestamp is earlier than or equal to the previous timestamp!"));
  // Resampling may repeat or drop particles, so the test asks only that each one equals an earlier
  // one. The comparison is exact: the slightest noise would make a value that is not in the set.
  for (const auto& p : coordinator->_particleFilter->_particles) {
    EXPECT_EQ(before.count({p->_x, p->_y, p->_rotation, p->_scale}), 1u);
  }
}

TEST(ARCoordinatorTest, WeightsThatAllVanishResampleEvenly) {
  LogCapture log;
  auto coordinator = pausedCoordinator(configuration(), 17);
  initializeAt(*coordinator, libraryPositionAt(0, 0, 0.3, 1));
  coordinator->addARPosition({1.5, 2.0, 0.3, 5.5});
  coordinator->addKavlorPosition(libraryPositionAt(1e5, 1e5, 0.3, 1));  // every density underflows to 0
  coordinator->processData();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "resampling with equal weights"));
  ASSERT_EQ(coordinator->_particleFilter->_particles.size(), 3000u);
  for (const auto& p : coordinator->_particleFilter->_particles) EXPECT_EQ(p->_weight, 1.0);
  const __KVRPoint corrected = coordinator->getCorrectedKavlorPosition();
  // Normalizing by a weight sum of zero would show up here as NaN.
  EXPECT_TRUE(std::isfinite(corrected.x) && std::isfinite(corrected.y));
  // The far library position must not drag the estimate along: the session moved only 0.5 m from
  // its start near (0, 0).
  EXPECT_LT(std::hypot(corrected.x, corrected.y), 2.0);
  const __KVRMatrix mapToAr = coordinator->getMapToArTransform();
  for (double value : mapToAr.values()) EXPECT_TRUE(std::isfinite(value));
}

TEST(ARCoordinatorTimerTest, RunsTheCyclesFromConstructionWhileCallersFeedAndRead) {
  auto section = configuration();
  setReal(*section, "calculationPeriodInSeconds", 0.002);
  // With no delay the filter can start on the first pose, and 200 particles keep each cycle short
  // against the 2 ms period.
  setReal(*section, "initializationDelayInSeconds", 0.0);
  ASSERT_TRUE(section->setInteger(Item::kNumParticles, 200, false));
  LogCapture quiet(KVR::LogLevel::Error);
  __KVRARCoordinator coordinator(section, {}, __KVRRandom(1));
  // Counts the rounds of this polling loop, not the coordinator's cycles.
  int cycles = 0;
  EXPECT_TRUE(KVR::test::waitUntil([&] {
    ++cycles;
    // Each round moves 0.01 m in 0.01 s, which is 1 m/s, so timestamps keep rising and the speed
    // stays below the jump threshold of 5 m/s.
    coordinator.addARPosition({0.01 * cycles, 0, 0, 0.01 * cycles});
    coordinator.addKavlorPosition(libraryPositionAt(3, 4));
    // The results are dropped; the calls are there to read while cycles may be running.
    coordinator.getMapToArTransform();
    coordinator.getCorrectedKavlorHeading();
    return coordinator.getHeadingSpread() != kNone && cycles > 50;
  }));
  const __KVRPoint corrected = coordinator.getCorrectedKavlorPosition();
  // The tolerance is wide because timing decides which poses and positions share a cycle.
  EXPECT_NEAR(corrected.x, 3, 3.0);
  EXPECT_NEAR(corrected.y, 4, 3.0);
}

}  // namespace
