/*
 * Checks how translation JSON becomes a map from language to flat key and text pairs, how a
 * language tag finds its entry and how the map is stored as bytes. Parsing lower-cases the
 * language codes, joins nested keys with an underscore and trims the texts. A language or value of
 * an unusable kind is skipped with a warning, so the tests watch the log as well as the map, but
 * an array inside an array throws.
 */
#include "poi_model/translation_data.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "foundation/json_helper.h"
#include "foundation/serialization_registry.h"
#include "foundation/serialized_string.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "sample_pois.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using TextMap = __KVRTranslationData::TextMap;

using KVR::test::parsedTranslations;

__KVRTranslationData parsed(const std::string& json) { return parsedTranslations(json); }

TEST(TranslationData, ParseFlattensLowerCasesAndKeepsTheFirst) {
  LogCapture log;
  const __KVRTranslationData data = parsed(R"({
      "EN": {"name": "  Cafe \n", "name": "second", "address": {"street": " Main ", "no": 5},
             "keywords": " coffee , tea,, cake ", "Keywords": ["coffee", "", null, 3, true], "open": true},
      "en": {"name": "dropped"},
      "FR_ca": {},
      "de": "not an object"})");
  // "EN" and "en" become the same code and the first one stays, "de" is skipped because it is a
  // string, and so "en" and "fr_ca" are left.
  ASSERT_EQ(data._translations.size(), 2u);
  // Keys keep their case, so "keywords" and "Keywords" are two entries. A comma-separated string
  // keeps its empty part, "coffee,tea,,cake", while an array leaves out empty strings and nulls.
  // Numbers are written with six decimals, so 5 becomes "5.000000".
  EXPECT_EQ(data._translations.at("en"), (TextMap{{"name", "Cafe"},
                                                  {"address_street", "Main"},
                                                  {"address_no", "5.000000"},
                                                  {"keywords", "coffee,tea,,cake"},
                                                  {"Keywords", "coffee,3.000000,true"}}));
  // A language with an empty object still gets an entry.
  EXPECT_TRUE(data._translations.at("fr_ca").empty());
  // A boolean directly under a key is refused, although the same value inside an array is taken as
  // "true".
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Translation data contains unsupported data type - will skip this key 'open'"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "translation language (de) data is not json object, skipping language"));
}

TEST(TranslationData, BadShapes) {
  {
    LogCapture log;
    EXPECT_TRUE(parsed(R"(["en"])")._translations.empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "translation value is not a json object"));
  }
  ParsedJson document(R"({"en": {"name": "Cafe"}, "fr": {"tags": [["nested"]]}})");
  __KVRTranslationData data;
  LogCapture log;
  // The exception leaves the data partly filled: languages finished before it stay, and the
  // failing one is not added.
  EXPECT_THROW(data.parse(document.value()), __KVRJsonDataError);
  EXPECT_EQ(data._translations.count("en"), 1u);  // languages read before stay
  EXPECT_EQ(data._translations.count("fr"), 0u);
}

// The full tag first, then its shorter prefixes one subtag at a time; tags compare in their canonical
// form, whichever way the content or the caller writes them.
TEST(TranslationData, LookupByTheTagThenItsShorterPrefixes) {
  const __KVRTranslationData data =
      parsed(R"({"en": {"name": "en"}, "en_us": {"name": "us"}, "zh": {"name": "zh"}, "zh-Hant": {"name": "hant"},)"
             R"( "pt-br": {"name": "br"}})");
  struct Case {
    const char* language;
    const char* name;  // empty: nothing found
  };
  // In "zh_TW_#Hant", the way Java's Locale writes it, the script follows the region; it is put in
  // front, and dropping the region then finds "zh-Hant". "zh_TW" reaches only "zh" because no
  // script is derived from a region. "pt" finds nothing, since a tag is shortened but never
  // extended to "pt-br".
  const Case cases[] = {{"EN", "en"},
                        {"en_US", "us"},
                        {"en-US", "us"},
                        {"EN_gb", "en"},
                        {"en-GB", "en"},
                        {"zh-Hant", "hant"},
                        {"zh_Hant", "hant"},
                        {"zh-Hant-TW", "hant"},
                        {"zh_TW_#Hant", "hant"},
                        {"zh_#Hant", "hant"},
                        {"zh_hant_tw", "hant"},
                        {"zh_TW", "zh"},
                        {"zh-Hans-CN", "zh"},
                        {"pt_BR", "br"},
                        {"pt", ""},
                        {"fr", ""},
                        {"", ""},
                        {"_", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const TextMap texts = data.getTranslationsForLanguage(c.language);
    // An unknown language gives an empty map and no error, so the name is looked up only when
    // there are texts.
    EXPECT_EQ(texts.empty() ? "" : texts.at("name"), std::string(c.name));
  }
  // The stored codes keep their bytes.
  EXPECT_EQ(data._translations.count("zh-hant"), 1u);
  EXPECT_EQ(data._translations.count("pt-br"), 1u);
}

TEST(TranslationData, BinaryFormRoundTripAndGoldenBytes) {
  __KVRTranslationData data = parsed(R"({"en": {"name": "Cafe"}})");
  const std::string bytes = KVR::serializeToString(data);
  // The stored form is the type's stamp followed directly by the map, which begins with a stamp of
  // its own at byte 4.
  const std::string expected = KVR::serializeToString(KVR::serializationStamp("__KVRTranslationData", 2)) +
                               KVR::serializeToString(data._translations);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.substr(4, 4), KVR::serializeToString(KVR::kMapStamp));

  __KVRTranslationData read;
  ASSERT_TRUE(KVR::deserializeFromString(bytes, read));
  EXPECT_EQ(read, data);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(19, &read, &data));

  __KVRTranslationData other = parsed(R"({"fr": {"name": "Café"}, "en": {"name": "Cafe"}})");
  __KVRTranslationData sameInOtherOrder = parsed(R"({"en": {"name": "Cafe"}, "fr": {"name": "Café"}})");
  // The order in which the languages were read does not count for equality.
  EXPECT_EQ(other, sameInOtherOrder);
  EXPECT_NE(other, data);

  LogCapture log;
  // An empty stream is refused without a log line, whereas data cut off within the map is refused
  // with an error.
  std::stringstream empty;
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(KVR::deserializeFromString(bytes.substr(0, bytes.size() - 2), read));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _translations"));
}

TEST(TranslationData, TextForm) {
  EXPECT_EQ(parsed(R"({"en": {"name": "Cafe"}})").toString(), "{__KVRTranslationData: translations={en: {name: Cafe}}}");
}

}  // namespace
