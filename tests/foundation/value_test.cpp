/*
 * Exercises a variant value that can be a number, flag, text, blob, identifier, map, array or
 * null. Values are built by constructors, from parsed JSON, or from hand-written bytes where no
 * constructor gives the wanted state. The tests then follow them through kind detection, text
 * form, equality and the binary form. Nested values hang on shared pointers, so copies share them
 * and a pointer may be null, which counts as a null value. The byte fixture fixes the member order
 * that the reading and truncation tests depend on.
 */
#include "foundation/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>

#include "foundation/serialization.h"
#include "hex_bytes.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace KVR {
namespace {

using test::fromHex;
using test::LogCapture;
using test::ParsedJson;
using Type = __KVRValueType;

// What a value reports as its numbers when its kind has none. A real input could equal them, so
// the kind, not the number, tells whether one was set.
constexpr int64_t kUnsetInteger = -999999;
constexpr double kUnsetReal = -999999.0;
const std::string kUuidText = "0a1b2c3d-0000-4000-8000-00000000000f";
const __KVRUuid kUuid(0x0A1B2C3D00004000ull, 0x800000000000000Full);

// The parsed document is gone once this returns, so the tests also rely on the value not pointing
// into it.
__KVRValue fromJson(const std::string& text) {
  ParsedJson json(text);
  return __KVRValue(json.value());
}

// Everything a value holds, so a case states every member.
struct Members {
  Type type;
  std::string data;
  int64_t integer;
  double real;
  __KVRUuid uuid;
};

// Meant for values without children, since it requires an empty map and array. NaN is unequal to
// itself, so an expected NaN is matched with isnan.
void expectMembers(const __KVRValue& value, const Members& expected, const std::string& label) {
  EXPECT_EQ(value.getType(), expected.type) << label;
  EXPECT_EQ(value.getData(), expected.data) << label;
  EXPECT_EQ(value.getInteger(), expected.integer) << label;
  if (std::isnan(expected.real)) {
    EXPECT_TRUE(std::isnan(value.getReal())) << label;
  } else {
    // Equality treats -0.0 and 0.0 alike, so the "-0" row accepts either sign.
    EXPECT_EQ(value.getReal(), expected.real) << label;
  }
  EXPECT_EQ(value.getUuid(), expected.uuid) << label;
  EXPECT_TRUE(value.getMap().empty()) << label;
  EXPECT_TRUE(value.getArray().empty()) << label;
}

// ---- construction ----

TEST(ValueConstruction, FromTextKeepsTheOtherMembersAtTheirDefaults) {
  // The length must be given: from the literal alone std::string would stop at the zero and hold
  // just "ab".
  const std::string withZero("ab\0cd", 5);
  struct Case {
    std::string text;
    Members expected;
  };
  // The content picks the kind. A zero byte makes a Blob, a well-formed identifier becomes a Uuid
  // with no text kept, and the rest stays Text, so "123" isn't turned into a number. The last two
  // rows fail as identifiers by a wrong character and by missing dashes.
  const Case cases[] = {
      {"123", {Type::Text, "123", kUnsetInteger, kUnsetReal, {}}},
      {"", {Type::Text, "", kUnsetInteger, kUnsetReal, {}}},
      {withZero, {Type::Blob, withZero, kUnsetInteger, kUnsetReal, {}}},
      {"0A1B2C3D-0000-4000-8000-00000000000F", {Type::Uuid, "", kUnsetInteger, kUnsetReal, kUuid}},
      {"0a1b2c3d-0000-4000-8000-0000000x000f",
       {Type::Text, "0a1b2c3d-0000-4000-8000-0000000x000f", kUnsetInteger, kUnsetReal, {}}},
      {"0a1b2c3d0000400080000000000000f",
       {Type::Text, "0a1b2c3d0000400080000000000000f", kUnsetInteger, kUnsetReal, {}}},
  };
  for (const Case& c : cases) {
    // No row may log, although __KVRUuid::fromString would warn about the texts that aren't
    // identifiers.
    LogCapture capture;
    expectMembers(__KVRValue(c.text), c.expected, c.text);
    EXPECT_TRUE(capture.lines().empty()) << c.text;
  }
  expectMembers(__KVRValue(), {Type::Null, "", kUnsetInteger, kUnsetReal, {}}, "default");
  // A pointer converts to bool in preference to std::string, so a literal could end up as a Bool
  // if the constructors didn't provide for it.
  expectMembers(__KVRValue("literal"), {Type::Text, "literal", kUnsetInteger, kUnsetReal, {}}, "literal");
}

TEST(ValueConstruction, FromNumbersAndFlags) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  struct Case {
    __KVRValue value;
    Type type;
    int64_t integer;
    double real;
    const char* label;
  };
  // A double without a fraction becomes an Integer, 1e300 included, whose integer is clamped to
  // the int64_t range. Fractions are cut toward zero: 2.5 gives 2 and -2.5 gives -2.
  // -9007199254740993 is beyond what a double holds exactly, so its real ends in 992. NaN keeps
  // the unset integer.
  const Case cases[] = {
      {__KVRValue(int64_t{5}), Type::Integer, 5, 5.0, "int64 5"},
      {__KVRValue(int64_t{-9007199254740993}), Type::Integer, -9007199254740993, -9007199254740992.0, "int64"},
      {__KVRValue(2.0), Type::Integer, 2, 2.0, "2.0"},
      {__KVRValue(2.5), Type::Real, 2, 2.5, "2.5"},
      {__KVRValue(-2.5), Type::Real, -2, -2.5, "-2.5"},
      {__KVRValue(1e300), Type::Integer, max, 1e300, "1e300"},
      {__KVRValue(-1e300), Type::Integer, min, -1e300, "-1e300"},
      {__KVRValue(nan), Type::Real, kUnsetInteger, nan, "NaN"},
      {__KVRValue(true), Type::Bool, 1, 1.0, "true"},
      {__KVRValue(false), Type::Bool, 0, 0.0, "false"},
  };
  for (const Case& c : cases) expectMembers(c.value, {c.type, "", c.integer, c.real, {}}, c.label);
}

TEST(ValueConstruction, FromJsonScalars) {
  struct Case {
    std::string json;
    Members expected;
  };
  // Numbers and strings obey the rules of the constructors above. 1e19 is whole but larger than
  // the greatest int64_t, about 9.22e18, so it is clamped; a quoted 123 stays Text.
  const Case cases[] = {
      {"123", {Type::Integer, "", 123, 123.0, {}}},
      {"1.5", {Type::Real, "", 1, 1.5, {}}},
      {"-1.5", {Type::Real, "", -1, -1.5, {}}},
      {"-0", {Type::Integer, "", 0, -0.0, {}}},
      {"1e19", {Type::Integer, "", std::numeric_limits<int64_t>::max(), 1e19, {}}},
      {"true", {Type::Bool, "", 1, 1.0, {}}},
      {"false", {Type::Bool, "", 0, 0.0, {}}},
      {"null", {Type::Null, "", kUnsetInteger, kUnsetReal, {}}},
      {"\"123\"", {Type::Text, "123", kUnsetInteger, kUnsetReal, {}}},
      {"\"" + kUuidText + "\"", {Type::Uuid, "", kUnsetInteger, kUnsetReal, kUuid}},
  };
  for (const Case& c : cases) expectMembers(fromJson(c.json), c.expected, c.json);
}

TEST(ValueConstruction, FromJsonContainersRecursively) {
  __KVRValue value = fromJson(R"({"list": [1, "a", null, {"x": true}], "k": 1, "k": 2, "empty": {}})");
  ASSERT_EQ(value.getType(), Type::Map);
  EXPECT_EQ(value.getReal(), kUnsetReal);
  const __KVRValue::Map& map = value.getMap();
  // Stops the test on a wrong count, since at() below throws for a name that isn't there.
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(*map.at("k"), __KVRValue(int64_t{2}));  // the later member wins
  EXPECT_EQ(map.at("empty")->getType(), Type::Map);
  const __KVRValue::Array& list = map.at("list")->getArray();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(*list[0], __KVRValue(int64_t{1}));
  EXPECT_EQ(*list[1], __KVRValue("a"));
  EXPECT_EQ(list[2]->getType(), Type::Null);
  EXPECT_EQ(*list[3]->getMap().at("x"), __KVRValue(true));
}

TEST(ValueConstruction, CopiesShareNestedValues) {
  __KVRValue source = fromJson(R"({"a": [1]})");
  __KVRValue copy = source;
  // Compares addresses, not contents: a copy takes over the pointers, so a change to a nested
  // value through one would show in the other.
  EXPECT_EQ(copy.getMap().at("a").get(), source.getMap().at("a").get());
  __KVRValue assigned;
  assigned = source;
  EXPECT_EQ(assigned.getMap().at("a").get(), source.getMap().at("a").get());
  EXPECT_EQ(assigned, source);
}

// ---- text form ----

// The bytes of a value as its binary form writes them, with the members given; for kinds and
// contents that no constructor makes.
std::string valueBytes(Type type, int64_t integer, const __KVRValue::Map& map = {}) {
  std::stringstream stream;
  // The order of these writes is the format: stamp with version 2, kind, text, integer, real, map,
  // array, identifier. It has to match kNullBytes, or readValue reads one member's bytes as
  // another's.
  serialize(stream, serializationStamp("__KVRValue", 2));
  serialize(stream, type);
  serialize(stream, std::string());
  serialize(stream, integer);
  serialize(stream, kUnsetReal);
  serialize(stream, map);
  serialize(stream, __KVRValue::Array{});
  serialize(stream, __KVRUuid());
  return stream.str();
}

__KVRValue readValue(const std::string& bytes) {
  std::stringstream stream(bytes);
  __KVRValue value;
  // EXPECT, because a failing ASSERT returns without a value and won't compile in a function that
  // returns one. After a failure the caller gets the value as reading left it.
  EXPECT_TRUE(deserialize(stream, value));
  return value;
}

TEST(ValueText, EachKindPrintsItsForm) {
  struct Case {
    __KVRValue value;
    std::string text;
  };
  // ", " follows each element, the last one too, so [1, 2] prints as "[1, 2, ]". Quotes inside a
  // text aren't escaped, so the form can't be parsed back reliably. A Bool whose integer is 2
  // prints false: being nonzero isn't enough.
  const Case cases[] = {
      {__KVRValue(int64_t{-3}), "-3"},
      {fromJson("1.5"), "1.500000"},
      {fromJson("-0.25"), "-0.250000"},
      {__KVRValue("a \"b\""), "\"a \"b\"\""},
      {__KVRValue(std::string("ab\0cd", 5)), "[BLOB 5bytes]"},
      {__KVRValue(), "NULL"},
      {fromJson(R"({"a": 1})"), "{a: 1, }"},
      {fromJson("[1, 2]"), "[1, 2, ]"},
      {fromJson("{}"), "{}"},
      {fromJson("[]"), "[]"},
      {fromJson(R"([[], {"m": [null]}])"), "[[], {m: [NULL, ], }, ]"},
      {fromJson("true"), "true"},
      {fromJson("false"), "false"},
      {readValue(valueBytes(Type::Bool, 2)), "false"},
      {__KVRValue("0A1B2C3D-0000-4000-8000-00000000000F"), kUuidText},
  };
  // Starts after the rows are built, so it is toString alone that must stay silent.
  LogCapture capture;
  for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.text);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(ValueText, UnknownKindWarnsAndGivesEmptyText) {
  // Reading accepts the unknown kind 9 without failing; it shows only in use, as a warning and an
  // empty text.
  __KVRValue odd = readValue(valueBytes(static_cast<Type>(9), 1));
  LogCapture capture;
  EXPECT_EQ(odd.toString(), "");
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Unknown _type: 9"));
  EXPECT_FALSE(odd == odd);  // an unknown kind is never equal
}

// ---- equality ----

TEST(ValueEquality, KindsThenContent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    __KVRValue a, b;
    bool equal;
    std::string label;
  };
  // Integer 1 and true both hold 1 and 1.0, yet differ by kind, while 1.0 became an Integer when
  // built and so equals 1. Blobs compare every byte: "a\0b" and "a\0c" differ, though a C string
  // comparison would stop after "a".
  const Case cases[] = {
      {__KVRValue(int64_t{1}), __KVRValue(true), false, "integer 1 and bool true"},
      {__KVRValue(int64_t{1}), fromJson("1"), true, "integers"},
      {__KVRValue(int64_t{1}), __KVRValue(1.0), true, "whole double is an integer"},
      {__KVRValue(1.5), fromJson("1.5"), true, "reals"},
      {__KVRValue(1.5), __KVRValue(1.25), false, "different reals"},
      {__KVRValue(nan), __KVRValue(nan), false, "NaN"},
      {__KVRValue("a"), __KVRValue("a"), true, "texts"},
      {__KVRValue("a"), __KVRValue("b"), false, "different texts"},
      {__KVRValue(std::string("a\0b", 3)), __KVRValue(std::string("a\0b", 3)), true, "blobs"},
      {__KVRValue(std::string("a\0b", 3)), __KVRValue(std::string("a\0c", 3)), false, "blobs after zero"},
      {__KVRValue(), fromJson("null"), true, "nulls"},
      {__KVRValue(), __KVRValue(""), false, "null and empty text"},
      {fromJson("{}"), fromJson("{}"), true, "empty maps"},
      {fromJson(R"({"a": 1, "b": [true]})"), fromJson(R"({"b": [true], "a": 1})"), true, "maps"},
      {fromJson(R"({"a": 1})"), fromJson(R"({"a": 2})"), false, "map values"},
      {fromJson(R"({"a": 1})"), fromJson(R"({"b": 1})"), false, "map names"},
      {fromJson(R"({"a": 1})"), fromJson(R"({"a": 1, "b": 1})"), false, "map sizes"},
      {fromJson("{}"), fromJson("[]"), false, "map and array"},
      {fromJson("[1, 2]"), fromJson("[1, 2]"), true, "arrays"},
      {fromJson("[1, 2]"), fromJson("[2, 1]"), false, "array order"},
      {fromJson("[1]"), fromJson("[1, 1]"), false, "array lengths"},
      {__KVRValue(kUuidText), fromJson("\"" + kUuidText + "\""), true, "identifiers"},
      {__KVRValue(kUuidText), __KVRValue("1a1b2c3d-0000-4000-8000-00000000000f"), false, "identifiers"},
  };
  for (const Case& c : cases) {
    // Tried both ways round, since a comparison that walks only one map could overlook a name that
    // just the other has.
    EXPECT_EQ(c.a == c.b, c.equal) << c.label;
    EXPECT_EQ(c.b == c.a, c.equal) << c.label;
  }
}

TEST(ValueEquality, AnAbsentNestedValueStandsForNull) {
  // JSON null yields a nested value of kind Null, so the null pointer is brought in through the
  // bytes. The name itself still counts as an entry.
  __KVRValue absent = readValue(valueBytes(Type::Map, kUnsetInteger, {{"a", nullptr}}));
  ASSERT_EQ(absent.getMap().size(), 1u);
  ASSERT_EQ(absent.getMap().at("a"), nullptr);
  EXPECT_EQ(absent, absent);
  EXPECT_EQ(absent, fromJson(R"({"a": null})"));
  EXPECT_NE(absent, fromJson(R"({"a": 0})"));
  EXPECT_EQ(absent.toString(), "{a: NULL, }");
}

// ---- binary form ----

const std::string kNullBytes = fromHex(
    "C8 15 9B 66"                                     // checksum32("__KVRValue") + 2
    " 04 00 00 00"                                    // _type Null
    " E1 0D A7 19  00 00 00 00"                       // _data: text stamp, length 0
    " C1 BD F0 FF FF FF FF FF"                        // _integer -999999
    " 00 00 00 00 7E 84 2E C1"                        // _real -999999.0
    " F9 09 A7 19  00 00 00 00"                       // _map: map stamp, count 0
    " 11 06 A7 19  00 00 00 00"                       // _array: vector stamp, count 0
    " C4 14 F7 6F  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00");  // _uuid zero

TEST(ValueBinary, NullFixture) {
  std::stringstream out;
  EXPECT_TRUE(serialize(out, __KVRValue()));
  EXPECT_EQ(out.str(), kNullBytes);
  __KVRValue read = fromJson("[1]");  // reading replaces the kind and numbers
  std::stringstream in(kNullBytes);
  EXPECT_TRUE(deserialize(in, read));
  EXPECT_EQ(read.getType(), Type::Null);
  EXPECT_EQ(read.getInteger(), kUnsetInteger);
  EXPECT_EQ(read.getReal(), kUnsetReal);
}

TEST(ValueBinary, NestedValuesRoundTripThroughThePointerForm) {
  // The last row has a null pointer in its map. As absent equals null, it would also pass if
  // reading put a Null value there.
  const __KVRValue values[] = {
      fromJson(R"({"list": [1, 2.5, "t", null, true, {"u": ")" + kUuidText + R"("}], "m": {}})"),
      __KVRValue(std::string("\0\1\2", 3)),
      __KVRValue(-7.75),
      __KVRValue(kUuidText),
      readValue(valueBytes(Type::Map, kUnsetInteger, {{"absent", nullptr}})),
  };
  for (const __KVRValue& value : values) {
    std::stringstream stream;
    ASSERT_TRUE(serialize(stream, value));
    __KVRValue read;
    ASSERT_TRUE(deserialize(stream, read));
    EXPECT_EQ(read, value) << value.toString();
    // The numbers are checked apart from equality, so -7.75 must also bring back its integer -7.
    EXPECT_EQ(read.getReal(), value.getReal());
    EXPECT_EQ(read.getInteger(), value.getInteger());
  }
}

TEST(ValueBinary, PropertyMapsHoldValuesByValue) {
  std::unordered_map<std::string, __KVRValue> properties{
      {"level", __KVRValue(int64_t{2})}, {"name", __KVRValue("Hall")}, {"tags", fromJson(R"(["a", {}])")}};
  std::stringstream stream;
  ASSERT_TRUE(serialize(stream, properties));
  // Starts with another value under "name", so the equality below holds only if reading replaces
  // it.
  std::unordered_map<std::string, __KVRValue> read{{"name", __KVRValue("old")}};
  ASSERT_TRUE(deserialize(stream, read));
  EXPECT_EQ(read, properties);
}

TEST(ValueBinary, HeldThroughASharedPointerByItsIdentifier) {
  std::shared_ptr<__KVRValue> held = std::make_shared<__KVRValue>(fromJson("[3]"));
  std::stringstream stream;
  ASSERT_TRUE(serialize(stream, held));
  std::shared_ptr<__KVRValue> read;
  ASSERT_TRUE(deserialize(stream, read));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, *held);
  EXPECT_TRUE(serializedTypeIsEqual(__KVRValue::kSerializedType, read.get(), held.get()));
  // The temporary shared_ptr lives until the whole expression ends, so its raw pointer stays valid
  // during the call.
  EXPECT_FALSE(serializedTypeIsEqual<__KVRValue>(41, read.get(), std::make_shared<__KVRValue>().get()));
}

TEST(ValueBinary, ShortBytesFailNamingTheMember) {
  struct Case {
    size_t length;
    const char* member;
  };
  // Offsets in kNullBytes: _type at 4, _data at 8, _integer at 16, _real at 24, _map at 32, _array at 40,
  // _uuid at 48.
  const Case cases[] = {{6, "_type"},  {12, "_data"}, {20, "_integer"}, {30, "_real"},
                        {36, "_map"},  {44, "_array"}, {60, "_uuid"}};
  // Each length ends inside the named member. 12 cuts _data between its four-byte stamp and its
  // length, 36 and 44 do the same to the counts of _map and _array, and 60 leaves _uuid its stamp
  // and first half only.
  for (const Case& c : cases) {
    // A new capture for each row, so a message from an earlier row can't satisfy this one.
    LogCapture capture;
    std::stringstream in(kNullBytes.substr(0, c.length));
    __KVRValue read;
    EXPECT_FALSE(deserialize(in, read)) << c.member;
    EXPECT_TRUE(capture.contains(LogLevel::Error, std::string("Failed to de-serialize ") + c.member)) << c.member;
  }
  LogCapture capture;
  std::string foreign = kNullBytes;
  // With its lowest byte changed the stamp no longer matches, and the bytes are refused although
  // all members are intact.
  foreign[0] = '\x00';
  std::stringstream in(foreign);
  __KVRValue read;
  EXPECT_FALSE(deserialize(in, read));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Serialization version mismatch"));
}

}  // namespace
}  // namespace KVR
