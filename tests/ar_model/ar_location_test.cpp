/*
 * Pins down when an AR location counts as set and how it is stored as bytes. Two helpers move it
 * through a string stream: one writes a location out, the other reads it back and returns the
 * reader's result, so that tests can also expect a failure. One fixed byte string serves as the
 * expected output and, shortened or altered, as the input of the failure cases.
 */
#include "ar_model/ar_location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "hex_bytes.h"
#include "log_capture.h"

namespace {

using KVR::test::fromHex;
using KVR::test::LogCapture;
using KVR::test::toHex;

constexpr double kNone = -999999;
// Stamp 0x0DA48389 (checksum of "__KVRARLocation" plus 1), then 1.5, -2.25 and 0.1.
const char* const kGolden =
    "89 83 A4 0D  00 00 00 00 00 00 F8 3F  00 00 00 00 00 00 02 C0  9A 99 99 99 99 99 B9 3F";

// The location is taken by value because serialization also reads into its object, so it needs
// something modifiable; callers can then pass a braced list.
std::string write(__KVRARLocation location) {
  std::stringstream stream;
  EXPECT_TRUE(location.serialization(__KVRSerializationOperation::Serialize, stream));
  return stream.str();
}

bool read(const std::string& bytes, __KVRARLocation& location) {
  std::stringstream stream(bytes);
  return location.serialization(__KVRSerializationOperation::Deserialize, stream);
}

// Compares the bytes because == would call a NaN different from itself and -0.0 equal to 0.0.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Only the exact value -999999 in a field makes a location invalid; the last case shows that NaN
// and far-off numbers pass.
TEST(ARLocationTest, ValidWhenNoCoordinateIsUnset) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    __KVRARLocation location;
    bool valid;
  } cases[] = {
      {{}, false},           {{0, 0, 0}, true},     {{kNone, 0, 0}, false},
      {{0, kNone, 0}, false}, {{0, 0, kNone}, false}, {{nan, -1e9, 0.5}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.location.isValid(), c.valid) << c.location._x << ", " << c.location._y << ", " << c.location._z;
  }
}

TEST(ARLocationTest, BinaryFormIsTheStampAndThreeDoubles) {
  EXPECT_EQ(toHex(write({1.5, -2.25, 0.1})), toHex(fromHex(kGolden)));
  __KVRARLocation location;
  ASSERT_TRUE(read(fromHex(kGolden), location));
  EXPECT_EQ(location._x, 1.5);
  EXPECT_EQ(location._y, -2.25);
  EXPECT_EQ(location._z, 0.1);
}

TEST(ARLocationTest, RoundTripKeepsEveryBit) {
  const double cases[][3] = {
      {kNone, kNone, kNone},
      {-0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity()},
      {std::numeric_limits<double>::quiet_NaN(), 1e308, -123.456},
  };
  for (const auto& c : cases) {
    // Starting from 7 in each field shows up a read that reports success but leaves a field
    // untouched.
    __KVRARLocation back(7, 7, 7);
    ASSERT_TRUE(read(write({c[0], c[1], c[2]}), back));
    EXPECT_TRUE(sameBits(back._x, c[0]) && sameBits(back._y, c[1]) && sameBits(back._z, c[2]))
        << back._x << ", " << back._y << ", " << back._z;
  }
}

TEST(ARLocationTest, FailedReadsKeepWhatCameBefore) {
  const std::string golden = fromHex(kGolden);
  std::string otherStamp = golden;
  otherStamp[0] = static_cast<char>(0x88);  // revision 0
  // The stamp takes 4 bytes and each double 8, so 15 bytes hold the stamp, all of _x (4 to 11) and
  // three bytes of _y. Fields are stored as they are read: _x has become 1.5 while _y and _z keep
  // 7.
  const struct {
    const char* name;
    std::string bytes;
    KVR::LogLevel level;
    const char* message;  // null: no log line
    double x, y;          // the fields afterwards
  } cases[] = {
      {"empty stream", "", KVR::LogLevel::Verbose, nullptr, 7, 7},
      {"another stamp", otherStamp, KVR::LogLevel::Warning, "Serialization version mismatch", 7, 7},
      {"cut inside _y", golden.substr(0, 15), KVR::LogLevel::Error, "serialize _y", 1.5, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    __KVRARLocation location(7, 7, 7);
    EXPECT_FALSE(read(c.bytes, location));
    if (c.message) {
      EXPECT_TRUE(log.contains(c.level, c.message));
    } else {
      // A stream that ends before the first byte fails silently, unlike one that breaks off
      // midway.
      EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(location._x, c.x);
    EXPECT_EQ(location._y, c.y);
    EXPECT_EQ(location._z, 7);
  }
}

TEST(ARLocationTest, AFailedStreamFailsEveryOperation) {
  LogCapture quiet(KVR::LogLevel::Error);
  std::stringstream stream;
  stream.setstate(std::ios::badbit);
  __KVRARLocation location(1, 2, 3);
  EXPECT_FALSE(location.serialization(__KVRSerializationOperation::Serialize, stream));
  EXPECT_FALSE(location.serialization(static_cast<__KVRSerializationOperation>(2), stream));
  std::stringstream good;  // an unknown operation only reports the stream's state
  EXPECT_TRUE(location.serialization(static_cast<__KVRSerializationOperation>(2), good));
  EXPECT_TRUE(good.str().empty());
}

}  // namespace
