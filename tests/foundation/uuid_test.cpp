/*
 * Covers identifiers made of two 64-bit halves: their text form, ordering and hash, generation,
 * and binary form. Text and bytes are compared with fixed literals, so the digit order and the
 * byte order are both pinned. The generation tests replace the clock, because the time is part of
 * each identifier, and seed the engine where exact results are expected. Log lines are captured to
 * check which bad inputs warn and which stay silent.
 */
#include "foundation/uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "fake_clock.h"
#include "foundation/serialization.h"
#include "hex_bytes.h"
#include "log_capture.h"

namespace KVR {
namespace {

using test::fromHex;
using test::LogCapture;

const std::string kExampleText = "0a1b2c3d-0000-4000-8000-00000000000f";
const __KVRUuid kExample(0x0A1B2C3D00004000ull, 0x800000000000000Full);

std::string upper(std::string text) {
  // The lambda takes unsigned char because std::toupper has undefined behaviour for a negative
  // char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// ---- text form and parsing ----

TEST(UuidText, HalvesPrintBigEndianInGroupsOf8_4_4_4_12) {
  struct Case {
    uint64_t a, b;
    std::string text;
  };
  const Case cases[] = {
      {0, 0, "00000000-0000-0000-0000-000000000000"},
      {0x0A1B2C3D00004000ull, 0x800000000000000Full, kExampleText},
      {0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, "01234567-89ab-cdef-fedc-ba9876543210"},
      {~0ull, ~0ull, "ffffffff-ffff-ffff-ffff-ffffffffffff"},
  };
  for (const Case& c : cases) {
    __KVRUuid uuid(c.a, c.b);
    EXPECT_EQ(uuid.toString(), c.text);
    LogCapture capture;
    EXPECT_EQ(__KVRUuid::fromString(c.text), uuid) << c.text;
    EXPECT_EQ(__KVRUuid::fromString(upper(c.text)), uuid) << c.text;
    EXPECT_TRUE(capture.lines().empty());
  }
}

TEST(UuidText, CheckAcceptsOnlyThe36CharacterPatternAndLogsOnlyWrongSizes) {
  struct Case {
    std::string text;
    bool valid;
    bool wrongSize;
  };
  // Only a length other than 36 counts as a wrong size. A text of the right length with a moved
  // dash or a foreign character is invalid too, but logs nothing here.
  const Case cases[] = {
      {kExampleText, true, false},
      {upper(kExampleText), true, false},
      {"0A1b2C3d-0000-4000-8000-00000000000F", true, false},
      {"", false, true},
      {"0a1b2c3d0000400080000000000000f", false, true},    // 32 digits, no dashes
      {"0a1b2c3d-0000-4000-8000-00000000000", false, true},  // 35
      {kExampleText + "0", false, true},
      {" " + kExampleText, false, true},
      {"0a1b2c3g-0000-4000-8000-00000000000f", false, false},  // a 'g'
      {"0a1b2c3d-0000-4000-8000-00000000000-", false, false},
      {"0a1b2c3d00000-400-8000-00000000000f", false, true},
      {"0a1b2c3d0-000-4000-8000-00000000000f", false, false},  // a dash moved
      {"{a1b2c3d-0000-4000-8000-00000000000}", false, false},
      {"0a1b2c3d-0000-4000-8000-0000 000000f", false, false},
      {"0a1b2c3d_0000_4000_8000_00000000000f", false, false},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(__KVRUuid::isValidUuidString(c.text, false), c.valid) << c.text;
    // The same capture goes on to serve the call with true, so the single line counted below
    // belongs to that call.
    EXPECT_TRUE(capture.lines().empty()) << c.text;
    EXPECT_EQ(__KVRUuid::isValidUuidString(c.text, true), c.valid) << c.text;
    EXPECT_EQ(capture.lines().size(), c.wrongSize ? 1u : 0u) << c.text;
    if (c.wrongSize) {
      EXPECT_TRUE(capture.contains(LogLevel::Warning, "UUID string ('" + c.text + "') has invalid size"));
    }
  }
}

// An empty text draws two warnings, size first and then parse; a 36-character text with a bad
// digit draws the second only. Both return the zero identifier, which the valid text of zeros
// gives as well, so the result alone doesn't tell a failure.
TEST(UuidText, InvalidTextsParseToZeroWithTheParseWarningAfterAnySizeWarning) {
  {
    LogCapture capture;
    EXPECT_EQ(__KVRUuid::fromString(""), __KVRUuid());
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("UUID string ('') has invalid size"), std::string::npos);
    EXPECT_NE(lines[1].text.find("Trying to parse invalid uuid ``"), std::string::npos);
  }
  {
    const std::string text = "0a1b2c3d-0000-4000-8000-0000000g000f";
    LogCapture capture;
    EXPECT_EQ(__KVRUuid::fromString(text), __KVRUuid());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Trying to parse invalid uuid `" + text + "`"));
  }
}

// ---- equality, order, hash ----

TEST(UuidCompare, OrderIsBySecondHalfThenFirstHalfUnsigned) {
  struct Case {
    __KVRUuid lower, higher;
  };
  const Case cases[] = {
      {__KVRUuid(9, 1), __KVRUuid(0, 2)},                      // _b decides before _a
      {__KVRUuid(1, 5), __KVRUuid(2, 5)},                      // equal _b: _a decides
      {__KVRUuid(0, 1), __KVRUuid(0, 0x8000000000000000ull)},  // unsigned, not signed
      {__KVRUuid(0x7FFFFFFFFFFFFFFFull, 3), __KVRUuid(0x8000000000000000ull, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.lower < c.higher) << c.lower.toString() << " " << c.higher.toString();
    EXPECT_FALSE(c.higher < c.lower);
    EXPECT_NE(c.lower, c.higher);
  }
  // std::set needs an ordering in which nothing is less than itself; identifiers are kept in one
  // further down.
  EXPECT_FALSE(kExample < kExample);
  EXPECT_EQ(kExample, __KVRUuid(kExample.getA(), kExample.getB()));
}

TEST(UuidCompare, HashTellsSwappedHalvesApartAndServesHashedSets) {
  std::hash<__KVRUuid> hash;
  EXPECT_EQ(hash(kExample), hash(__KVRUuid::fromString(kExampleText)));
  // A plain xor of the halves would fail both checks: 1 ^ 2 equals 2 ^ 1, and 5 ^ 5 equals 0 ^ 0.
  EXPECT_NE(hash(__KVRUuid(1, 2)), hash(__KVRUuid(2, 1)));
  EXPECT_NE(hash(__KVRUuid(5, 5)), hash(__KVRUuid()));
  std::unordered_set<__KVRUuid> set{kExample, __KVRUuid(), __KVRUuid(1, 2), kExample};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(__KVRUuid(1, 2)), 1u);
}

// ---- generation ----

// The digits of a text that spell the most significant byte of a random draw: always 00 to 7f.
bool drawTopBytesBelow80(const std::string& text) {
  // Offsets in the dashed text of bytes 1, 3, 5, 7, 9 and 15, counted from 0. In
  // b13ef85c-813b-4233-aa1a-7b68e5cf8b74 they read 3e, 5c, 3b, 33, 1a and 74. std::stoi throws on
  // text that isn't a number, so the caller asserts the format first.
  for (size_t at : {2u, 6u, 11u, 16u, 21u, 34u}) {
    if (std::stoi(text.substr(at, 2), nullptr, 16) > 0x7F) return false;
  }
  return true;
}

TEST(UuidGenerate, IdentifiersCarryVersionVariantTimeAndBoundedRandomGroups) {
  test::FakeClock clock(__KVRTime::fromMicroseconds(1700000000123456));  // 1700000000123 ms
  LogCapture capture;
  std::set<std::string> seen;
  std::set<char> variants;
  for (int index = 0; index < 400; ++index) {
    std::string text = __KVRUuid::generate().toString();
    ASSERT_TRUE(__KVRUuid::isValidUuidString(text, false)) << text;
    // Index 14 opens the third group with the version digit. Index 19 opens the fourth: its top
    // two bits are fixed at 10 and the other two vary, which gives 8, 9, a or b.
    EXPECT_EQ(text[14], '4') << text;
    variants.insert(text[19]);
    // 1700000000123 is 0x018bcfe5687b. Its low five bytes, lowest first, are 7b 68 e5 cf 8b; the
    // top byte 01 is dropped.
    EXPECT_EQ(text.substr(24, 10), "7b68e5cf8b") << text;  // the ms count's low five bytes, LSB first
    EXPECT_TRUE(drawTopBytesBelow80(text)) << text;
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 400u);
  EXPECT_EQ(variants, (std::set<char>{'8', '9', 'a', 'b'}));
  EXPECT_TRUE(capture.lines().empty());
}

TEST(UuidGenerate, SeedingRepeatsTheSequence) {
  // The clock must stand still, or the time bytes could differ between two runs with the same
  // seed.
  test::FakeClock clock;
  __KVRUuid::seedGenerator({1, 2, 3, 4});
  std::vector<__KVRUuid> first{__KVRUuid::generate(), __KVRUuid::generate()};
  __KVRUuid::seedGenerator({1, 2, 3, 4});
  std::vector<__KVRUuid> again{__KVRUuid::generate(), __KVRUuid::generate()};
  EXPECT_EQ(first, again);
  EXPECT_NE(first[0], first[1]);
  __KVRUuid::seedGenerator({1, 2, 3, 5});
  EXPECT_NE(__KVRUuid::generate(), first[0]);
}

// A seeded engine and a fixed clock give the same identifiers on every build: the draws, their order and
// where each lands in the halves are part of what seeding promises.
TEST(UuidGenerate, SeededIdentifiersKeepTheirBitsAndReadBackFromTheirText) {
  test::FakeClock clock(__KVRTime::fromMicroseconds(1700000000123456));
  __KVRUuid::seedGenerator({1, 2, 3, 4});
  // In the second half 0xAA1A7B68E5CF8B74 the first two bytes are random under the variant bits,
  // 7B68E5CF8B is the time and 74 is random again. The rows must stay in this order, as each call
  // moves the engine on.
  const __KVRUuid expected[] = {
      __KVRUuid(0xB13EF85C813B4233ull, 0xAA1A7B68E5CF8B74ull), __KVRUuid(0xA5170471C45E4E2Bull, 0x82387B68E5CF8B0Dull),
      __KVRUuid(0x6C2B215E57374074ull, 0x94187B68E5CF8B17ull), __KVRUuid(0xB400537485464176ull, 0xB9527B68E5CF8B73ull),
      __KVRUuid(0x0B39987C9D044E1Cull, 0xAF4E7B68E5CF8B72ull), __KVRUuid(0xC4574B4E331F4D57ull, 0x86137B68E5CF8B4Aull),
      __KVRUuid(0x0B1F1200F2294B5Aull, 0x965F7B68E5CF8B1Full), __KVRUuid(0xEF55245F475F4944ull, 0xAA097B68E5CF8B0Dull),
  };
  for (const __KVRUuid& want : expected) {
    const __KVRUuid made = __KVRUuid::generate();
    EXPECT_EQ(made, want) << made.toString();
    // The shift binds tighter than &, so this takes bits 12 to 15: a first half ending in 4233
    // gives 4. Below, the top byte 0xAA is 10101010 in binary, whose first two bits give 2.
    EXPECT_EQ(made.getA() >> 12 & 0xF, 4u) << made.toString();
    EXPECT_EQ(made.getB() >> 62, 2u) << made.toString();
    EXPECT_EQ(__KVRUuid::fromString(made.toString()), made) << made.toString();
  }
}

TEST(UuidGenerate, ConcurrentCallersGetDistinctValidIdentifiers) {
  constexpr int kThreads = 4;
  constexpr int kEach = 300;
  // Sized before the threads start and not resized after, so each thread appends to its own inner
  // vector without a lock. The index is captured by value because the loop goes on changing it.
  std::vector<std::vector<__KVRUuid>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int index = 0; index < kEach; ++index) made[t].push_back(__KVRUuid::generate());
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<__KVRUuid> all;
  for (const auto& list : made) all.insert(list.begin(), list.end());
  // The set drops duplicates, so a size of 4 * 300 = 1200 means that no identifier came up twice,
  // within a thread or across threads.
  EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(all.count(__KVRUuid()), 0u);
}

// ---- binary form ----

// Stamp checksum32("__KVRUuid") + 1, then _a and _b least significant byte first.
const std::string kExampleBytes = fromHex(
    "C4 14 F7 6F  00 40 00 00 3D 2C 1B 0A  0F 00 00 00 00 00 00 80");

TEST(UuidBinary, WritesTwentyBytesAndReadsThemBack) {
  std::stringstream out;
  // Writer and reader are each held to the fixed bytes, so the same mistake in both can't cancel
  // out.
  EXPECT_TRUE(serialize(out, kExample));
  EXPECT_EQ(out.str(), kExampleBytes);
  std::stringstream in(kExampleBytes);
  __KVRUuid read;
  EXPECT_TRUE(deserialize(in, read));
  EXPECT_EQ(read, kExample);
}

TEST(UuidBinary, ShortOrForeignBytesFailNamingTheHalf) {
  struct Case {
    size_t length;
    const char* failedMember;  // null: silent (nothing of the object there)
  };
  // The stamp fills bytes 0 to 3, _a 4 to 11 and _b 12 to 19. Length 4 therefore has the stamp but
  // nothing of _a, 11 lacks one byte of _a, and 12 has _a whole but nothing of _b.
  const Case cases[] = {{0, nullptr}, {4, "_a"}, {11, "_a"}, {12, "_b"}, {19, "_b"}};
  for (const Case& c : cases) {
    LogCapture capture;
    std::stringstream in(kExampleBytes.substr(0, c.length));
    __KVRUuid read;
    EXPECT_FALSE(deserialize(in, read)) << c.length;
    if (c.failedMember) {
      EXPECT_TRUE(capture.contains(LogLevel::Error, std::string("Failed to de-serialize ") + c.failedMember))
          << c.length;
    } else {
      EXPECT_TRUE(capture.lines().empty());
    }
  }
  std::string foreign = kExampleBytes;
  // Raising the lowest stamp byte from C4 to C5 gives the stamp of the next version, which must be
  // refused.
  foreign[0] = '\xC5';
  LogCapture capture;
  std::stringstream in(foreign);
  __KVRUuid read;
  EXPECT_FALSE(deserialize(in, read));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Serialization version mismatch"));
}

}  // namespace
}  // namespace KVR
