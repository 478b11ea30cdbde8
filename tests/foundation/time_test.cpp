/*
 * Checks the text of a point in time, which is local time in whole seconds, and the replaceable
 * clock behind now().
 */
#include "foundation/time.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_clock.h"
#include "time_zone_override.h"

namespace KVR {
namespace {

using __KVRTime::fromMicroseconds;

TEST(TimeText, LocalTimeOfTheWholeSecondInTheCLocale) {
  struct Case {
    const char* zone;
    int64_t microseconds;
    std::string text;
  };
  // One microsecond before the epoch lies in second -1, so the division must round down; rounding
  // toward zero would print 1970. A POSIX zone string counts hours west of UTC, so "XYZ-2" is
  // ahead of it.
  const Case cases[] = {
      {"UTC", 1700000000000000, "Tue Nov 14 22:13:20 2023"},
      {"UTC", 1700000000999999, "Tue Nov 14 22:13:20 2023"},  // the fraction is cut
      {"UTC", 0, "Thu Jan  1 00:00:00 1970"},
      {"UTC", -1, "Wed Dec 31 23:59:59 1969"},  // before the epoch: the second that holds it
      {"XYZ-2", 1700000000000000, "Wed Nov 15 00:13:20 2023"},  // two hours east of UTC
  };
  for (const Case& c : cases) {
    test::TimeZoneOverride zone(c.zone);
    EXPECT_EQ(__KVRTime::toString(fromMicroseconds(c.microseconds)), c.text) << c.zone << " " << c.microseconds;
  }
}

TEST(TimeClock, NowFollowsAReplacedClockAndSystemNowDoesNot) {
  const __KVRTime::TimePoint before = __KVRTime::systemNow();
  {
    // Replaces the clock only while this object lives; after the block now() follows the system
    // clock again.
    test::FakeClock clock(fromMicroseconds(42));
    EXPECT_EQ(__KVRTime::now(), fromMicroseconds(42));
    clock.advance(__KVRTime::Duration(8));
    EXPECT_EQ(__KVRTime::microseconds(__KVRTime::now()), 50);
    EXPECT_GE(__KVRTime::systemNow(), before);
  }
  EXPECT_GE(__KVRTime::now(), before);
}

}  // namespace
}  // namespace KVR
