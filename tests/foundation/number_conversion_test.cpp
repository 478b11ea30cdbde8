/*
 * Pins how doubles become signed integers: finite values are truncated toward zero and clamped to
 * the target range, while NaN and infinities give -999999. One table drives the 32-bit and 64-bit
 * conversions together, so each row shows where the two ranges part.
 */
#include "foundation/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace KVR {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
// This is one more than kInt64Max. A double cannot hold kInt64Max itself, which would round up to
// this value, so the upper bound needs care.
const double kTwoTo63 = std::ldexp(1.0, 63);

TEST(NumberConversion, TruncatesTowardZeroAndClampsToTheTargetRange) {
  struct Case {
    double value;
    int32_t as32;
    int64_t as64;
  };
  // 2147483647.9 still truncates into the 32-bit range, while 2147483648.0 clamps there but fits
  // in 64 bits. The largest double below 2^63 is 2^63 - 1024. An ordinary input of -999999 gives
  // the same result as NaN does.
  const Case cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {5e-324, 0, 0},
      {-0.5, 0, 0},
      {2.9, 2, 2},
      {-2.9, -2, -2},
      {-999999.0, -999999, -999999},
      {2147483647.0, kInt32Max, 2147483647},
      {2147483647.9, kInt32Max, 2147483647},
      {2147483648.0, kInt32Max, 2147483648},
      {-2147483648.0, kInt32Min, -2147483648LL},
      {-2147483648.9, kInt32Min, -2147483648LL},
      {-2147483649.0, kInt32Min, -2147483649LL},
      {4294967296.0, kInt32Max, 4294967296LL},
      {std::nextafter(kTwoTo63, 0.0), kInt32Max, 9223372036854774784LL},
      {kTwoTo63, kInt32Max, kInt64Max},
      {-kTwoTo63, kInt32Min, kInt64Min},
      {std::nextafter(-kTwoTo63, -kInfinity), kInt32Min, kInt64Min},
      {1e300, kInt32Max, kInt64Max},
      {-1e300, kInt32Min, kInt64Min},
      {std::numeric_limits<double>::max(), kInt32Max, kInt64Max},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkedIntegerFromDouble<int32_t>(c.value), c.as32) << c.value;
    EXPECT_EQ(checkedIntegerFromDouble<int64_t>(c.value), c.as64) << c.value;
  }
}

TEST(NumberConversion, GivesTheUnsetValueForNaNAndInfinities) {
  // Infinities do not clamp to the limits, unlike huge finite values such as 1e300.
  for (double value : {kNaN, -kNaN, kInfinity, -kInfinity}) {
    EXPECT_EQ(checkedIntegerFromDouble<int32_t>(value), -999999) << value;
    EXPECT_EQ(checkedIntegerFromDouble<int64_t>(value), -999999) << value;
  }
}

TEST(NumberConversion, ServesEverySignedTypeOfThirtyTwoBitsOrMore) {
  // 1e20 exceeds even the 64-bit range, so the expectation holds whether long has 32 or 64 bits.
  EXPECT_EQ(checkedIntegerFromDouble<int>(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(checkedIntegerFromDouble<long>(1e20), std::numeric_limits<long>::max());
  EXPECT_EQ(checkedIntegerFromDouble<long long>(-1e20), std::numeric_limits<long long>::min());
  EXPECT_EQ(checkedIntegerFromDouble<long>(-7.5), -7L);
}

}  // namespace
}  // namespace KVR
