/*
 * Pins the binary form that the serialization functions write and read, largely by comparing
 * against bytes spelled out in hex. Values pass through written() and readFrom(), which use one
 * string stream each, so a test can cut or damage the bytes in between. The tests build up from
 * stamps and numbers to texts, containers, pointers and class records, because the larger forms
 * contain the smaller ones. Failure tests also check what the target still holds afterwards and
 * which lines were logged. The tests from the pointer section on use a fixture that first
 * registers the test types.
 */
#include "foundation/serialization.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hex_bytes.h"
#include "log_capture.h"
#include "serialization_test_types.h"

namespace KVR {
namespace {

using test::fromHex;
using test::LogCapture;
using test::TestCircle;
using test::TestLabel;
using test::TestPoint;
using test::TestShape;
using test::TestSquare;
using test::toHex;

// Spells a 32-bit value as it lies in the stream, lowest byte first, so that expected texts can be
// built from stamps: 0x19A70611 gives "11 06 A7 19".
std::string hex32(uint32_t value) {
  std::string bytes;
  // The shift brings byte number index to the bottom and the cast to char drops what is above it.
  for (int index = 0; index < 4; ++index) bytes.push_back(static_cast<char>(value >> (8 * index)));
  return toHex(bytes);
}

// Returns the bytes that serialize() puts into a fresh stream. A failed write is recorded with
// EXPECT because ASSERT returns without a value and cannot be used in a function that returns a
// string; the bytes written so far still come back.
template <class T>
std::string written(const T& value) {
  std::stringstream stream;
  EXPECT_TRUE(serialize(stream, value));
  return stream.str();
}

// Reads into the caller's object instead of returning a new one, so tests can preset it and see
// whether a read replaces, extends or keeps the old content. Bytes left over after the value are
// not reported; the result is just what deserialize() returned.
template <class T>
bool readFrom(const std::string& bytes, T& value) {
  std::stringstream stream(bytes);
  return deserialize(stream, value);
}

template <class T>
T roundTrip(const T& value) {
  // The copy has to start empty: reading a vector appends, so any earlier element would make the
  // copy differ from the value.
  T copy{};
  EXPECT_TRUE(readFrom(written(value), copy));
  return copy;
}

// Registers the test classes before each test of the fixture, so the registration is repeated
// within one run and has to tolerate that. The plain TEST cases, among them a round trip of
// TestPoint values in a vector, do without it.
class SerializationTest : public ::testing::Test {
 protected:
  void SetUp() override { test::registerSerializationTestTypes(); }
};

// Checksum and stamps

static_assert(checksum32("abc") == 0xF5D3E796u, "stamps are compile-time constants");

// Runs the checksum on std::string objects at run time, while the static_assert above covers a
// literal at compile time; "abc" has to give the same number both ways. The empty text has
// checksum 0.
TEST(Checksum, KnownValues) {
  struct Case {
    const char* text;
    uint32_t checksum;
  };
  const Case cases[] = {{"", 0u}, {"abc", 0xF5D3E796u}, {"KVR", 0x19A70229u}};
  for (const Case& c : cases) {
    EXPECT_EQ(checksum32(std::string(c.text)), c.checksum) << c.text;
  }
}

// The stamps are compared as literal numbers because they are part of the stored form: a changed
// addend would make bytes written earlier unreadable. The base is the checksum of "KVR",
// 0x19A70229, and the addends are multiples of 1000, so vectors get 0x19A70611 (1000 more) and
// plain pointers 0x19A72169 (8000 more).
TEST(Checksum, GenericStampsAreKvrPlusTheirAddends) {
  struct Case {
    uint32_t stamp;
    uint32_t expected;
  };
  const Case cases[] = {{kVectorStamp, 0x19A70611u},      {kMapStamp, 0x19A709F9u},
                        {kTextStamp, 0x19A70DE1u},        {kTimePointStamp, 0x19A711C9u},
                        {kHashedSetStamp, 0x19A71999u},   {kSharedPointerStamp, 0x19A71D81u},
                        {kPlainPointerStamp, 0x19A72169u}};
  for (const Case& c : cases) EXPECT_EQ(c.stamp, c.expected);
}

TEST(Checksum, ClassStampWrapsModulo32Bits) {
  // The plain sum is 0x105D3E796, which needs 33 bits; the carry is lost on both sides and
  // 0x05D3E796 remains.
  EXPECT_EQ(serializationStamp("abc", 0x10000000u), 0xF5D3E796u + 0x10000000u);
  // This addend is the exact complement of the checksum, so the sum is 2^32 and the stamp becomes
  // 0. A stamp of 0 is therefore a possible value and cannot serve as a mark for "no stamp".
  EXPECT_EQ(serializationStamp("abc", 0x0A2C186Au), 0u);
}

// In these cases the key is the text between the first "::" and the last blank before it, and "::"
// itself is the answer when no such piece exists. Template arguments get no special treatment: the
// blank inside "<long long>" leaves "long>", and the "::" of std::string ends the key at
// "__KVRNullable<std". The odd results are expected values, so a tidier parser would fail here.
TEST(SerializationClassKey, CutsTheKeyOutOfSignatureTexts) {
  struct Case {
    const char* signature;
    const char* key;
  };
  const Case cases[] = {
      {"virtual bool __KVRGeofence::serialization(__KVRSerializationOperation, std::iostream &)",
       "__KVRGeofence"},
      {"bool KVR::serialize(std::iostream &, const std::string &)", "KVR"},
      {"bool __KVRNullable<long long>::serialization(__KVRSerializationOperation, std::iostream &) "
       "[T = long long]",
       "long>"},
      {"bool __KVRNullable<std::string>::serialization(__KVRSerializationOperation, std::iostream &) "
       "[T = std::string]",
       "__KVRNullable<std"},
      {"bool __KVRNullable<std::map<int, std::string>>::serialization(__KVRSerializationOperation, "
       "std::iostream &) [T = std::map<int, std::string>]",
       "__KVRNullable<std"},
      {"static bool KVR::x()", "KVR"},
      {"noBlank::x", "::"},    // no blank
      {"bool plain()", "::"},  // no "::" after the blank
      {"xvirtual", "::"},      // start beyond the end
      {"virtual bool", "::"},  // no blank after the start
      {"", "::"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(serializationClassKey(c.signature), c.key) << c.signature;
  }
}

// Numbers

enum class TestKind : int32_t { Seven = 7, Negative = -2 };
// The underlying type has one byte, but the expected form has four: 200 is written as C8 00 00 00.
// Enumerations thus do not follow the width rule of plain integers, where a uint8_t takes a single
// byte.
enum class TestSmallKind : uint8_t { Big = 200 };

// Checks both directions against the same fixed bytes. A plain round trip would also pass if
// writer and reader shared the same wrong byte order.
template <class T>
void expectNumberForm(T value, const char* bytes) {
  // The helper is called many times from one test, so the trace tells which bytes a failure
  // belongs to.
  SCOPED_TRACE(bytes);
  EXPECT_EQ(toHex(written(value)), bytes);
  T copy{};
  // A failed ASSERT leaves this helper, not the calling test, so the remaining number forms are
  // still checked.
  ASSERT_TRUE(readFrom(fromHex(bytes), copy));
  EXPECT_TRUE(copy == value);
}

// Numbers carry no stamp and no length; the reader takes as many bytes as its type calls for.
// Reading with another type than the one written is therefore not noticed at this level.
TEST(SerializationNumbers, RawLittleEndianBytes) {
  expectNumberForm<int32_t>(-2, "FE FF FF FF");
  expectNumberForm<uint32_t>(0x01020304u, "04 03 02 01");
  expectNumberForm<int64_t>(1, "01 00 00 00 00 00 00 00");
  // Negative numbers are in two's complement: 999999 is 0xF423F, its negative ends in 0xFFF0BDC1,
  // and the upper four bytes are filled with FF.
  expectNumberForm<int64_t>(-999999, "C1 BD F0 FF FF FF FF FF");
  expectNumberForm<long long>(-999999, "C1 BD F0 FF FF FF FF FF");
  expectNumberForm<uint64_t>(0x0102030405060708u, "08 07 06 05 04 03 02 01");
  expectNumberForm<int16_t>(-2, "FE FF");
  expectNumberForm<uint8_t>(0xAB, "AB");
  expectNumberForm<double>(1.0, "00 00 00 00 00 00 F0 3F");
  expectNumberForm<double>(-999999.0, "00 00 00 00 7E 84 2E C1");
  expectNumberForm<float>(1.5f, "00 00 C0 3F");
  expectNumberForm<bool>(true, "01");
  expectNumberForm<bool>(false, "00");
  expectNumberForm<TestKind>(TestKind::Seven, "07 00 00 00");
  expectNumberForm<TestKind>(TestKind::Negative, "FE FF FF FF");
  expectNumberForm<TestSmallKind>(TestSmallKind::Big, "C8 00 00 00");
}

// The writer produces just 00 and 01, but the reader accepts other bytes too, and 02 must end up
// as a proper true.
TEST(SerializationNumbers, AnyNonZeroByteReadsAsTrue) {
  bool value = false;
  ASSERT_TRUE(readFrom(fromHex("02"), value));
  EXPECT_TRUE(value);
}

// An int64_t needs eight bytes and three are there. The target must not receive the three bytes
// that were available.
TEST(SerializationNumbers, ShortInputFailsAndKeepsTheValue) {
  int64_t value = 5;
  EXPECT_FALSE(readFrom(fromHex("01 02 03"), value));
  EXPECT_EQ(value, 5);
}

// Texts and time points

TEST(SerializationText, Fixtures) {
  struct Case {
    std::string text;
    const char* bytes;
  };
  // The form is the text stamp, a 32-bit byte count and the raw bytes. The count covers bytes and
  // not characters, so the two-byte UTF-8 letter has count 2, and a zero byte inside the text is
  // ordinary content. That case needs the constructor with a length, since a bare literal would
  // end at the zero.
  const Case cases[] = {
      {"hi", "E1 0D A7 19 02 00 00 00 68 69"},
      {"", "E1 0D A7 19 00 00 00 00"},
      {std::string("a\0b", 3), "E1 0D A7 19 03 00 00 00 61 00 62"},
      {"\xC3\xA4", "E1 0D A7 19 02 00 00 00 C3 A4"},  // bytes unchanged, no conversion
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toHex(written(c.text)), c.bytes);
    // Unlike a vector, a text is replaced by reading, also when the stored text is empty.
    std::string read = "previous content";
    ASSERT_TRUE(readFrom(fromHex(c.bytes), read)) << c.bytes;
    EXPECT_EQ(read, c.text);
  }
}

TEST(SerializationText, LongTextRoundTrips) {
  std::string text(200000, 'x');
  // The step of 7 shares no factor with 256, so over this length the inserted characters run
  // through every byte value, zero and those above 127 included.
  for (size_t index = 0; index < text.size(); index += 7) text[index] = static_cast<char>(index);
  EXPECT_EQ(roundTrip(text), text);
}

// The count claims 4294967295 bytes while four follow. The reader must not reserve memory on the
// word of the count alone, which the capacity limit of one MiB shows. The stamp was right, and
// running out of bytes in a text logs nothing.
TEST(SerializationText, LengthBeyondTheStreamIsRefusedWithoutAllocatingIt) {
  LogCapture capture;
  std::string text;
  EXPECT_FALSE(readFrom(fromHex("E1 0D A7 19 FF FF FF FF 68 69 6A 6B"), text));
  EXPECT_LT(text.capacity(), size_t{1} << 20);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(SerializationTimePoint, Fixtures) {
  struct Case {
    int64_t microseconds;
    const char* bytes;
  };
  // After the stamp comes a signed 64-bit count of microseconds. The value -1 covers times before
  // the epoch, and the large one has a fraction of a second, 123456 microseconds, that a
  // conversion through coarser units would lose.
  const Case cases[] = {
      {1, "C9 11 A7 19 01 00 00 00 00 00 00 00"},
      {-1, "C9 11 A7 19 FF FF FF FF FF FF FF FF"},
      {1700000000123456, "C9 11 A7 19 40 22 20 18 24 0A 06 00"},
  };
  for (const Case& c : cases) {
    __KVRTime::TimePoint time = __KVRTime::fromMicroseconds(c.microseconds);
    EXPECT_EQ(toHex(written(time)), c.bytes);
    __KVRTime::TimePoint read{};
    ASSERT_TRUE(readFrom(fromHex(c.bytes), read));
    EXPECT_EQ(__KVRTime::microseconds(read), c.microseconds);
  }
}

// Containers

TEST(SerializationContainers, Fixtures) {
  // The values have different types, so they are written while the table is built and share one
  // Case type as plain bytes.
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  };
  // Each container writes its stamp, a 32-bit count and then its elements in their own forms:
  // texts and inner vectors bring their stamps along, numbers and bools do not. Ordered and hashed
  // maps share one stamp, so their bytes look alike. The hashed containers hold one element each
  // because their iteration order is unspecified and longer fixtures would not be stable.
  const Case cases[] = {
      {"vector of texts", written(std::vector<std::string>{"hi", ""}),
       "11 06 A7 19 02 00 00 00 E1 0D A7 19 02 00 00 00 68 69 E1 0D A7 19 00 00 00 00"},
      {"vector of numbers", written(std::vector<int32_t>{1, -1}),
       "11 06 A7 19 02 00 00 00 01 00 00 00 FF FF FF FF"},
      {"empty vector", written(std::vector<double>{}), "11 06 A7 19 00 00 00 00"},
      {"vector of bools", written(std::vector<bool>{true, false}), "11 06 A7 19 02 00 00 00 01 00"},
      {"ordered map in key order", written(std::map<int32_t, bool>{{2, true}, {1, false}}),
       "F9 09 A7 19 02 00 00 00 01 00 00 00 00 02 00 00 00 01"},
      {"text map", written(std::map<std::string, std::string>{{"a", "b"}}),
       "F9 09 A7 19 01 00 00 00 E1 0D A7 19 01 00 00 00 61 E1 0D A7 19 01 00 00 00 62"},
      {"hashed map", written(std::unordered_map<std::string, int32_t>{{"k", 5}}),
       "F9 09 A7 19 01 00 00 00 E1 0D A7 19 01 00 00 00 6B 05 00 00 00"},
      {"hashed set", written(std::unordered_set<int32_t>{7}), "99 19 A7 19 01 00 00 00 07 00 00 00"},
      {"nested vectors", written(std::vector<std::vector<uint8_t>>{{1}, {}}),
       "11 06 A7 19 02 00 00 00 11 06 A7 19 01 00 00 00 01 11 06 A7 19 00 00 00 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(toHex(c.bytes), c.expected) << c.name;
}

TEST(SerializationContainers, RoundTrips) {
  std::vector<std::vector<std::string>> nested{{"a", ""}, {}, {"bc"}};
  EXPECT_EQ(roundTrip(nested), nested);
  std::map<std::string, std::vector<int64_t>> lists{{"x", {1, -2}}, {"", {}}};
  EXPECT_EQ(roundTrip(lists), lists);
  std::unordered_map<int32_t, std::string> names{{1, "one"}, {2, "two"}, {-3, ""}};
  EXPECT_EQ(roundTrip(names), names);
  std::unordered_set<std::string> words{"a", "b", "c", ""};
  EXPECT_EQ(roundTrip(words), words);
  std::vector<__KVRTime::TimePoint> times{__KVRTime::fromMicroseconds(5), __KVRTime::fromMicroseconds(-5)};
  EXPECT_EQ(roundTrip(times), times);
  std::vector<TestPoint> points(2);
  // Changing one of the two points makes them differ, so a reader that mixed up the order of the
  // elements would be noticed.
  points[1]._x = 4;
  EXPECT_EQ(roundTrip(points), points);
}

// Existing elements stay in front of the ones read. Callers that want exactly the stored list have
// to pass an empty vector.
TEST(SerializationContainers, VectorReadingAppends) {
  std::vector<int32_t> values{9};
  ASSERT_TRUE(readFrom(written(std::vector<int32_t>{1, 2}), values));
  EXPECT_EQ(values, (std::vector<int32_t>{9, 1, 2}));
}

// A count of zero is a valid, successful read and follows the same rule as appending: nothing is
// cleared first. An empty stored container therefore does not empty the target.
TEST(SerializationContainers, CountZeroLeavesTheTargetUnchanged) {
  std::vector<std::string> texts{"kept"};
  ASSERT_TRUE(readFrom(fromHex("11 06 A7 19 00 00 00 00"), texts));
  EXPECT_EQ(texts, std::vector<std::string>{"kept"});
  std::map<std::string, std::string> entries{{"k", "v"}};
  ASSERT_TRUE(readFrom(fromHex("F9 09 A7 19 00 00 00 00"), entries));
  EXPECT_EQ(entries.size(), 1u);
}

std::string fiveTextsWithBadThird() {
  std::string bytes = written(std::vector<std::string>{"a", "b", "c", "d", "e"});
  // The vector's stamp and count take 8 bytes. Each text takes 4 for its stamp, 4 for its count
  // and 1 for its letter, so the third begins at 8 + 18 = 26. Flipping the lowest bit there turns
  // E1 into E0.
  bytes[8 + 2 * 9] ^= 0x01;  // the third text's stamp; each text here is 9 bytes
  return bytes;
}

// Two lines are expected because two levels report: the text reader warns about the stamp, then
// the vector reader names the failed item. The elements read before the damage remain in the
// target, so a false result does not mean that the target is untouched.
TEST(SerializationContainers, VectorFailingAtElementThreeOfFiveKeepsTwo) {
  LogCapture capture;
  std::vector<std::string> texts;
  EXPECT_FALSE(readFrom(fiveTextsWithBadThird(), texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(capture.count(LogLevel::Error, "Failed to deserialize vector item!"), 1u);
  EXPECT_EQ(capture.count(LogLevel::Warning, "Serialization version mismatch ("), 1u);
}

// The count of 4294967295 is not refused as such; reading ends at the first element that the
// stream cannot supply. The hashed set reports this with the same message as the vector, while the
// maps use a warning of their own.
TEST(SerializationContainers, DamagedCountEndsInAFailedElement) {
  struct Case {
    const char* name;
    uint32_t stamp;
    std::function<bool(const std::string&)> read;
    LogLevel level;
    const char* message;
  };
  const Case cases[] = {
      {"vector", kVectorStamp,
       [](const std::string& b) {
         std::vector<int64_t> v;
         return readFrom(b, v);
       },
       LogLevel::Error, "Failed to deserialize vector item!"},
      {"hashed set", kHashedSetStamp,
       [](const std::string& b) {
         std::unordered_set<int64_t> v;
         return readFrom(b, v);
       },
       LogLevel::Error, "Failed to deserialize vector item!"},
      {"map", kMapStamp,
       [](const std::string& b) {
         std::map<int32_t, int32_t> v;
         return readFrom(b, v);
       },
       LogLevel::Warning, "Serialization failed at map element"},
      {"hashed map", kMapStamp,
       [](const std::string& b) {
         std::unordered_map<int32_t, int32_t> v;
         return readFrom(b, v);
       },
       LogLevel::Warning, "Serialization failed at map element"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    // Four bytes follow the count. They are half of the int64_t that the vector and the set
    // expect, and for the maps they make a complete key, 1, whose value is missing.
    EXPECT_FALSE(c.read(fromHex(hex32(c.stamp) + " FF FF FF FF 01 00 00 00"))) << c.name;
    EXPECT_EQ(capture.count(c.level, c.message), 1u) << c.name;
  }
}

TEST(SerializationContainers, RepeatedMapKeyKeepsTheValueReadLast) {
  std::string entry1 = written(std::string("k")) + written(std::string("1"));
  std::string entry2 = written(std::string("k")) + written(std::string("2"));
  std::string bytes = fromHex("F9 09 A7 19 02 00 00 00") + entry1 + entry2;
  // The target already holds the key, so three values compete: "0" from before, then "1" and "2"
  // from the stream. Insertion that skips existing keys would leave "0"; the expected "2" needs
  // assignment.
  std::map<std::string, std::string> ordered{{"k", "0"}};
  ASSERT_TRUE(readFrom(bytes, ordered));
  EXPECT_EQ(ordered, (std::map<std::string, std::string>{{"k", "2"}}));
  std::unordered_map<std::string, std::string> hashed;
  ASSERT_TRUE(readFrom(bytes, hashed));
  EXPECT_EQ(hashed, (std::unordered_map<std::string, std::string>{{"k", "2"}}));
}

// The key "b" is read completely before its value fails. It must not appear in the map with a
// default value, so an entry is added after both halves have been read.
TEST(SerializationContainers, FailedMapEntryKeepsTheEntriesBefore) {
  LogCapture capture;
  std::string bytes = fromHex("F9 09 A7 19 02 00 00 00") + written(std::string("a")) + written(int32_t{1}) +
                      written(std::string("b"));  // the second value is missing
  std::map<std::string, int32_t> entries;
  EXPECT_FALSE(readFrom(bytes, entries));
  EXPECT_EQ(entries, (std::map<std::string, int32_t>{{"a", 1}}));
  EXPECT_EQ(capture.count(LogLevel::Warning, "Serialization failed at map element"), 1u);
}

// Pointers

TEST_F(SerializationTest, NullSharedPointerIsEightBytes) {
  EXPECT_EQ(toHex(written(std::shared_ptr<TestShape>())), "81 1D A7 19 00 00 00 00");
  std::shared_ptr<TestPoint> pointer = std::make_shared<TestPoint>();
  ASSERT_TRUE(readFrom(fromHex("81 1D A7 19 00 00 00 00"), pointer));
  EXPECT_EQ(pointer, nullptr);
}

TEST_F(SerializationTest, NullPlainPointerIsEightBytes) {
  TestPoint* none = nullptr;
  EXPECT_EQ(toHex(written(none)), "69 21 A7 19 00 00 00 00");
  // This object lives on the stack, so reading null has to replace the pointer without deleting
  // what it pointed to.
  TestPoint other;
  TestPoint* pointer = &other;
  ASSERT_TRUE(readFrom(fromHex("69 21 A7 19 00 00 00 00"), pointer));
  EXPECT_EQ(pointer, nullptr);
}

// The class record of a point with _x = 3 and _y = -4: the stamp made from the class name and
// revision 3, then both members as 32-bit numbers.
std::string pointFields() { return hex32(serializationStamp("TestPoint", 3)) + " 03 00 00 00 FC FF FF FF"; }

// A pointer form is the pointer stamp, the class identifier and then the same record that the
// object writes by value. The identifier here is EB 03 00 00, which is 1003. Shared and plain
// pointers differ in their stamps alone.
TEST_F(SerializationTest, PointerFormsOfAFixedIdentifierClass) {
  auto point = std::make_shared<TestPoint>();
  point->_x = 3;
  point->_y = -4;
  EXPECT_EQ(toHex(written(point)), "81 1D A7 19 EB 03 00 00 " + pointFields());
  EXPECT_EQ(toHex(written(point.get())), "69 21 A7 19 EB 03 00 00 " + pointFields());
  EXPECT_EQ(toHex(written(*point)), pointFields());

  std::shared_ptr<TestPoint> shared;
  ASSERT_TRUE(readFrom(written(point), shared));
  EXPECT_EQ(*shared, *point);
  TestPoint* plain = nullptr;
  ASSERT_TRUE(readFrom(written(point.get()), plain));
  // Reading a plain pointer creates a new object that the caller owns, so it is handed to a
  // unique_ptr at once.
  std::unique_ptr<TestPoint> owned(plain);
  EXPECT_EQ(*owned, *point);
}

// Returns the circle as a pointer to its base class, so tests that write it exercise the choice of
// the record by the object's real class.
std::shared_ptr<TestShape> sampleCircle() {
  auto circle = std::make_shared<TestCircle>();
  circle->_name = "c";
  circle->_radius = 2.5;
  return circle;
}

// The derived record starts with its own stamp and then holds the complete base record, stamp
// included, before its own member. Here that is the TestCircle stamp, the TestShape stamp, the
// name "c" as a text and the radius 2.5 as a double. E9 03 00 00 is identifier 1001.
TEST_F(SerializationTest, PolymorphicObjectFixture) {
  EXPECT_EQ(toHex(written(sampleCircle())), "81 1D A7 19 E9 03 00 00 " +
                                                hex32(serializationStamp("TestCircle", 2)) + " " +
                                                hex32(serializationStamp("TestShape", 1)) +
                                                " E1 0D A7 19 01 00 00 00 63 00 00 00 00 00 00 04 40");
}

TEST_F(SerializationTest, PolymorphicObjectsComeBackAsTheirOwnClass) {
  auto square = std::make_shared<TestSquare>();
  square->_name = "s";
  square->_side = 3;
  square->_corners = {1, 2};
  // The null in the middle shows that an empty pointer takes up its place in the list and does not
  // shift the elements after it.
  std::vector<std::shared_ptr<TestShape>> shapes{sampleCircle(), nullptr, square};

  std::vector<std::shared_ptr<TestShape>> read;
  ASSERT_TRUE(readFrom(written(shapes), read));
  // This has to be an ASSERT, because the lines below index into the vector.
  ASSERT_EQ(read.size(), 3u);
  auto* circle = dynamic_cast<TestCircle*>(read[0].get());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(*circle, *std::static_pointer_cast<TestCircle>(shapes[0]));
  EXPECT_EQ(read[1], nullptr);
  auto* readSquare = dynamic_cast<TestSquare*>(read[2].get());
  ASSERT_NE(readSquare, nullptr);
  EXPECT_EQ(*readSquare, *square);

  TestShape* plain = nullptr;
  // Written through a TestSquare pointer and read through a TestShape pointer: the identifier in
  // the bytes decides which class is created, not the static type on either side.
  ASSERT_TRUE(readFrom(written(square.get()), plain));
  std::unique_ptr<TestShape> owned(plain);
  ASSERT_NE(dynamic_cast<TestSquare*>(owned.get()), nullptr);
  EXPECT_EQ(*dynamic_cast<TestSquare*>(owned.get()), *square);
}

// The pointer held a circle before, and after the failed read it is null rather than unchanged.
// The hex 63 is the 99 in the message.
TEST_F(SerializationTest, UnknownIdentifierLeavesTheSharedPointerNull) {
  LogCapture capture;
  std::shared_ptr<TestShape> pointer = sampleCircle();
  EXPECT_FALSE(readFrom(fromHex("81 1D A7 19 63 00 00 00"), pointer));
  EXPECT_EQ(pointer, nullptr);
  EXPECT_EQ(capture.count(LogLevel::Error, "Invalid type for deserialization 99"), 1u);
}

// An identifier can be known and still not fit the pointer that is read. The cases cover an
// unrelated class behind a base pointer, in both pointer forms, and a circle behind a sibling
// class and behind an unrelated one. Without this refusal the pointer would refer to an object of
// the wrong type.
TEST_F(SerializationTest, IdentifierOfAnotherClassIsRefused) {
  TestLabel label;
  label._text = "not a shape";
  std::string shared = written(std::shared_ptr<TestLabel>(new TestLabel(label)));
  std::string plainBytes = written(&label);
  std::string circleBytes = written(sampleCircle());
  struct Case {
    const char* name;
    std::function<bool()> read;
    const char* message;
  };
  // Each lambda returns true if the read succeeded or left an object behind, so one EXPECT_FALSE
  // checks both the result and the null pointer.
  const Case cases[] = {
      {"label as shape",
       [&] {
         std::shared_ptr<TestShape> p;
         return readFrom(shared, p) || p;
       },
       "Invalid type for deserialization 1004"},
      {"label as plain shape",
       [&] {
         TestShape* p = nullptr;
         bool ok = readFrom(plainBytes, p);
         return ok || p != nullptr;
       },
       "Invalid type for deserialization 1004"},
      {"circle as square",
       [&] {
         std::shared_ptr<TestSquare> p;
         return readFrom(circleBytes, p) || p;
       },
       "Invalid type for deserialization 1001"},
      {"circle as point",
       [&] {
         std::shared_ptr<TestPoint> p;
         return readFrom(circleBytes, p) || p;
       },
       "Invalid type for deserialization 1001"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(c.read()) << c.name;
    EXPECT_EQ(capture.count(LogLevel::Error, c.message), 1u) << c.name;
  }
}

TEST_F(SerializationTest, FailedPlainPointerReadDestroysTheObjectAndKeepsThePointer) {
  LogCapture capture;
  // The temporary shared pointer lives until the end of this statement, so the raw pointer is
  // valid while written() uses it.
  std::string bytes = written(sampleCircle().get());
  // Dropping the last byte leaves seven of the eight bytes of the radius. The object has been
  // created and its base record read by then, so the failure comes with a half-filled object that
  // must be deleted.
  bytes.resize(bytes.size() - 1);
  TestShape* pointer = nullptr;
  EXPECT_FALSE(readFrom(bytes, pointer));
  EXPECT_EQ(pointer, nullptr);  // the sanitizer build reports the object if it leaked
  EXPECT_EQ(capture.count(LogLevel::Error, "Failed to de-serialize _radius"), 1u);
}

// Reading: common start, truncation

TEST_F(SerializationTest, EveryReaderFailsSilentlyOnAnEmptyStream) {
  const std::vector<std::pair<const char*, std::function<bool(std::iostream&)>>> readers = {
      {"text",
       [](std::iostream& s) {
         std::string v;
         return deserialize(s, v);
       }},
      {"time point",
       [](std::iostream& s) {
         __KVRTime::TimePoint v;
         return deserialize(s, v);
       }},
      {"vector",
       [](std::iostream& s) {
         std::vector<int32_t> v;
         return deserialize(s, v);
       }},
      {"map",
       [](std::iostream& s) {
         std::map<int32_t, int32_t> v;
         return deserialize(s, v);
       }},
      {"hashed map",
       [](std::iostream& s) {
         std::unordered_map<int32_t, int32_t> v;
         return deserialize(s, v);
       }},
      {"hashed set",
       [](std::iostream& s) {
         std::unordered_set<int32_t> v;
         return deserialize(s, v);
       }},
      {"shared pointer",
       [](std::iostream& s) {
         std::shared_ptr<TestShape> v;
         return deserialize(s, v);
       }},
      {"plain pointer",
       [](std::iostream& s) {
         TestShape* v = nullptr;
         return deserialize(s, v);
       }},
      {"class record",
       [](std::iostream& s) {
         TestPoint v;
         return deserialize(s, v);
       }},
  };
  // One capture spans all readers, and its emptiness is checked once after the loop.
  LogCapture capture;
  for (const auto& reader : readers) {
    std::stringstream empty;
    EXPECT_FALSE(reader.second(empty)) << reader.first;
  }
  EXPECT_TRUE(capture.lines().empty());
}

// Cuts each encoding at every position from 0 up to one byte short, so the ends of stamps, counts
// and elements are all hit. No proper prefix may pass for a complete value.
TEST_F(SerializationTest, EveryTruncationOfAValidEncodingFails) {
  auto square = std::make_shared<TestSquare>();
  square->_corners = {5, 6, 7};
  const std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> encodings = {
      {written(std::vector<std::string>{"hi", ""}),
       [](const std::string& b) {
         std::vector<std::string> v;
         return readFrom(b, v);
       }},
      {written(std::map<std::string, std::vector<int64_t>>{{"k", {1}}}),
       [](const std::string& b) {
         std::map<std::string, std::vector<int64_t>> v;
         return readFrom(b, v);
       }},
      {written(std::unordered_set<int32_t>{1, 2}),
       [](const std::string& b) {
         std::unordered_set<int32_t> v;
         return readFrom(b, v);
       }},
      {written(std::shared_ptr<TestShape>(square)),
       [](const std::string& b) {
         std::shared_ptr<TestShape> v;
         return readFrom(b, v);
       }},
      {written(__KVRTime::fromMicroseconds(3)),
       [](const std::string& b) {
         __KVRTime::TimePoint v;
         return readFrom(b, v);
       }},
  };
  LogCapture quiet(LogLevel::Unnamed);
  for (const auto& encoding : encodings) {
    const std::string& bytes = encoding.first;
    // The whole encoding has to be readable first. Otherwise a reader that does not match the
    // bytes would fail at every cut and the loop below would prove nothing.
    EXPECT_TRUE(encoding.second(bytes)) << toHex(bytes);
    for (size_t length = 0; length < bytes.size(); ++length) {
      EXPECT_FALSE(encoding.second(bytes.substr(0, length))) << toHex(bytes) << " cut at " << length;
    }
  }
}

TEST_F(SerializationTest, WrongStampLogsBothStampsUnderTheReader) {
  LogCapture capture;
  std::string text;
  EXPECT_FALSE(readFrom(written(std::vector<int32_t>{}), text));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Serialization version mismatch ("));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "deserialize"));  // the reader's signature text
  // The numbers are the stamps in decimal: 430376465 is 0x19A70611 for vectors and 430378465 is
  // 0x19A70DE1 for texts.
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "): got 430376465, expected 430378465"));
}

// Class form

TEST_F(SerializationTest, RecordOfAnotherRevisionIsRefusedAfterItsStamp) {
  LogCapture capture;
  uint32_t otherRevision = serializationStamp("TestPoint", 2);
  uint32_t expected = serializationStamp("TestPoint", 3);
  std::stringstream stream(fromHex(hex32(otherRevision) + " 03 00 00 00 FC FF FF FF"));
  TestPoint point;
  EXPECT_FALSE(point.serialization(__KVRSerializationOperation::Deserialize, stream));
  // Position 4 is just behind the stamp, so the refused record's members are still in the stream.
  EXPECT_EQ(static_cast<long long>(stream.tellg()), 4);
  // The value -999999 is what a new TestPoint holds, so the member was not touched.
  EXPECT_EQ(point._x, -999999);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "TestPoint::serialization"));
  EXPECT_TRUE(capture.contains(
      LogLevel::Warning, "got " + std::to_string(otherRevision) + ", expected " + std::to_string(expected)));
  EXPECT_EQ(capture.lines().size(), 1u);
}

// The input holds the stamp, a complete _x and two of the four bytes of _y. Members are stored as
// they are read and not taken back on failure, so the object ends up partly filled.
TEST_F(SerializationTest, FailedMemberIsNamedAndTheMembersBeforeStaySet) {
  LogCapture capture;
  std::stringstream stream(fromHex(hex32(serializationStamp("TestPoint", 3)) + " 03 00 00 00 FC FF"));
  TestPoint point;
  EXPECT_FALSE(point.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_EQ(point._x, 3);
  EXPECT_EQ(point._y, -999999);
  EXPECT_EQ(capture.count(LogLevel::Error, "Failed to de-serialize _y"), 1u);
}

TEST_F(SerializationTest, FailedBaseRecordIsNamedByTheDerivedRecord) {
  LogCapture capture;
  std::string bytes = written(*std::static_pointer_cast<TestCircle>(sampleCircle()));
  // The circle's own stamp takes bytes 0 to 3 and the base record starts right after it, so byte 4
  // is the first of the base's stamp.
  bytes[4] ^= 0x01;  // the base's stamp
  TestCircle circle;
  EXPECT_FALSE(readFrom(bytes, circle));
  EXPECT_EQ(capture.count(LogLevel::Warning, "Serialization version mismatch ("), 1u);
  EXPECT_EQ(capture.count(LogLevel::Error, "Failed to de-serialize TestShape"), 1u);
}

// A stream that takes a fixed number of bytes, then fails.
class FullAfter : public std::streambuf {
 public:
  // The put area spans the whole vector and overflow() is not overridden. Once the area is full,
  // the default overflow() reports failure and the stream goes bad. The stream buffer keeps raw
  // pointers into _bytes, so the vector must not be resized afterwards.
  explicit FullAfter(size_t capacity) : _bytes(capacity) {
    setp(_bytes.data(), _bytes.data() + _bytes.size());
  }

 private:
  std::vector<char> _bytes;
};

TEST_F(SerializationTest, FailedWriteIsNamedWithoutThePrefix) {
  LogCapture capture;
  // Six bytes are room for the 4-byte stamp and half of _x, so the stamp is written and the first
  // member fails. The buffer is declared before the stream, which keeps a pointer to it.
  FullAfter buffer(6);
  std::iostream stream(&buffer);
  TestPoint point;
  EXPECT_FALSE(point.serialization(__KVRSerializationOperation::Serialize, stream));
  EXPECT_EQ(capture.count(LogLevel::Error, "Failed to serialize _x"), 1u);
}

// An operation value other than the two named ones neither reads nor writes, in the record or its
// base. The result is then the state of the stream: true while it is good, false once failbit is
// set, and in both cases without a log line.
TEST_F(SerializationTest, OtherOperationsTransferNothing) {
  LogCapture capture;
  const auto other = static_cast<__KVRSerializationOperation>(7);
  TestSquare square;
  square._corners = {1};
  std::stringstream stream;
  EXPECT_TRUE(square.serialization(other, stream));
  EXPECT_TRUE(stream.str().empty());
  EXPECT_EQ(square._corners, std::vector<int64_t>{1});
  stream.setstate(std::ios::failbit);
  EXPECT_FALSE(square.serialization(other, stream));
  EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace KVR
