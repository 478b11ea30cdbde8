/*
 * Exercises parseJson end to end: accepted documents, malformed text, strings, numbers, nesting
 * depth and entry allocation. Most tests build a Parse, which copies the text into a writable
 * buffer, parses it and keeps the result, the tree and the stop offset; render, readNumber and
 * readString then reduce the tree to something comparable. Tests that need a preset value or a
 * failing allocator call parseJson directly. The allocator tests share the zonesLeft budget, which
 * must be set before each parse.
 */
#include "foundation/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest uses a PrintTo overload to show a value in a failed check; this one prints the
// enumerator's number.
void PrintTo(JsonParseResult result, std::ostream* os) {
  *os << "JsonParseResult(" << static_cast<int>(result) << ")";
}

namespace KVR {
namespace {

// One parse of a copy of the text, with everything the reader reports.
struct Parse {
  explicit Parse(const std::string& text) : buffer(text.begin(), text.end()) {
    // The parser gets a pointer and no length, so this zero is what marks the end of the text.
    buffer.push_back('\0');
    char* end = nullptr;
    result = parseJson(buffer.data(), &end, value, arena);
    stop = end - buffer.data();
  }
  // The value points into this object's buffer and arena, so a copy would refer to memory owned by
  // another Parse.
  Parse(const Parse&) = delete;
  Parse& operator=(const Parse&) = delete;

  std::vector<char> buffer;
  JsonArena arena;
  JsonValue value;
  JsonParseResult result;
  std::ptrdiff_t stop;
};

// Seventeen significant digits tell any two doubles apart, while whole numbers stay short: 1
// prints as "1". The longest output, such as a negative number with a three-digit exponent, takes
// 24 characters and fits the array.
std::string renderNumber(double number) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", number);
  return text;
}

// A compact text of a tree, to compare whole documents at once.
std::string render(const JsonValue& value) {
  switch (value.type) {
    case JsonValueType::Number: return renderNumber(value.number);
    case JsonValueType::String: return std::string("\"") + value.text() + "\"";
    case JsonValueType::True: return "true";
    case JsonValueType::False: return "false";
    case JsonValueType::Null: return "null";
    case JsonValueType::Array:
    case JsonValueType::Object: {
      bool isObject = value.type == JsonValueType::Object;
      std::string text = isObject ? "{" : "[";
      // An empty container has no first entry, so the loop is skipped and only the brackets
      // remain. Nested values recurse, which the parser's depth limit keeps shallow.
      for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
        if (entry != value.firstEntry()) text += ",";
        if (isObject) text += std::string("\"") + entry->key + "\":";
        text += render(entry->value);
      }
      return text + (isObject ? "}" : "]");
    }
  }
  // Reached only when the type holds none of the listed enumerators, since each case returns.
  return "?";
}

// The checks are EXPECT because an ASSERT needs a function returning void; after a failure the
// function still returns a number.
double readNumber(const std::string& text) {
  Parse parse(text);
  EXPECT_EQ(parse.result, JsonParseResult::Ok) << text;
  EXPECT_EQ(parse.value.type, JsonValueType::Number) << text;
  return parse.value.number;
}

std::string readString(const std::string& text) {
  Parse parse(text);
  EXPECT_EQ(parse.result, JsonParseResult::Ok) << text;
  EXPECT_EQ(parse.value.type, JsonValueType::String) << text;
  // text() is read only from a String, and its characters are copied into the returned string
  // because the buffer dies with parse.
  return parse.value.type == JsonValueType::String ? parse.value.text() : std::string();
}

TEST(JsonReader, ReadsDocumentsAndStopsAfterTheTopLevelValue) {
  struct Case {
    const char* text;
    const char* tree;
    std::ptrdiff_t stop;
  };
  // The stop is the offset just past the top-level value, not the end of the text: in "[1]]" the
  // first closer is at 2, so the parse ends at 3 and the extra bracket is left alone.
  const Case cases[] = {
      {"{}", "{}", 2},
      {"[]", "[]", 2},
      {"[1,2,3]", "[1,2,3]", 7},
      {" \t\r\n\v\f[ 1 , 2 ]", "[1,2]", 15},
      {R"({"a":{"b":[[],{}]},"c":[true,false,null,"x"]})", R"({"a":{"b":[[],{}]},"c":[true,false,null,"x"]})",
       45},
      {R"({"a":1,"a":2})", R"({"a":1,"a":2})", 13},  // duplicate names are kept, in order
      {"1 2", "1", 1},                               // the rest of the text is not examined
      {"[1]]", "[1]", 3},
      {"{} x", "{}", 2},
      {"\"ab\" x", "\"ab\"", 4},
      {"true x", "true", 4},
      {"false", "false", 5},
      {"null\n", "null", 4},
      {"12 x", "12", 2},
      {"[1,]", "[1]", 4},  // a comma before a closer is accepted
      {R"({"a":1,})", R"({"a":1})", 8},
      {"[1 2]", "[1,2]", 5},            // so is a missing comma between values
      {R"({"a" 1})", R"({"a":1})", 7},  // and a missing colon after a member name
      {R"({"a":1 "b":2})", R"({"a":1,"b":2})", 13},
      {R"({"":0})", R"({"":0})", 6},
      {"\"open", "\"open\"", 5},  // a top-level string still open at the end of the text ends there
  };
  for (const Case& c : cases) {
    Parse parse(c.text);
    ASSERT_EQ(parse.result, JsonParseResult::Ok) << c.text;
    EXPECT_EQ(render(parse.value), c.tree) << c.text;
    EXPECT_EQ(parse.stop, c.stop) << c.text;
  }
}

TEST(JsonReader, ReportsMalformedDocumentsWithTheirStopPosition) {
  struct Case {
    const char* text;
    JsonParseResult result;
    std::ptrdiff_t stop;
  };
  using R = JsonParseResult;
  // Offsets count from zero. In "[1,,2]" the comma at 2 follows a value and is accepted, while the
  // one at 3 follows a comma and is reported. Where a container stands in place of a name, its
  // opening character is reported, as with the inner brace at 8 in the last KeyNotString case.
  const Case cases[] = {
      // The end of the text before a complete value: the zero, or the start of the last token read.
      {"", R::UnexpectedEnd, 0},
      {"  \n ", R::UnexpectedEnd, 4},
      {"[", R::UnexpectedEnd, 0},
      {"[1 ", R::UnexpectedEnd, 1},
      {"[1,", R::UnexpectedEnd, 2},
      {R"({"a":1)", R::UnexpectedEnd, 5},
      {R"({"a":"b)", R::UnexpectedEnd, 5},  // a string still open inside a container
      // Separators and closers in the wrong place.
      {",", R::UnexpectedCharacter, 0},
      {":", R::UnexpectedCharacter, 0},
      {"[,1]", R::UnexpectedCharacter, 1},
      {"[1,,2]", R::UnexpectedCharacter, 3},
      {"[1:2]", R::UnexpectedCharacter, 2},
      {R"({"a",1})", R::UnexpectedCharacter, 4},
      {R"({"a"::1})", R::UnexpectedCharacter, 5},
      {R"({"a":})", R::UnexpectedCharacter, 5},
      {R"({"a"})", R::UnexpectedCharacter, 4},
      {"]", R::UnmatchedClose, 0},
      {"}", R::UnmatchedClose, 0},
      {"[}", R::WrongCloser, 1},
      {"{]", R::WrongCloser, 1},
      {R"({"a":1])", R::WrongCloser, 6},
      {R"({"a"])", R::WrongCloser, 4},
      // Member names that are not strings: the start of the offending value.
      {"{1:2}", R::KeyNotString, 1},
      {"{true:2}", R::KeyNotString, 1},
      {R"({"a":1 2})", R::KeyNotString, 7},
      {R"({ [1]:2})", R::KeyNotString, 2},
      {R"({"a":{},{"b":1}:2})", R::KeyNotString, 8},
      // Characters that start no value.
      {".5", R::UnexpectedCharacter, 0},
      {"+1", R::UnexpectedCharacter, 0},
      {"True", R::UnexpectedCharacter, 0},
      {"[1,~]", R::UnexpectedCharacter, 3},
      {"'a'", R::UnexpectedCharacter, 0},
      {"\xC3\xA9", R::UnexpectedCharacter, 0},
      {"\x7F", R::UnexpectedCharacter, 0},
      // Numbers.
      {"-", R::InvalidNumber, 1},
      {"-a", R::InvalidNumber, 1},
      {"--1", R::InvalidNumber, 1},
      {"[- 1]", R::InvalidNumber, 2},
      {"1a", R::InvalidNumber, 1},
      {"1.2.3", R::InvalidNumber, 3},
      {"[1x]", R::InvalidNumber, 2},
      {"1e5x", R::InvalidNumber, 3},
      {"1e+-5", R::InvalidNumber, 3},
      {"0x10", R::InvalidNumber, 1},
      {"1\"", R::InvalidNumber, 1},
      // Literals: the first letter of the word.
      {"tru", R::InvalidLiteral, 0},
      {"nulls", R::InvalidLiteral, 0},
      {"[fals]", R::InvalidLiteral, 1},
      {"[true1]", R::InvalidLiteral, 1},
      {"nul", R::InvalidLiteral, 0},
      // Strings: the offending character.
      {"\"a\tb\"", R::InvalidString, 2},
      {"\"a\nb\"", R::InvalidString, 2},
      {"\"\x01\"", R::InvalidString, 1},
      {"\"a\x7F\"", R::InvalidString, 2},
      {"\"\\n\t\"", R::InvalidString, 3},  // also after an escape has moved the text
      {R"("\x")", R::InvalidString, 2},
      {R"("\U0041")", R::InvalidString, 2},
      {R"("\u12G4")", R::InvalidString, 5},
      {R"("\u12")", R::InvalidString, 5},
      {"\"\\u1", R::InvalidString, 4},  // the end of the text inside an escape
      {"\"\\", R::InvalidString, 2},
      {R"("abc"x)", R::InvalidString, 5},
      {R"(["a""b"])", R::InvalidString, 4},
      {R"({"a"1})", R::InvalidString, 4},
  };
  for (const Case& c : cases) {
    Parse parse(c.text);
    EXPECT_EQ(parse.result, c.result) << c.text;
    EXPECT_EQ(parse.stop, c.stop) << c.text;
  }
}

// The value is preset to the number 7, so any write shows. The texts fail at different depths of
// progress: after an entry has been read, inside an open object, after two elements, and before
// anything. The null payload shows that no half-built list gets out.
TEST(JsonReader, LeavesTheResultUntouchedOnFailure) {
  for (const char* text : {"[1,,2]", "{\"a\":1", "[\"x\" 1 tru]", ""}) {
    // The extra one copies the literal's own terminator, which the parser needs.
    std::vector<char> buffer(text, text + std::strlen(text) + 1);
    JsonArena arena;
    JsonValue value;
    value.type = JsonValueType::Number;
    value.number = 7.0;
    char* end = nullptr;
    EXPECT_NE(parseJson(buffer.data(), &end, value, arena), JsonParseResult::Ok) << text;
    EXPECT_EQ(value.type, JsonValueType::Number) << text;
    EXPECT_EQ(value.number, 7.0) << text;
    EXPECT_EQ(value.payload, nullptr) << text;
  }
}

TEST(JsonReader, BuildsListsInDocumentOrderEndingInNull) {
  Parse empty("[{}]");
  ASSERT_EQ(empty.result, JsonParseResult::Ok);
  const JsonEntry* inner = empty.value.firstEntry();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->next, nullptr);
  // An array element has no name, so its key is null rather than an empty string.
  EXPECT_EQ(inner->key, nullptr);
  EXPECT_EQ(inner->value.type, JsonValueType::Object);
  EXPECT_EQ(inner->value.payload, nullptr);

  Parse object(R"({"x":1,"y":[2],"z":"t"})");
  ASSERT_EQ(object.result, JsonParseResult::Ok);
  std::vector<std::string> names;
  const JsonEntry* last = nullptr;
  for (const JsonEntry* entry = object.value.firstEntry(); entry != nullptr; entry = entry->next) {
    names.push_back(entry->key);
    last = entry;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y", "z"}));
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->value.text(), "t");
}

TEST(JsonReader, KeepsStringsAndNamesInsideTheBuffer) {
  Parse parse(R"({"name":"value"})");
  ASSERT_EQ(parse.result, JsonParseResult::Ok);
  const JsonEntry* member = parse.value.firstEntry();
  ASSERT_NE(member, nullptr);
  // These compare addresses, not characters. In {"name":"value"} the name starts at offset 2 and
  // the string at 9. The text comparisons below additionally need a zero where the closing quotes
  // stood, at 6 and 14.
  EXPECT_EQ(member->key, parse.buffer.data() + 2);
  EXPECT_EQ(member->value.text(), parse.buffer.data() + 9);
  EXPECT_STREQ(member->key, "name");
  EXPECT_STREQ(member->value.text(), "value");
}

TEST(JsonReader, OpensAtMostThirtyTwoContainers) {
  const std::string deepest = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  Parse atLimit(deepest);
  EXPECT_EQ(atLimit.result, JsonParseResult::Ok);
  EXPECT_EQ(atLimit.stop, 2 * kJsonMaxDepth);

  Parse pastLimit(std::string(kJsonMaxDepth + 1, '[') + std::string(kJsonMaxDepth + 1, ']'));
  EXPECT_EQ(pastLimit.result, JsonParseResult::NestingTooDeep);
  // The brackets at offsets 0 to kJsonMaxDepth - 1 fill every level, so the first one refused is
  // at offset kJsonMaxDepth.
  EXPECT_EQ(pastLimit.stop, kJsonMaxDepth);

  std::string objects;
  // Each round opens one object and leaves it waiting for its value. The array that follows is one
  // container too many, so objects and arrays draw on the same limit.
  for (int i = 0; i < kJsonMaxDepth; ++i) objects += "{\"k\":";
  Parse objectsPastLimit(objects + "[1]" + std::string(kJsonMaxDepth, '}'));
  EXPECT_EQ(objectsPastLimit.result, JsonParseResult::NestingTooDeep);
  EXPECT_EQ(objectsPastLimit.stop, static_cast<std::ptrdiff_t>(objects.size()));

  // Only containers open at once count: a closed one frees its level.
  const std::string half(kJsonMaxDepth - 1, '[');
  // The outer arrays leave one level free, and the three siblings use it in turn; counting closed
  // containers would refuse the second one.
  Parse siblings(half + "[],[],{}" + std::string(kJsonMaxDepth - 1, ']'));
  EXPECT_EQ(siblings.result, JsonParseResult::Ok);
}

TEST(JsonReader, UnescapesInPlaceEncodingEachEscapeByItself) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  const Case cases[] = {
      {R"("")", ""},
      {R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
      {R"("x\ny\tz")", "x\ny\tz"},
      {R"("\u0041\u007f")", "A\x7F"},
      {R"("\u00e9\u00E9")", "\xC3\xA9\xC3\xA9"},
      {R"("\u07FF\u0800")", "\xDF\xBF\xE0\xA0\x80"},
      {R"("\u20AC")", "\xE2\x82\xAC"},
      {R"("\uFFFF")", "\xEF\xBF\xBF"},
      {R"("\uD83D\uDE00")", "\xED\xA0\xBD\xED\xB8\x80"},               // a surrogate pair stays two sequences
      {R"("a\u0000b")", "a"},                                          // the zero byte ends the text
      {"\"h\xC3\xA9llo \xE2\x82\xAC\"", "h\xC3\xA9llo \xE2\x82\xAC"},  // UTF-8 passes through
      {"\"a\\n\\u00e9", "a\n\xC3\xA9"},  // still open at the end, yet ended where its text ends
  };
  for (const Case& c : cases) EXPECT_EQ(readString(c.text), c.bytes) << c.text;

  Parse name(R"({"k\u00e9y\n":1})");
  ASSERT_EQ(name.result, JsonParseResult::Ok);
  EXPECT_STREQ(name.value.firstEntry()->key, "k\xC3\xA9y\n");
}

TEST(JsonReader, ReadsNumbersExactlyWhereTheDigitsAreExact) {
  // Integers, binary fractions and exact powers of ten come out as the nearest double.
  for (const char* text : {"0", "7", "-42", "007", "123456789", "9007199254740992", "0.5", "-0.25", "0.125",
                           "1.5e3", "2E+2", "1e-1", "1e22", "-1E2", "4.0e0"}) {
    EXPECT_EQ(readNumber(text), std::strtod(text, nullptr)) << text;
  }
  struct Case {
    const char* text;
    double value;
  };
  // After a minus sign the digits before the point may be missing, although ".5" alone is refused.
  // An exponent without digits counts as zero, so "1e+" is 1.
  const Case cases[] = {{"-.5", -0.5}, {"1.", 1.0}, {"1e", 1.0}, {"1e+", 1.0}, {"2e-", 2.0}, {"-.", -0.0}};
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
  // Equality treats -0.0 and 0.0 as the same, so only the sign bit can show that the minus
  // survived.
  EXPECT_TRUE(std::signbit(readNumber("-0")));
  EXPECT_TRUE(std::signbit(readNumber("-0.0e5")));
}

TEST(JsonReader, ReadsDecimalFractionsDigitByDigit) {
  // The value is defined by the digit steps (0.3 is 3 x 0.1), which stays within a few units in the
  // last place of the nearest double.
  EXPECT_EQ(readNumber("0.3"), 3 * 0.1);
  for (const char* text : {"13.404954", "52.520008", "-122.4194155", "0.000123", "3.14159265358979",
                           "6.02214076e23", "1.602176634e-19", "99.99", "1234.5678e-3"}) {
    double expected = std::strtod(text, nullptr);
    // The tolerance is relative, and fabs keeps it positive for negative numbers: for -122.4194155
    // it is about 1.2e-12.
    EXPECT_NEAR(readNumber(text), expected, std::fabs(expected) * 1e-14) << text;
  }
}

TEST(JsonReader, SaturatesNumbersBeyondTheDoubleRange) {
  const double infinity = std::numeric_limits<double>::infinity();
  // This is 10^400 written out in 401 digits, beyond the largest double of about 1.8e308 without
  // any exponent.
  const std::string manyDigits = "1" + std::string(400, '0');
  struct Case {
    // An owning string, because some cases are built at run time and a plain pointer to such a
    // temporary would dangle.
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"1e400", infinity},
      {"-1e400", -infinity},
      {"1e-400", 0.0},
      {"0e400", 0.0},  // zero stays zero: no 0 x infinity
      {"0.000e99999", 0.0},
      {"1e4294967295", infinity},
      {"1e4294967296", infinity},  // would wrap to 10^0
      {"1e4294967297", infinity},  // would wrap to 10^1
      {"1e-4294967297", 0.0},
      {"1e99999999999999999999999", infinity},
      {manyDigits, infinity},
      {"0." + std::string(400, '0') + "1", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;

  // Digits that already overflowed cannot be scaled back: no value, not a NaN.
  Parse overflowedDigits(manyDigits + "e-400");
  EXPECT_EQ(overflowedDigits.result, JsonParseResult::InvalidNumber);
  // The stop lies behind the whole number, exponent included: 401 digits plus the five characters
  // of "e-400" make 406.
  EXPECT_EQ(overflowedDigits.stop, static_cast<std::ptrdiff_t>(manyDigits.size() + 5));
}

TEST(JsonReader, TakesEntriesFromAsManyZonesAsTheDocumentNeeds) {
  // Three full zones and one entry more, so a fourth zone has to be opened for the last element.
  const size_t count = 3 * JsonArena::entriesPerZone() + 1;
  std::string text = "[";
  // The comma after the last element needs no special case, as the reader accepts one before a
  // closer.
  for (size_t i = 0; i < count; ++i) text += std::to_string(i) + ",";
  text += "]";
  Parse parse(text);
  ASSERT_EQ(parse.result, JsonParseResult::Ok);
  EXPECT_EQ(parse.arena.zoneCount(), 4u);
  size_t index = 0;
  for (const JsonEntry* entry = parse.value.firstEntry(); entry != nullptr; entry = entry->next, ++index) {
    // Each element holds its own index, so a list joined wrongly at a zone border shows up at
    // once.
    ASSERT_EQ(entry->value.number, static_cast<double>(index));
  }
  EXPECT_EQ(index, count);

  // Scalars, strings and member names take no entries.
  Parse scalar(R"("just text")");
  EXPECT_EQ(scalar.arena.zoneCount(), 0u);
}

// The number of allocations that may still succeed. The allocator has no parameter for such state,
// so it lives here and is set before each arena is used.
size_t zonesLeft = 0;

void* allocateWhileZonesLeft(size_t size) {
  if (zonesLeft == 0) return nullptr;
  --zonesLeft;
  return std::malloc(size);
}

TEST(JsonReader, ReportsOutOfMemoryAtTheTokenThatCompletedTheValue) {
  struct Case {
    const char* text;
    size_t zones;
    JsonParseResult result;
    std::ptrdiff_t stop;
  };
  // An entry is needed once a nested value is complete, not when it opens. In "[[]]" with no zones
  // the inner array completes at its closer, offset 2; with one zone the parse succeeds, since the
  // outer array is the top-level value and takes no entry.
  const Case cases[] = {
      {"[1,2]", 0, JsonParseResult::OutOfMemory, 1}, {R"({"a": "b"})", 0, JsonParseResult::OutOfMemory, 6},
      {"[[]]", 0, JsonParseResult::OutOfMemory, 2},  {"[[]]", 1, JsonParseResult::Ok, 4},
      {R"("text")", 0, JsonParseResult::Ok, 6},      {"[]", 0, JsonParseResult::Ok, 2},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.text, c.text + std::strlen(c.text) + 1);
    // Set again for every case, as earlier cases spend from the same counter.
    zonesLeft = c.zones;
    JsonArena arena(&allocateWhileZonesLeft);
    JsonValue value;
    char* end = nullptr;
    EXPECT_EQ(parseJson(buffer.data(), &end, value, arena), c.result) << c.text;
    EXPECT_EQ(end - buffer.data(), c.stop) << c.text;
  }
}

TEST(JsonReader, FailsWhenANewZoneCannotBeHadAfterTheFirstIsFull) {
  std::string text = "[";
  // The bound is inclusive, which makes one element more than a zone holds.
  for (size_t i = 0; i <= JsonArena::entriesPerZone(); ++i) text += "1,";
  text += "]";
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  zonesLeft = 1;
  JsonArena arena(&allocateWhileZonesLeft);
  JsonValue value;
  char* end = nullptr;
  EXPECT_EQ(parseJson(buffer.data(), &end, value, arena), JsonParseResult::OutOfMemory);
  // One bracket, then two characters per element. If a zone held 4 entries, the fifth element
  // would start at 1 + 2 * 4 = 9, and the parse stops there.
  EXPECT_EQ(end - buffer.data(), static_cast<std::ptrdiff_t>(1 + 2 * JsonArena::entriesPerZone()));
  EXPECT_EQ(arena.zoneCount(), 1u);
}

}  // namespace
}  // namespace KVR
