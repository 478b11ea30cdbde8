/*
 * Checks the functions that read a configuration item and force it into a range. The tests put a
 * value straight into a section, read it through one of these functions and compare both the
 * result and the warnings captured from the log. Integers, reals and seconds share the rule that a
 * value beyond a bound becomes that bound. The last test repeats the reads from several threads,
 * where the reports must still not be doubled.
 */
#include "configuration/bounded_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "configuration/configuration_section.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A count item 0 (default 20) and a seconds item 1 (default 2.5).
class BoundedItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _section.addItem(_section._integerValues, 0, "cellCount", "", 20, false, true, {});
    _section.addItem(_section._floatValues, 1, "periodInSeconds", "", 2.5, false, true, {});
  }

  // Warnings are given once per section, item and value in the process: each test has a section of its own.
  static int sections;
  // GoogleTest builds a new fixture for each test, so the counter moves on each time and the names
  // run Bounded1, Bounded2 and so on.
  __KVRConfigurationSection _section{"Bounded" + std::to_string(++sections), true};
};

int BoundedItemTest::sections = 0;

TEST_F(BoundedItemTest, IntegersOutsideTheRangeGiveTheNearerBoundWithAWarning) {
  struct Case {
    long long value;
    long long expected;
    bool warns;
  };
  // The extreme values show that the comparison is made before any narrowing. Cut to 32 bits, the
  // largest long long would become -1 and give 0 instead of 100, and the smallest would become 0
  // and pass without a warning.
  const std::vector<Case> cases = {
      {20, 20, false},
      {0, 0, false},
      {100, 100, false},
      {101, 100, true},
      {-1, 0, true},
      {std::numeric_limits<int>::max(), 100, true},
      {std::numeric_limits<long long>::max(), 100, true},
      {std::numeric_limits<long long>::min(), 0, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    ASSERT_TRUE(_section.set(_section._integerValues, 0, c.value, false));
    EXPECT_EQ(KVR::boundedIntegerItem(_section, 0, 20, 0, 100), c.expected) << c.value;
    // The values in the table are all different, so the once-only reporting cannot swallow a
    // warning that a later case expects.
    EXPECT_EQ(log.contains(LogLevel::Warning, "cellCount"), c.warns) << c.value;
  }
}

TEST_F(BoundedItemTest, RealsOutsideTheRangeGiveTheNearerBoundAndNotANumberTheFallback) {
  struct Case {
    double value;
    double expected;
    bool warns;
  };
  const std::vector<Case> cases = {
      {2.5, 2.5, false},    {0.05, 0.05, false},     {0.0, 0.05, true},        {-1.0, 0.05, true}, {1e308, 3600, true},
      {-1e308, 0.05, true}, {kInfinity, 3600, true}, {-kInfinity, 0.05, true}, {kNan, 7.0, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    ASSERT_TRUE(_section.set(_section._floatValues, 1, c.value, false));
    // The fallback 7.0 differs from the item's default 2.5, so the NaN case shows which of the two
    // is returned. Infinities still have a nearer bound and are clamped.
    EXPECT_EQ(KVR::boundedRealItem(_section, 1, 7.0, 0.05, 3600), c.expected) << c.value;
    EXPECT_EQ(log.contains(LogLevel::Warning, "periodInSeconds"), c.warns) << c.value;
  }
}

TEST_F(BoundedItemTest, SecondsBecomeWholeMicrosecondsWithinTheRange) {
  // Clamping comes before the conversion: -1e13 seconds would be -1e19 microseconds, too large for
  // a long long, but becomes 0.05 seconds, or 50000. Fractions of a microsecond are cut off, not
  // rounded: 123456.7 gives 123456.
  const std::vector<std::pair<double, long long>> cases = {
      {2.5, 2500000}, {kNan, 2500000}, {1e308, 3600000000LL}, {-1e13, 50000}, {0.1234567, 123456}};
  for (const auto& [value, expected] : cases) {
    ASSERT_TRUE(_section.set(_section._floatValues, 1, value, false));
    EXPECT_EQ(KVR::boundedSecondsItem(_section, 1, 2.5, 0.05, 3600).count(), expected) << value;
  }
}

TEST_F(BoundedItemTest, EachItemAndValueIsReportedOnce) {
  LogCapture log;
  ASSERT_TRUE(_section.set(_section._integerValues, 0, 5000LL, false));
  for (int read = 0; read < 3; ++read) KVR::boundedIntegerItem(_section, 0, 20, 0, 100);
  ASSERT_TRUE(_section.set(_section._integerValues, 0, 6000LL, false));
  KVR::boundedIntegerItem(_section, 0, 20, 0, 100);
  size_t warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("cellCount") != std::string::npos ? 1 : 0;
  // Three reads of 5000 give one warning and the read of 6000 gives another, since a new value
  // counts afresh.
  EXPECT_EQ(warnings, 2u);
}

TEST_F(BoundedItemTest, AMissingItemGivesTheFallback) {
  // Key 9 is never added to the section.
  EXPECT_EQ(KVR::boundedIntegerItem(_section, 9, 20, 0, 100), 20);
  EXPECT_EQ(KVR::boundedRealItem(_section, 9, 7.0, 0.05, 3600), 7.0);
}

// Readers on several threads read settings out of range at once, each its own item and all of them
// one shared item: each item and value is still reported once.
TEST(BoundedItemConcurrency, ReadersOnSeveralThreadsReportEachItemAndValueOnce) {
  constexpr int kReaders = 8;
  // The readers own keys 0 to 7, so 8 is the first free one.
  constexpr int kSharedKey = kReaders;
  __KVRConfigurationSection section("BoundedConcurrency", true);
  for (int key = 0; key < kReaders; ++key) {
    // The defaults, 1000 and up, are themselves out of range, so no value has to be set before the
    // threads start.
    section.addItem(section._integerValues, key, "count" + std::to_string(key), "", 1000 + key, false, true, {});
  }
  section.addItem(section._floatValues, kSharedKey, "sharedPeriod", "", 1e9, false, true, {});

  LogCapture log;
  std::vector<std::thread> readers;
  for (int key = 0; key < kReaders; ++key) {
    // The key is captured by value because the loop variable changes while the thread runs.
    readers.emplace_back([&section, key] {
      for (int read = 0; read < 100; ++read) {
        EXPECT_EQ(KVR::boundedIntegerItem(section, key, 20, 0, 100), 100);
        EXPECT_EQ(KVR::boundedRealItem(section, kSharedKey, 2.5, 0.05, 3600), 3600);
      }
    });
  }
  // All reads must be finished before the warnings are counted and before the section the threads
  // refer to goes away.
  for (std::thread& reader : readers) reader.join();

  for (int key = 0; key < kReaders; ++key) {
    EXPECT_EQ(log.count(LogLevel::Warning, "item count" + std::to_string(key) + " of"), 1u) << key;
  }
  EXPECT_EQ(log.count(LogLevel::Warning, "item sharedPeriod of"), 1u);
}

}  // namespace
