/*
 * Feeds JSON text to configuration sections and checks which typed items change, what value they
 * end up with and what gets logged. Most cases go through loaded(), which builds a section, runs
 * loadFromJson on the parsed text and returns the section, so the checks can then read its typed
 * maps by item key. The string list cases also call stringListFromJsonValue directly: it throws on
 * a bad shape, whereas a section logs a warning and keeps its old list. A LogCapture is created
 * before the load whose messages a test inspects.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "configuration/augmenting_reality_configuration.h"
#include "configuration/configuration_section.h"
#include "configuration/product_configuration.h"
#include "configuration/sdk_configuration.h"
#include "configuration/string_list_json.h"
#include "foundation/json_helper.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using List = std::map<int, std::string>;

// Loaded as the section's object; the sections are built immutable, as the JSON reader builds them.
template <typename Section>
Section loaded(const std::string& json) {
  Section section(false);
  // The parsed document is destroyed when this function returns, so the section must hold its own
  // copies of the strings it reads.
  ParsedJson parsed(json);
  section.loadFromJson(parsed.value());
  return section;
}

// Items: isEnabled (bool, 0), numParticles (integer, 6, read-only), calculationPeriodInSeconds (real, 2).
TEST(SectionJson, MembersNameItemsByNameOrAliasInAnyCase) {
  auto section = loaded<__KVRAugmentingRealityConfiguration>(
      R"({"ISENABLED": true, "calculationperiod": 0.25, "NumParticleFilterParticles": 12})");
  // The last argument of get is the fallback for an unknown key or another type. Each one here
  // differs from the expected value, so a failed lookup cannot pass.
  EXPECT_TRUE(section.get(section._booleanValues, 0, false));
  EXPECT_EQ(section.get(section._floatValues, 2, 0.0), 0.25);
  EXPECT_EQ(section.get(section._integerValues, 6, 0LL), 12);
}

TEST(SectionJson, LaterMembersForTheSameItemWin) {
  // An alias and the name lead to the same key and members apply in document order: numParticles
  // writes 5 to key 6, then numParticleFilterParticles overwrites it with 6.
  auto section = loaded<__KVRAugmentingRealityConfiguration>(
      R"({"isEnabled": false, "IsEnabled": true, "numParticles": 5, "numParticleFilterParticles": 6})");
  EXPECT_TRUE(section.get(section._booleanValues, 0, false));
  EXPECT_EQ(section.get(section._integerValues, 6, 0LL), 6);
}

TEST(SectionJson, ReadOnlyItemsAndImmutableSectionsAreFilled) {
  auto section = loaded<__KVRAugmentingRealityConfiguration>(R"({"wallWeightPenaltyMultiplier": 0.8})");
  EXPECT_FALSE(section._isMutable);
  EXPECT_EQ(section.get(section._floatValues, 13, 0.0), 0.8);
  EXPECT_TRUE(section._floatValues.at(13)._isSet);
  // The flag itself stays: the Java layer's setters still refuse the item.
  EXPECT_TRUE(section._isReadOnly.at(13));
  // The section must become mutable first. Otherwise the setter would stop at the immutability
  // check and never log the read-only warning expected below.
  section._isMutable = true;
  LogCapture log;
  EXPECT_FALSE(section.setFloat("obstacleWeightPenaltyMultiplier", 0.1, true));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Config item obstacleWeightPenaltyMultiplier is read-only"));
}

TEST(SectionJson, ValuesAreConvertedByTheItemsType) {
  struct Case {
    const char* json;
    int key;
    // Picks the typed map to read: 'i' integer, 'f' real, 'b' boolean. It has to match the type of
    // the item at key, or get just returns its fallback.
    char type;
    double expected;  // booleans as 0 or 1
  };
  // Integers drop the fraction toward zero, so -12.9 becomes -12, and out-of-range input is
  // clamped to the 32-bit limits whether it comes as a number or as text. For booleans a non-zero
  // number such as 0.5 is true, while the text "yes" leaves the item false.
  const Case cases[] = {
      {R"({"numParticles": "300"})", 6, 'i', 300},
      {R"({"numParticles": 12.9})", 6, 'i', 12},
      {R"({"numParticles": -12.9})", 6, 'i', -12},
      {R"({"numParticles": 1e300})", 6, 'i', 2147483647},  // clamped, never an undefined cast
      {R"({"numParticles": -1e300})", 6, 'i', -2147483648.0},
      {R"({"numParticles": "99999999999"})", 6, 'i', 2147483647},
      {R"({"calculationPeriodInSeconds": "1.5"})", 2, 'f', 1.5},
      {R"({"isEnabled": "Enabled"})", 0, 'b', 1},
      {R"({"isEnabled": "TRUE"})", 0, 'b', 1},
      {R"({"isEnabled": "yes"})", 0, 'b', 0},
      {R"({"isEnabled": 0.5})", 0, 'b', 1},
      {R"({"isEnabled": 0})", 0, 'b', 0},
  };
  for (const Case& c : cases) {
    // Each case loads a fresh section, so no value carries over from the case before.
    auto section = loaded<__KVRAugmentingRealityConfiguration>(c.json);
    switch (c.type) {
      case 'i':
        EXPECT_EQ(section.get(section._integerValues, c.key, 0LL), static_cast<long long>(c.expected))
            << c.json;
        break;
      case 'f':
        EXPECT_EQ(section.get(section._floatValues, c.key, 0.0), c.expected) << c.json;
        break;
      default:
        EXPECT_EQ(section.get(section._booleanValues, c.key, false), c.expected != 0) << c.json;
    }
  }
}

TEST(SectionJson, UnsuitableValuesAreLoggedAndTheItemKeepsItsValue) {
  LogCapture log;
  auto section = loaded<__KVRAugmentingRealityConfiguration>(
      R"({"numParticles": true, "isEnabled": null, "calculationPeriod": [1], "initializationDelay": 2})");
  // A failed conversion logs twice: once from the number parser with the JSON type code, once from
  // the section with the item's name.
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "Cannot parse int from JsonValue, value has unexpected type (4)"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse config item numParticles"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse config item isEnabled"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse config item calculationPeriod"));
  EXPECT_EQ(section.get(section._integerValues, 6, 0LL), 3000);
  // The item still counts as not set, so it reads as its default of 3000 and a merge would not
  // carry it over.
  EXPECT_FALSE(section._integerValues.at(6)._isSet);
  EXPECT_EQ(section.get(section._floatValues, 3, 0.0), 2.0);  // the members after a failure still apply
}

TEST(SectionJson, TextItemsTakeStringsOnly) {
  LogCapture log;
  __KVRSdkConfiguration section(false);
  ParsedJson parsed(R"({"baseUrl": 5, "clientIdentifier": "", "styleJsonUrl": "https://style"})");
  section.loadFromJson(parsed.value());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "[SDK] Unexpected data type for config item baseUrl"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse config item baseUrl"));
  // The number 5 is not turned into the text "5"; the item stays without a value.
  EXPECT_FALSE(section._stringValues.at(0)._hasValue);
  EXPECT_TRUE(section._stringValues.at(1)._hasValue);
  // An empty string is a real value, so get returns it and not the fallback "x".
  EXPECT_EQ(section.get(section._stringValues, 1, std::string("x")), "");
  EXPECT_EQ(section.get(section._stringValues, 4, std::string()), "https://style");
}

TEST(SectionJson, UnknownMembersAreLoggedOutsideTheSdkSectionOnly) {
  LogCapture log;
  auto product = loaded<__KVRProductConfiguration>(R"({"colour": 1, "productSwitch3": true})");
  EXPECT_EQ(log.count(LogLevel::Info, "[Product] Ignoring non-existent config item colour"), 1u);
  EXPECT_TRUE(product.get(product._booleanValues, 3, false));
  log.clear();
  auto sdk = loaded<__KVRSdkConfiguration>(R"({"pathManagerConfiguration": {}, "unknown": 1})");
  EXPECT_TRUE(log.lines().empty());
  // Equality with a newly built section shows that the ignored members left no trace.
  EXPECT_EQ(sdk, __KVRSdkConfiguration(false));
}

TEST(SectionJson, NonObjectSectionValuesChangeNothing) {
  // The array case holds an item name followed by a value, yet it is not read as a pair.
  for (const char* json : {R"(["isEnabled", true])", R"("isEnabled")", "5", "true", "null"}) {
    EXPECT_EQ(loaded<__KVRAugmentingRealityConfiguration>(json), __KVRAugmentingRealityConfiguration(false))
        << json;
  }
}

TEST(SectionJson, StringListShapes) {
  struct Case {
    const char* json;
    List expected;
  };
  // An array element is stored at its position unless it has an index: {"index": 5} at position 0
  // goes to 5, and "y" after it stays at 1. In the third case "v" lands at 0 by position, then "w"
  // replaces it through its index "0". In the object form the member name is the index; "x" is not
  // a number and becomes 0, a repeated name keeps the last text, and a too large one is clamped.
  const Case cases[] = {
      {R"(["a", "b"])", {{0, "a"}, {1, "b"}}},
      {R"([{"index": 5, "uuid": "x"}, "y"])", {{5, "x"}, {1, "y"}}},
      {R"([{"value": "v"}, {"INDEX": "0", "Uuid": "w"}])", {{0, "w"}}},
      {R"([{"uuid": "a", "value": "b"}])", {{0, "b"}}},
      {R"([{"index": 2}])", {{2, ""}}},
      {R"({"2": "a", "x": "b"})", {{0, "b"}, {2, "a"}}},
      {R"({"1": "a", "1": "b"})", {{1, "b"}}},
      {R"({"99999999999": "big"})", {{2147483647, "big"}}},
      {"[]", {}},
  };
  for (const Case& c : cases) {
    ParsedJson parsed(c.json);
    __KVRStringList holder = KVR::stringListFromJsonValue(parsed.value());
    EXPECT_EQ(holder._value, c.expected) << c.json;
    EXPECT_TRUE(holder._defaultValue.empty());
    // This holds for "[]" too: an empty list counts as a given value, not as a missing one.
    EXPECT_TRUE(holder._hasValue);
    EXPECT_TRUE(holder._isSet);
  }
}

TEST(SectionJson, StringListRefusals) {
  struct Case {
    const char* json;
    const char* warning;
    const char* error;
  };
  // INVALID_JSON_TYPE reports a wrong element or text inside a list, INVALID_JSON_FORMAT a value
  // that is neither array nor object.
  const Case cases[] = {
      {"[1]", "Cannot parse stringList from JsonValue, value in array has unexpected type (0)",
       "INVALID_JSON_TYPE"},
      {R"(["a", null])", "value in array has unexpected type (15)", "INVALID_JSON_TYPE"},
      {R"({"0": 1})", "Values to stringLists need to be strings", "INVALID_JSON_TYPE"},
      {R"([{"uuid": 3}])", "Values to stringLists need to be strings", "INVALID_JSON_TYPE"},
      {R"("a")", "String List is not a JSON array or object", "INVALID_JSON_FORMAT"},
      {"true", "String List is not a JSON array or object", "INVALID_JSON_FORMAT"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    ParsedJson parsed(c.json);
    try {
      KVR::stringListFromJsonValue(parsed.value());
      // Reached only if the call returns normally, which would otherwise skip the check in the
      // handler.
      ADD_FAILURE() << c.json;
    } catch (const __KVRJsonDataError& error) {
      EXPECT_STREQ(error.what(), c.error) << c.json;
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning)) << c.json;
  }
}

TEST(SectionJson, UnknownElementMembersAreSkippedWithAWarning) {
  LogCapture log;
  ParsedJson parsed(R"([{"major": 1, "uuid": "u"}])");
  EXPECT_EQ(KVR::stringListFromJsonValue(parsed.value())._value, (List{{0, "u"}}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Skipping string list key major"));
}

TEST(SectionJson, LoadedStringListReplacesTheDefaultAndBadShapesKeepTheOldList) {
  auto section = loaded<__KVRSdkConfiguration>(R"({"uuidList": ["a"]})");
  // This reference points into the section, so the checks after the second load see the current
  // list. It relies on loading to update the entry in place.
  const __KVRStringList& uuids = section._stringListValues.at(2);
  EXPECT_EQ(uuids._value, (List{{0, "a"}}));
  EXPECT_TRUE(uuids._defaultValue.empty());
  EXPECT_TRUE(uuids._isSet);

  LogCapture log;
  // Both spellings of uuidList fail, one for its element and one for its shape, and the integer
  // member after them is still applied.
  ParsedJson again(R"({"uuidList": [1], "UUIDLIST": "x", "shortDeviceIdentifierMaxAge": 10})");
  section.loadFromJson(again.value());
  EXPECT_EQ(log.count(LogLevel::Warning, "Failed to parse config item"), 2u);
  EXPECT_EQ(uuids._value, (List{{0, "a"}}));
  EXPECT_EQ(section.get(section._integerValues, 3, 0LL), 10);
}

TEST(SectionJson, AnAliasWithoutATypedItemIsAnInternalError) {
  __KVRConfigurationSection section("Broken", false);
  // The maps are filled by hand because addItem would also create a typed entry. Key 3 then
  // resolves by name but has no value in any typed map.
  section._aliases["ghost"] = 3;
  section._isReadOnly[3] = false;
  LogCapture log;
  ParsedJson parsed(R"({"ghost": 1, "GHOST": 2})");
  section.loadFromJson(parsed.value());
  EXPECT_EQ(log.count(LogLevel::Error,
                      "[Broken] Config item ghost exists but is not found on any typed values lists"),
            1u);
  EXPECT_EQ(log.count(LogLevel::Warning, "Failed to parse config item"), 2u);
}

}  // namespace
