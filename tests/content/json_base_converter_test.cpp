/*
 * Checks how the base converter finds the payload in a JSON document and passes it on to the hooks
 * that derived converters override. A recording subclass turns each hook call into a line of text,
 * so a test can compare the whole sequence, including calls that must not happen. Two tables cover
 * envelope keys and the walk through sites and buildings. The remaining tests cover hooks that
 * refuse or throw, the texts kept for the current site and building, the logged errors and the key
 * comparison.
 */
#include "content/json_base_converter.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json_helper.h"
#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

// Writes each hook call as one short line, and can be told to refuse or throw in chosen hooks.
class RecordingConverter : public __KVRJsonBaseConverter {
 public:
  // Lines pile up over the converter's lifetime and are not cleared between conversions, so tests
  // that compare them use a new converter for each document.
  std::vector<std::string> calls;
  std::set<std::string> refuse;  // "global", "site:<id>", "building:<id>"
  // The two switches throw different exception types: a data error, which convertJson turns into a
  // false result, and a runtime_error, which it lets through.
  bool throwInGlobal = false;
  bool throwOther = false;

  std::string siteTitle() const { return _currentSiteTitle; }
  std::string buildingExternal() const { return _currentBuildingExternalIdentifier; }

 protected:
  // The call is recorded before any throw or refusal, so a failing hook still shows up in the
  // list.
  bool parseGlobalData(const JsonValue& data) override {
    calls.push_back("global:" + kind(data));
    if (throwInGlobal) throw __KVRJsonDataError("INVALID_JSON_FORMAT");
    if (throwOther) throw std::runtime_error("out of memory");
    return refuse.count("global") == 0;
  }
  // The title and external identifier come from the base class members, not from the JSON
  // argument, so the line proves that the base filled them before calling this hook.
  bool parseSiteData(const JsonValue& /*site*/, int siteId) override {
    calls.push_back("site:" + std::to_string(siteId) + ":" + _currentSiteTitle + ":" +
                    _currentSiteExternalIdentifier);
    return refuse.count("site:" + std::to_string(siteId)) == 0;
  }
  // The kind of the data tells whether the hook got the building's "data" value or, when there is
  // none, the building object itself.
  bool parseBuildingData(const JsonValue& data, int siteId, int buildingId) override {
    calls.push_back("building:" + std::to_string(siteId) + "/" + std::to_string(buildingId) + ":" +
                    _currentBuildingTitle + ":" + kind(data));
    return refuse.count("building:" + std::to_string(buildingId)) == 0;
  }
  bool finishParsing() override {
    calls.push_back("finish");
    return true;
  }

 private:
  // Everything that is neither an array nor an object, null included, counts as a scalar.
  static std::string kind(const JsonValue& value) {
    switch (value.type) {
      case JsonValueType::Array: return "array";
      case JsonValueType::Object: return "object";
      default: return "scalar";
    }
  }
};

struct Case {
  const char* name;
  const char* text;
  // Passed to convertJson as the site to use where the document names none; -999999 stands for no
  // site.
  int siteId;
  bool result;
  std::vector<std::string> calls;
};

class JsonBaseConverterShapes : public testing::TestWithParam<Case> {};

TEST_P(JsonBaseConverterShapes, DispatchesThePayload) {
  const Case& c = GetParam();
  LogCapture log;
  RecordingConverter converter;
  EXPECT_EQ(converter.convertJson(c.text, c.siteId), c.result);
  // Comparing whole lists also fixes the order and shows that nothing ran after a failure.
  EXPECT_EQ(converter.calls, c.calls);
}

// Expected when the payload is an array without site or building objects: one global call, then
// the finish.
const std::vector<std::string> kFinish = {"global:array", "finish"};

// An envelope key beats "data" even when it comes later: {"data":{"x":1},"body":[1]} hands over
// the array. Between two envelope keys the earlier one wins, so "results" is taken before "body".
// With neither kind of key the root object itself is the payload. A null body or a scalar root
// fails before any hook runs.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, JsonBaseConverterShapes,
    testing::Values(
        Case{"BodyWithData", R"({"body":{"data":[1]}})", 7, true, kFinish},
        Case{"ResultWithData", R"({"result":{"data":[1]}})", 7, true, kFinish},
        Case{"DataWithoutEnvelope", R"({"data":[1]})", 7, true, kFinish},
        Case{"NeitherGivesTheRoot", R"({"other":[1]})", 7, true, {"global:object", "finish"}},
        Case{"BodyAfterData", R"({"data":{"x":1},"body":[1]})", 7, true, kFinish},
        Case{"FirstEnvelopeKeyWins", R"({"results":[1],"body":{"x":1}})", 7, true, kFinish},
        Case{"LastDataCounts", R"({"data":{},"result":[1]})", 7, true, kFinish},
        Case{"KeyCaseAndBlanks", "{\" BODY\\t\":{\"Data \":[1]}}", 7, true, kFinish},
        Case{"LongerKeyDoesNotMatch", R"({"bodyx":[1]})", 7, true, {"global:object", "finish"}},
        Case{"NullBody", R"({"body":null})", 7, false, {}},
        Case{"ScalarRoot", "42", 7, false, {}},
        Case{"Empty", "", 7, false, {}},
        Case{"NotJson", "{\"body\":", 7, false, {}}),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// Building identifiers may be text or fractions: "11" becomes 11 and 12.9 becomes 12, but true is
// refused. A site without an identifier takes the passed 7 and fails when that is -999999; a
// building has no such fallback. If a list element has both keys, it is read as a building under
// the passed site, giving 7/5 and not 3/5. Elements ahead of a bad one have already reached their
// hooks, as "site:1::" shows.
INSTANTIATE_TEST_SUITE_P(
    SitesAndBuildings, JsonBaseConverterShapes,
    testing::Values(
        Case{"DataThenSites",
             R"({"data":{},"sites":[{"siteInternalIdentifier":3,"siteTitle":"A","siteExternalIdentifier":"x",
                 "buildings":[{"buildingInternalIdentifier":"11","title":"B","data":[]},
                              {"buildingInternalIdentifier":12.9}]}]})",
             7, true,
             {"global:object", "site:3:A:x", "building:3/11:B:array", "building:3/12::object", "finish"}},
        Case{"BuildingListWinsOverSiteKey",
             R"([{"siteInternalIdentifier":3,"buildingInternalIdentifier":5}])", 7, true,
             {"building:7/5::object", "finish"}},
        Case{"SiteList", R"([{"siteInternalIdentifier":3,"facilities":[]},{"title":"T"}])", 7, true,
             {"site:3::", "site:7:T:", "finish"}},
        Case{"NumberStopsTheKeySearch", R"([1,{"siteInternalIdentifier":3}])", 7, true, kFinish},
        Case{"NullSiteIdentifier",
             R"([{"title":"a","siteInternalIdentifier":null},{"siteInternalIdentifier":4}])", -999999, false, {}},
        Case{"MissingIdentifierStopsTheList", R"([{"title":"a"},{"siteInternalIdentifier":4}])", -999999, false,
             {}},
        Case{"BuildingWithoutIdentifier",
             R"([{"buildingInternalIdentifier":1},{},{"buildingInternalIdentifier":3}])", 7, false,
             {"building:7/1::object"}},
        Case{"BooleanIdentifier", R"([{"buildingInternalIdentifier":true}])", 7, false, {}},
        Case{"SitesNotAnArray", R"({"sites":{}})", 7, false, {"global:object"}},
        Case{"SiteNotAnObject", R"({"sites":[{"siteInternalIdentifier":1},2]})", 7, false,
             {"global:object", "site:1::"}},
        Case{"BuildingsNotAnArray", R"([{"siteInternalIdentifier":1,"buildings":3}])", 7, false, {"site:1::"}}),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// The hooks' refusals do not weigh the same: a refused site can still end in true, while a refused
// global part or building makes the conversion false.
TEST(JsonBaseConverter, RefusalsCombineAsSpecified) {
  LogCapture log;
  {
    // A refused site whose buildings succeed still counts as parsed.
    RecordingConverter converter;
    converter.refuse = {"site:3"};
    EXPECT_TRUE(converter.convertJson(R"([{"siteInternalIdentifier":3,"buildings":[{"buildingInternalIdentifier":1}]},
                                          {"siteInternalIdentifier":4}])",
                                      -999999));
    EXPECT_EQ(converter.calls,
              (std::vector<std::string>{"site:3::", "building:3/1::object", "site:4::", "finish"}));
  }
  {
    // A refused global part skips the sites; a refused building skips the rest and finishParsing.
    RecordingConverter converter;
    converter.refuse = {"global"};
    EXPECT_FALSE(converter.convertJson(R"({"sites":[{"siteInternalIdentifier":3}]})", 1));
    EXPECT_EQ(converter.calls, (std::vector<std::string>{"global:object"}));
    RecordingConverter buildings;
    buildings.refuse = {"building:1"};
    // The elements name no site, so the passed 1 appears as the site in "building:1/1".
    EXPECT_FALSE(buildings.convertJson(R"([{"buildingInternalIdentifier":1},{"buildingInternalIdentifier":2}])", 1));
    EXPECT_EQ(buildings.calls, (std::vector<std::string>{"building:1/1::object"}));
  }
}

TEST(JsonBaseConverter, CurrentTextsHoldTheLastElements) {
  LogCapture log;
  RecordingConverter converter;
  ASSERT_TRUE(converter.convertJson(
      R"([{"siteInternalIdentifier":1,"title":"first","siteTitle":"First","buildings":[
            {"buildingInternalIdentifier":1,"buildingExternalIdentifier":"b1"}]},
          {"siteInternalIdentifier":2,"title":7,"buildings":[{"buildingInternalIdentifier":2}]}])",
      -999999));
  // The second site and building start empty; a non-text title is passed over.
  EXPECT_EQ(converter.siteTitle(), "");
  EXPECT_EQ(converter.buildingExternal(), "");
  // Both title keys feed the same text; with "title" first and "siteTitle" second, the recorded
  // value is "First".
  EXPECT_EQ(converter.calls[0], "site:1:First:");
}

// Malformed input gives false and a log line, and the same converter can be called again
// afterwards. The null body logs twice, a warning with the detail and then an error with the code
// of the caught exception.
TEST(JsonBaseConverter, ErrorsAreLoggedAndOnlyDataErrorsAreCaught) {
  {
    LogCapture log;
    RecordingConverter converter;
    EXPECT_FALSE(converter.convertJson("{\"body\":", 1));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Given JSON is not OK! {\"body\":"));
    EXPECT_FALSE(converter.convertJson("", 1));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Empty string passed, cannot convert to JSON"));
    EXPECT_FALSE(converter.convertJson(R"({"body":null})", 1));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Invalid JSON format, 'body' is not a JSON object"));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "An exception occurred while parsing json data: err_json_format"));
    EXPECT_FALSE(converter.convertJson(R"([{"buildingInternalIdentifier":false}])", 1));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "An exception occurred while parsing json data: INVALID_JSON_TYPE"));
  }
  LogCapture log;
  RecordingConverter throwing;
  throwing.throwInGlobal = true;
  EXPECT_FALSE(throwing.convertJson("[]", 1));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "parsing json data: INVALID_JSON_FORMAT"));
  RecordingConverter other;
  other.throwOther = true;
  // Only data errors become a false result, so callers of convertJson must expect other exceptions
  // to reach them.
  EXPECT_THROW(other.convertJson("[]", 1), std::runtime_error);
}

// Blanks are dropped at both ends of the key, including tab, vertical tab and form feed, but not
// inside it, and case is ignored on both sides. A null key matches nothing, while a key of blanks
// alone equals the empty name.
TEST(JsonBaseConverter, KeyMatching) {
  EXPECT_TRUE(__KVRJsonBaseConverter::keyMatches(" \t\r\nSites\v\f ", "sites"));
  EXPECT_TRUE(__KVRJsonBaseConverter::keyMatches("sites", "SITES"));
  EXPECT_FALSE(__KVRJsonBaseConverter::keyMatches("sites2", "sites"));
  EXPECT_FALSE(__KVRJsonBaseConverter::keyMatches("site", "sites"));
  EXPECT_FALSE(__KVRJsonBaseConverter::keyMatches("s ites", "sites"));
  EXPECT_FALSE(__KVRJsonBaseConverter::keyMatches(nullptr, "sites"));
  EXPECT_TRUE(__KVRJsonBaseConverter::keyMatches("  ", ""));
}

}  // namespace
