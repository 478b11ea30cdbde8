#include "foundation/json_helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "foundation/value.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace KVR {
namespace {

using test::LogCapture;
using test::ParsedJson;
using Helper = __KVRJsonHelper;

// The message of the __KVRJsonDataError that call throws; "" when it throws nothing.
std::string thrownMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const __KVRJsonDataError& error) {
    return error.what();
  }
  return "";
}

// A conversion that must be refused: the exception's message and the one WARNING before it.
struct Refusal {
  std::string json;
  std::string message;
  std::string warning;
};

template <class Accessor>
void expectRefusals(Accessor accessor, const std::vector<Refusal>& refusals) {
  for (const Refusal& r : refusals) {
    ParsedJson json(r.json);
    LogCapture capture;
    EXPECT_EQ(thrownMessage([&] { accessor(json.value()); }), r.message) << r.json;
    EXPECT_EQ(capture.lines().size(), 1u) << r.json;
    EXPECT_TRUE(capture.contains(LogLevel::Warning, r.warning)) << r.json << ": " << r.warning;
  }
}

std::string typeWarning(const std::string& what, int kind) {
  return "Cannot parse " + what + " from JsonValue, value has unexpected type (" + std::to_string(kind) + ")";
}

TEST(JsonDataError, CarriesItsCode) {
  EXPECT_STREQ(__KVRJsonDataError().what(), "err_json_format");
  EXPECT_STREQ(__KVRJsonDataError("INVALID_JSON_TYPE").what(), "INVALID_JSON_TYPE");
  const std::runtime_error& base = __KVRJsonDataError("err_unrecognized_json_key");
  EXPECT_STREQ(base.what(), "err_unrecognized_json_key");
}

// ---- conversions of one value ----

TEST(JsonHelperConversion, Double) {
  const std::pair<std::string, double> cases[] = {
      {"2.5", 2.5}, {"-1e3", -1000.0}, {"\"12abc\"", 12.0}, {"\"abc\"", 0.0}, {"\" 1.5\"", 1.5}};
  for (const auto& c : cases) EXPECT_EQ(Helper::doubleFromJsonValue(ParsedJson(c.first).value()), c.second) << c.first;
  expectRefusals([](const JsonValue& v) { Helper::doubleFromJsonValue(v); },
                 {{"true", "INVALID_JSON_TYPE", typeWarning("double", 4)},
                  {"false", "INVALID_JSON_TYPE", typeWarning("double", 5)},
                  {"null", "INVALID_JSON_TYPE", typeWarning("double", 15)},
                  {"[]", "INVALID_JSON_TYPE", typeWarning("double", 2)},
                  {"{}", "INVALID_JSON_TYPE", typeWarning("double", 3)}});
}

TEST(JsonHelperConversion, IntTruncatesTowardZeroAndClampsToItsRange) {
  const std::pair<std::string, int> cases[] = {
      {"2.9", 2},           {"-2.9", -2},          {"\"42\"", 42},       {"\"12abc\"", 12},
      {"\"x\"", 0},         {"\"-7\"", -7},        {"1e10", INT_MAX},    {"-1e10", INT_MIN},
      {"2147483647", INT_MAX}, {"\"99999999999\"", INT_MAX}, {"\"-99999999999\"", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(Helper::intFromJsonValue(ParsedJson(c.first).value()), c.second) << c.first;
  expectRefusals([](const JsonValue& v) { Helper::intFromJsonValue(v); },
                 {{"false", "INVALID_JSON_TYPE", typeWarning("int", 5)},
                  {"null", "INVALID_JSON_TYPE", typeWarning("int", 15)},
                  {"[1]", "INVALID_JSON_TYPE", typeWarning("int", 2)}});
}

TEST(JsonHelperConversion, Bool) {
  const std::pair<std::string, bool> cases[] = {
      {"\"TRUE\"", true}, {"\"Enabled\"", true}, {"\"true\"", true}, {"\"yes\"", false},
      {"\"1\"", false},   {"\"true \"", false},  {"0.5", true},      {"0", false},
      {"-1", true},       {"true", true},        {"false", false}};
  for (const auto& c : cases) EXPECT_EQ(Helper::boolFromJsonValue(ParsedJson(c.first).value()), c.second) << c.first;
  expectRefusals([](const JsonValue& v) { Helper::boolFromJsonValue(v); },
                 {{"null", "INVALID_JSON_TYPE", typeWarning("bool", 15)},
                  {"{}", "INVALID_JSON_TYPE", typeWarning("bool", 3)}});
}

TEST(JsonHelperConversion, String) {
  const std::pair<std::string, std::string> cases[] = {
      {"2.5", "2.500000"}, {"-3", "-3.000000"}, {"\"a b\"", "a b"}, {"true", "true"},
      {"false", "false"},  {"null", ""},        {"\"\"", ""}};
  for (const auto& c : cases) EXPECT_EQ(Helper::stringFromJsonValue(ParsedJson(c.first).value()), c.second) << c.first;
  expectRefusals([](const JsonValue& v) { Helper::stringFromJsonValue(v); },
                 {{"[]", "INVALID_JSON_TYPE", typeWarning("string", 2)},
                  {"{\"a\": 1}", "INVALID_JSON_TYPE", typeWarning("string", 3)}});
}

TEST(JsonHelperConversion, StringMapKeepsTheFirstOfEqualNamesAndTrims) {
  ParsedJson json(R"({"a": "  x\t", "a": "second", "B": 1, "c": null, "d": true})");
  const std::map<std::string, std::string> expected{{"a", "x"}, {"B", "1.000000"}, {"c", ""}, {"d", "true"}};
  EXPECT_EQ(Helper::stringMapFromJsonValue(json.value()), expected);
  EXPECT_TRUE(Helper::stringMapFromJsonValue(ParsedJson("{}").value()).empty());
  expectRefusals([](const JsonValue& v) { Helper::stringMapFromJsonValue(v); },
                 {{"[]", "INVALID_JSON_TYPE", typeWarning("string map", 2)},
                  {"\"a\"", "INVALID_JSON_TYPE", typeWarning("string map", 1)},
                  {R"({"a": "x", "b": {}})", "INVALID_JSON_TYPE", typeWarning("string", 3)}});
}

// ---- parse functions ----

TEST(JsonHelperParse, StringAcceptsTextNumberAndNull) {
  struct Case {
    std::string json, out;
    bool verbose;
  };
  const Case cases[] = {{"\"t\"", "t", false}, {"3", "3.000000", false}, {"null", "", true}};
  for (const Case& c : cases) {
    LogCapture capture;
    std::string out = "before";
    Helper::parseString(ParsedJson(c.json).value(), out, "label");
    EXPECT_EQ(out, c.out) << c.json;
    EXPECT_EQ(capture.contains(LogLevel::Verbose, "label is null, setting as empty string"), c.verbose);
  }
  for (const std::string json : {"true", "false", "[]", "{}"}) {
    std::string out = "kept";
    expectRefusals([&out](const JsonValue& v) { Helper::parseString(v, out, "label"); },
                   {{json, "err_json_format", "Invalid json format, label is not a json string"}});
    EXPECT_EQ(out, "kept") << json;
  }
}

TEST(JsonHelperParse, StringListReplacesOutOnlyWhenEveryElementConverts) {
  std::vector<std::string> out{"old"};
  std::vector<std::string> result = Helper::parseStringList(ParsedJson(R"([1, "a", true, null])").value(), out, "ids");
  const std::vector<std::string> expected{"1.000000", "a", "true", ""};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(result, expected);
  EXPECT_TRUE(Helper::parseStringList(ParsedJson("[]").value(), out, "ids").empty());

  out = {"old"};
  expectRefusals([&out](const JsonValue& v) { Helper::parseStringList(v, out, "ids"); },
                 {{R"({"a": 1})", "INVALID_JSON_FORMAT", "ids is not a JSON array"},
                  {"\"a\"", "INVALID_JSON_FORMAT", "ids is not a JSON array"},
                  {R"(["a", ["b"]])", "INVALID_JSON_TYPE", typeWarning("string", 2)}});
  EXPECT_EQ(out, std::vector<std::string>{"old"});
}

TEST(JsonHelperParse, Uuid) {
  const __KVRUuid expected(0x0A1B2C3D00004000ull, 0x800000000000000Full);
  for (const std::string text : {"0a1b2c3d-0000-4000-8000-00000000000f", "0A1B2C3D-0000-4000-8000-00000000000F"}) {
    LogCapture capture;
    __KVRUuid out;
    Helper::parseUuid(ParsedJson("\"" + text + "\"").value(), out, "fid");
    EXPECT_EQ(out, expected) << text;
    EXPECT_TRUE(capture.lines().empty());
  }
  {
    LogCapture capture;
    __KVRUuid out = expected;
    Helper::parseUuid(ParsedJson("null").value(), out, "fid");
    EXPECT_EQ(out, __KVRUuid());
    EXPECT_TRUE(capture.contains(LogLevel::Verbose, "fid is null, setting as empty UUID"));
  }
  __KVRUuid out = expected;
  const std::string withG = "0a1b2c3d-0000-4000-8000-0000000g000f";
  expectRefusals([&out](const JsonValue& v) { Helper::parseUuid(v, out, "fid"); },
                 {{"\"" + withG + "\"", "err_json_format", "'" + withG + "' (fid) is not a valid UUID string"},
                  {"1", "err_json_format", "Invalid json format, fid is not a json string, tag type=0"},
                  {"[]", "err_json_format", "Invalid json format, fid is not a json string, tag type=2"}});
  EXPECT_EQ(out, expected);

  LogCapture capture;  // a wrong length also logs the size warning first
  EXPECT_EQ(thrownMessage([&] { Helper::parseUuid(ParsedJson("\"0a1b\"").value(), out, "fid"); }), "err_json_format");
  auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].text.find("UUID string ('0a1b') has invalid size"), std::string::npos);
  EXPECT_NE(lines[1].text.find("'0a1b' (fid) is not a valid UUID string"), std::string::npos);
}

TEST(JsonHelperParse, DoubleAcceptsNumbersOnly) {
  double out = 0.0;
  EXPECT_EQ(Helper::parseDouble(ParsedJson("1.5").value(), out, "w"), 1.5);
  EXPECT_EQ(out, 1.5);
  expectRefusals([&out](const JsonValue& v) { Helper::parseDouble(v, out, "w"); },
                 {{"\"1.5\"", "err_json_format", "Invalid json format, w is not a json number"},
                  {"null", "err_json_format", "Invalid json format, w is not a json number"},
                  {"true", "err_json_format", "Invalid json format, w is not a json number"}});
  EXPECT_EQ(out, 1.5);
}

TEST(JsonHelperParse, BoolNeverThrowsAndGivesFalseForWhatItCannotRead) {
  struct Case {
    std::string json;
    bool result;
    bool refused;
  };
  const Case cases[] = {{"null", false, false},       {"true", true, false},      {"false", false, false},
                        {"\"enabled\"", true, false}, {"\"no\"", false, false},   {"2", true, false},
                        {"0", false, false},          {"[true]", false, true},    {"{}", false, true}};
  for (const Case& c : cases) {
    LogCapture capture;
    bool out = !c.result;
    EXPECT_EQ(Helper::parseBool(ParsedJson(c.json).value(), out, "flag"), c.result) << c.json;
    EXPECT_EQ(out, c.result) << c.json;
    if (c.refused) {
      auto lines = capture.lines();
      ASSERT_EQ(lines.size(), 2u) << c.json;
      EXPECT_NE(lines[0].text.find("Cannot parse bool from JsonValue"), std::string::npos);
      EXPECT_TRUE(capture.contains(LogLevel::Warning, "Failed to parse boolean for flag, returning false"));
    } else {
      EXPECT_TRUE(capture.lines().empty()) << c.json;
    }
  }
}

// ---- JSON of a variant value ----

__KVRValue valueFromJson(const std::string& text) { return __KVRValue(ParsedJson(text).value()); }

TEST(JsonHelperWriter, EachKindWritesItsJson) {
  const std::string uuid = "0a1b2c3d-0000-4000-8000-00000000000f";
  struct Case {
    __KVRValue value;
    nlohmann::json expected;
  };
  const Case cases[] = {
      {__KVRValue(int64_t{9007199254740993}), nlohmann::json(int64_t{9007199254740993})},
      {__KVRValue(1.5), nlohmann::json(1.5)},
      {__KVRValue("text"), nlohmann::json("text")},
      {__KVRValue(std::string("a\0b", 3)), nlohmann::json(std::string("a\0b", 3))},
      {__KVRValue(), nlohmann::json(nullptr)},
      {__KVRValue(true), nlohmann::json(true)},
      {__KVRValue(false), nlohmann::json(false)},
      {__KVRValue(uuid), nlohmann::json(uuid)},
      {valueFromJson("{}"), nlohmann::json::object()},
      {valueFromJson("[]"), nlohmann::json::array()},
      {valueFromJson(R"([{"a": 1, "b": [null, "x"]}, 2.5])"),
       nlohmann::json::parse(R"([{"a": 1, "b": [null, "x"]}, 2.5])")},
  };
  for (const Case& c : cases) {
    nlohmann::json j = c.value;
    EXPECT_EQ(j, c.expected) << c.value.toString();
    EXPECT_EQ(j.type(), c.expected.type()) << c.value.toString();
  }
}

TEST(JsonHelperWriter, ArrayHoldingAMapWritesAnObjectElement) {
  nlohmann::json j = valueFromJson(R"([{"k": "v"}])");
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 1u);
  EXPECT_TRUE(j[0].is_object());
  EXPECT_EQ(j[0]["k"], "v");
}

// A value of the given kind and _integer as its binary form carries it, for contents no constructor makes.
__KVRValue readCrafted(__KVRValueType type, int64_t integer, const __KVRValue::Map& map = {}) {
  std::stringstream stream;
  serialize(stream, serializationStamp("__KVRValue", 2));
  serialize(stream, type);
  serialize(stream, std::string());
  serialize(stream, integer);
  serialize(stream, 0.0);
  serialize(stream, map);
  serialize(stream, __KVRValue::Array{});
  serialize(stream, __KVRUuid());
  __KVRValue value;
  EXPECT_TRUE(deserialize(stream, value));
  return value;
}

TEST(JsonHelperWriter, OddContentsOfCraftedValues) {
  nlohmann::json j = "unchanged";
  to_json(j, readCrafted(static_cast<__KVRValueType>(9), 0));
  EXPECT_EQ(j, "unchanged");
  EXPECT_EQ(nlohmann::json(readCrafted(__KVRValueType::Bool, 2)), false);
  EXPECT_EQ(nlohmann::json(readCrafted(__KVRValueType::Map, 0, {{"gone", nullptr}})),
            nlohmann::json::parse(R"({"gone": null})"));
}

}  // namespace
}  // namespace KVR
