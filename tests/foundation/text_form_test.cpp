/*
 * Pins the exact text that values and objects take when written to a stream as name=value fields.
 * A small template prints one field into a fresh stream for the field tests. The object tests
 * write header, fields and closing brace into one stream, in that order, the brace coming from the
 * caller. A changed separator or number format shows up here as a plain string difference.
 */
#include "foundation/text_form.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <string>

#include "foundation/uuid.h"
#include "time_zone_override.h"

namespace KVR {
namespace {

// A fresh stream for each call has default flags and precision, so no case can affect the format
// of another.
template <class T>
std::string field(const T& value, const char* name, bool more) {
  std::ostringstream stream;
  toStringField(value, stream, name, more);
  return stream.str();
}

TEST(TextFormField, NameLosesOneLeadingUnderscoreAndSeparatorFollowsOnlyWhenAsked) {
  EXPECT_EQ(field(int32_t{1}, "_a", false), "a=1");
  EXPECT_EQ(field(int32_t{1}, "__x", false), "_x=1");
  EXPECT_EQ(field(int32_t{1}, "x", false), "x=1");
  EXPECT_EQ(field(int32_t{1}, "_", false), "=1");
  EXPECT_EQ(field(int32_t{1}, "_a", true), "a=1, ");
  for (bool more : {false, true}) {
    // Every printer shares the rule, the 64-bit integer one included.
    EXPECT_EQ(field(int64_t{1}, "_n", more), more ? "n=1, " : "n=1");
    EXPECT_EQ(field(std::string("t"), "_s", more), more ? "s=t, " : "s=t");
  }
}

TEST(TextFormField, EachValueTypePrintsItsOwnForm) {
  // One row prints a time as local time, so the zone must be fixed before the array is built: the
  // texts are made there, not in the loop.
  test::TimeZoneOverride zone("UTC");
  struct Case {
    std::string text;
    std::string expected;
  };
  // 9007199254740993 is 2^53 + 1, which a double can't hold, so passing through one would change
  // the last digit. Doubles print with six significant digits: 1234567.0 gives 1.23457e+06.
  const Case cases[] = {
      {field(int32_t{-5}, "v", false), "v=-5"},
      {field(int32_t{INT_MIN}, "v", false), "v=-2147483648"},
      {field(int64_t{9007199254740993}, "v", false), "v=9007199254740993"},
      {field(int64_t{-1}, "v", false), "v=-1"},
      {field(uint16_t{65535}, "v", false), "v=65535"},
      {field(1.5, "v", false), "v=1.5"},
      {field(0.1, "v", false), "v=0.1"},
      {field(1e-07, "v", false), "v=1e-07"},
      {field(1234567.0, "v", false), "v=1.23457e+06"},
      {field(2.0, "v", false), "v=2"},
      {field(true, "v", false), "v=1"},
      {field(false, "v", false), "v=0"},
      {field(std::string("a \"b\""), "v", false), "v=a \"b\""},
      {field(std::string(), "v", false), "v="},
      {field(__KVRUuid(0x0A1B2C3D00004000ull, 0x800000000000000Full), "v", false),
       "v=0a1b2c3d-0000-4000-8000-00000000000f"},
      {field(__KVRTime::fromMicroseconds(1700000000500000), "v", false), "v=Tue Nov 14 22:13:20 2023"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(TextFormField, BoolIgnoresTheWordFormOfTheStream) {
  std::ostringstream stream;
  stream << std::boolalpha;
  toStringField(true, stream, "_flag", false);
  EXPECT_EQ(stream.str(), "flag=1");
}

TEST(TextFormObject, HeaderFieldsAndClosingBrace) {
  std::ostringstream stream;
  toStringClassHeader(stream, "__KVRGeofenceStateData");
  toStringField(int64_t{5}, stream, "_timeEntered", true);
  toStringField(int64_t{7}, stream, "_timeTriggered", true);
  toStringField(true, stream, "_wasInside", false);
  stream << "}";
  EXPECT_EQ(stream.str(), "{__KVRGeofenceStateData: timeEntered=5, timeTriggered=7, wasInside=1}");

  std::ostringstream empty;
  toStringClassHeader(empty, "__KVREmpty");
  empty << "}";
  EXPECT_EQ(empty.str(), "{__KVREmpty: }");
}

TEST(TextFormObject, SignatureHeaderCutsTheClassKey) {
  struct Case {
    const char* signature;
    std::string header;
  };
  // The return type may hold "::" itself, as std::string does, and must not be taken for the
  // class. Where no key can be cut, "::" stands in for it, followed by the usual ": ".
  const Case cases[] = {
      {"virtual std::string __KVRGeofence::toString() const", "{__KVRGeofence: "},
      {"std::string __KVRUuid::toString() const", "{__KVRUuid: "},
      {"toString", "{::: "},               // no blank
      {"int toString() const", "{::: "},  // no "::" after the first blank
  };
  for (const Case& c : cases) {
    std::ostringstream stream;
    toStringHeader(stream, c.signature);
    EXPECT_EQ(stream.str(), c.header) << c.signature;
  }
}

TEST(TextFormInteger, DecimalText) {
  EXPECT_EQ(toString(0), "0");
  EXPECT_EQ(toString(-7), "-7");
  EXPECT_EQ(toString(INT_MAX), "2147483647");
  // INT_MIN has no positive counterpart in int, so a conversion that negates first would overflow.
  EXPECT_EQ(toString(INT_MIN), "-2147483648");
}

}  // namespace
}  // namespace KVR
