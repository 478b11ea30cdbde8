// The slow-transfer rule on a made-up clock: the body's bytes over time, and the first second at which
// the rule ends the transfer (or that it never does).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "network/transfer_limits.h"
#include "network/transfer_pace.h"

namespace {

using Clock = __KVRTransferPace::Clock;

struct PaceCase {
  const char* name;
  double windowSeconds;
  double floorBytesPerSecond;
  // Bytes received by the given tenth of a second.
  std::function<uint64_t(int tenth)> bytesAt;
  // The first tenth of a second at which the transfer is too slow; -1 for never within the run.
  int endsAtTenth;
};

// Fed ten times a second for a minute, more often than libcurl calls it.
int firstSlowTenth(const PaceCase& c) {
  __KVRTransferPace pace(c.windowSeconds, c.floorBytesPerSecond);
  const Clock::time_point start{};
  for (int tenth = 0; tenth <= 600; ++tenth) {
    if (pace.isTooSlow(start + std::chrono::milliseconds(100 * tenth), c.bytesAt(tenth))) return tenth;
  }
  return -1;
}

TEST(TransferPaceTest, EndsOnlyWhenAWholeWindowAveragesUnderTheFloor) {
  const std::vector<PaceCase> cases = {
      {"steady and fast", 10, 100, [](int t) { return uint64_t(1000) * t; }, -1},
      {"exactly at the floor", 10, 100, [](int t) { return uint64_t(10) * t; }, -1},
      {"trickle under the floor ends after one window", 10, 100, [](int t) { return uint64_t(t); }, 100},
      {"nothing at all ends after one window", 10, 100, [](int) { return uint64_t(0); }, 100},
      // The window of 1.6 s holds 16 samples of a tenth: it ends at the first window with under 160 bytes.
      {"fast, then silence for a window", 1.6, 100, [](int t) { return uint64_t(t < 200 ? 100 * t : 20000); }, 215},
      {"a pause shorter than the window is carried", 10, 100,
       [](int t) { return uint64_t(t < 100 || t >= 150 ? 100 * t : 10000); }, -1},
      {"a floor of zero never ends it", 10, 0, [](int) { return uint64_t(0); }, -1},
      {"a window longer than the run never ends it", 120, 100, [](int) { return uint64_t(0); }, -1},
  };
  for (const PaceCase& c : cases) {
    EXPECT_EQ(firstSlowTenth(c), c.endsAtTenth) << c.name;
  }
}

TEST(TransferPaceTest, ReportsTheWindowItFoundTooSlow) {
  __KVRTransferPace pace(2, 100);
  const Clock::time_point start{};
  EXPECT_FALSE(pace.isTooSlow(start, 0));
  EXPECT_FALSE(pace.isTooSlow(start + std::chrono::seconds(1), 30));
  EXPECT_TRUE(pace.isTooSlow(start + std::chrono::seconds(2), 60));
  EXPECT_EQ(pace.lastWindowBytes(), 60u);
  EXPECT_DOUBLE_EQ(pace.lastWindowSeconds(), 2.0);
}

TEST(TransferLimitsTest, UnusableRulesAreRefusedAndReplacedByTheDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Rule {
    double window;
    double floor;
    bool usable;
  };
  const std::vector<Rule> rules = {{180, 128, true}, {0.001, 0, true},  {86400, 1e9, true}, {0, 128, false},
                                   {-1, 128, false}, {nan, 128, false}, {inf, 128, false},  {1e308, 128, false},
                                   {180, -1, false}, {180, nan, false}, {180, inf, false}};
  for (const Rule& rule : rules) {
    __KVRTransferLimits limits;
    limits._maxBodyBytes = 77;
    limits._slowWindowSeconds = rule.window;
    limits._slowFloorBytesPerSecond = rule.floor;
    EXPECT_EQ(limits.isUsable(), rule.usable) << rule.window << " " << rule.floor;
    const __KVRTransferLimits used = limits.withUsablePace();
    EXPECT_EQ(used._maxBodyBytes, 77u);
    EXPECT_EQ(used._slowWindowSeconds, rule.usable ? rule.window : __KVRTransferLimits{}._slowWindowSeconds);
  }
}

}  // namespace
