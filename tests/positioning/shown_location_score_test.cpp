// What the visitor is shown, scored: inside every location counts whatever its type, outside apart,
// and the share of locations within the accuracy they state.
#include "shown_location_score.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KVR::test::EstimatedFix;
using KVR::test::FixType;
using KVR::test::TruthRecord;

const __KVRTime::TimePoint kShownStart = __KVRTime::fromMicroseconds(1700000000000000);

__KVRTime::TimePoint shownAt(double seconds) { return kShownStart + __KVRTime::Duration(std::llround(seconds * 1e6)); }

// A walker standing outside at (-5, 0) for 10 s, inside building 1 level 0 at (5, 0) until 20 s, and out
// again after: one sample a second.
std::vector<TruthRecord> shortVisitInAndOut() {
  std::vector<TruthRecord> truth;
  for (int second = 0; second <= 30; ++second) {
    TruthRecord t{};
    t.time = shownAt(second);
    const bool inside = second >= 10 && second < 20;
    t.x = inside ? 5 : -5;
    t.building = inside ? 1 : -999999;
    t.level = inside ? 0 : -999999;
    t.segment = -1;
    truth.push_back(t);
  }
  return truth;
}

EstimatedFix shownFix(double seconds, double x, FixType type, double accuracy) {
  const bool indoor = type == FixType::Indoor || type == FixType::Transition;
  return {shownAt(seconds), x, 0, indoor ? 1 : -999999, indoor ? 0 : -999999, type, true, -999999, false, accuracy};
}

TEST(ShownLocationScore, InsideEveryTypeCountsAndOutsideIsApart) {
  const KVR::test::SampleWalk::Bridge noBridge{-999999, -999999, -999999, -999999, -999999, 0, 0};
  const std::vector<EstimatedFix> fixes = {
      shownFix(5, -5, FixType::Outdoor, 5),      // outside, right: covered
      shownFix(8, 4, FixType::Indoor, 3),        // outside typed Indoor, 9 m off: not covered
      shownFix(12, 6, FixType::Indoor, 2),       // inside, 1 m off: covered
      shownFix(14, 2, FixType::Outdoor, 2),      // inside typed Outdoor, 3 m off: counts, wrong, not covered
      shownFix(16, 5, FixType::Transition, -1),  // inside, states no accuracy
      shownFix(24, -5, FixType::Indoor, 1),      // outside typed Indoor, right
      shownFix(27, -5, FixType::Outdoor, 5),     // turns Outdoor 7 s after the exit
  };
  const KVR::test::ShownScore score = KVR::test::scoreShown(shortVisitInAndOut(), fixes, noBridge);
  ASSERT_EQ(score.insideErrors.size(), 3u);
  EXPECT_NEAR(score.insideErrors[1], 3.0, 1e-9) << "the Outdoor one inside counts with its error";
  EXPECT_EQ(score.wrongTypes, 1);
  EXPECT_EQ(score.judgedLevels, 3);
  EXPECT_EQ(score.rightLevels, 2);
  EXPECT_EQ(score.rightBuildings, 2);
  EXPECT_EQ(score.insideStated, 2);
  EXPECT_EQ(score.insideCovered, 1);
  EXPECT_EQ(score.outsideStated, 4);
  EXPECT_EQ(score.outsideCovered, 3);
  ASSERT_EQ(score.outsideIndoorErrors.size(), 2u);
  EXPECT_NEAR(score.outsideIndoorErrors[0], 9.0, 1e-9);
  EXPECT_NEAR(score.firstIndoor, 8.0, 1e-9) << "from the start, before the door";
  ASSERT_EQ(score.outdoorAfterExit.size(), 1u);
  EXPECT_NEAR(score.outdoorAfterExit[0], 7.0, 1e-9);
}

}  // namespace
