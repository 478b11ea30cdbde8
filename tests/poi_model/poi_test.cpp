/*
 * Checks which texts a POI answers with, with and without a translator, and how its binary form is
 * written, read and refused. The POI's own texts come from its JSON properties, while
 * addTranslations fills its translation data separately. The translator in _translator is asked
 * only when the caller wants the current language. MarkingTranslator puts brackets round what it
 * finds in that data, so a translated text can be told from a default one.
 */
#include "poi_model/poi.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "foundation/serialization_registry.h"
#include "foundation/serialized_string.h"
#include "foundation/string_helper.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "poi_model/translator.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// Answers from the "xx" texts of the translation data, marking what it found.
class MarkingTranslator : public __KVRTranslator {
 public:
  // The fixed language "xx" is the one under which the tests store the texts this translator
  // should find.
  MarkingTranslator() : __KVRTranslator("xx") {}
  std::string translate(const __KVRTranslationData& data, const std::string& key, const std::string& defaultText,
                        bool) override {
    const auto texts = data.getTranslationsForLanguage(_language);
    auto found = texts.find(key);
    return found == texts.end() ? defaultText : "[" + found->second + "]";
  }
  // The empty default makes an empty answer mean "not found", since a found text has at least its
  // brackets. A found text comes back as a single element and is not split at commas.
  std::vector<std::string> translateVector(const __KVRTranslationData& data, const std::string& key,
                                           const std::vector<std::string>& defaultTexts, bool normalize) override {
    const std::string text = translate(data, key, "", normalize);
    return text.empty() ? defaultTexts : std::vector<std::string>{text};
  }
  std::map<std::string, std::string> translateMap(const __KVRTranslationData&, const std::string&,
                                                  const std::map<std::string, std::string>& defaults) override {
    return defaults;
  }
};

// The properties are raw JSON members without a leading comma; the comma is added only when there
// are some, so an empty string still gives a valid feature with just fid and type code.
std::shared_ptr<__KVRPoi> poi(const std::string& properties, const std::string& typeCode = "Cafe-Bar") {
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                      "properties": {"fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": ")" +
                  typeCode + "\"" + (properties.empty() ? "" : ", ") + properties + "}}");
  return std::make_shared<__KVRPoi>(json.value());
}

void addTranslations(__KVRPoi& target, const std::string& json) {
  ParsedJson document(json);
  target._translations.parse(document.value());
}

TEST(Poi, OwnTextsWithoutTranslatorOrForTheDefaultLanguage) {
  auto p = poi(R"("name": " Cafe\n", "description": " Hot ", "keywords": ["coffee", "tea"])");
  addTranslations(*p, R"({"xx": {"name": " Kaffee ", "type": "Kaffee Haus"}})");
  // With no translator the flag makes no difference, although translations for "xx" are already
  // present.
  for (bool current : {true, false}) {
    // The title is trimmed, while the description below keeps its outer spaces.
    EXPECT_EQ(p->getTitle(current), "Cafe");
    EXPECT_EQ(p->getDescription(current), " Hot ");
    EXPECT_EQ(p->getKeywords(current), (std::vector<std::string>{"coffee", "tea"}));
    EXPECT_EQ(p->getSearchType(current), "cafe bar");  // the search form even untranslated
  }
  p->_translator = std::make_shared<MarkingTranslator>();
  EXPECT_EQ(p->getTitle(true), "[Kaffee]");  // as the translation holds it (trimmed when parsed)
  // Asking for the default language passes the translator by.
  EXPECT_EQ(p->getTitle(false), "Cafe");
  // The "xx" texts have no description, so the POI's own one is the fallback.
  EXPECT_EQ(p->getDescription(true), " Hot ");
  // The translated type is normalised after the lookup, brackets included, so the expected value
  // goes through the same helper.
  EXPECT_EQ(p->getSearchType(true), __KVRStringHelper::normalize("[Kaffee Haus]", false));
}

TEST(Poi, MissingOrMistypedPropertiesGiveEmptyTexts) {
  // The name is absent and the keywords are a string instead of an array; both read as empty and
  // nothing throws.
  auto p = poi(R"("keywords": "coffee")");
  EXPECT_EQ(p->getTitle(true), "");
  EXPECT_TRUE(p->getKeywords(true).empty());
}

TEST(Poi, BinaryFormRoundTripsWithoutTheTranslator) {
  auto p = poi(R"("name": "Cafe")");
  addTranslations(*p, R"({"en": {"name": "Cafe"}, "de": {"name": "Kaffee"}})");
  p->_translator = std::make_shared<MarkingTranslator>();
  const std::string bytes = KVR::serializeToString(std::shared_ptr<__KVRPoi>(p));
  std::shared_ptr<__KVRPoi> read;
  ASSERT_TRUE(KVR::deserializeFromString(bytes, read));
  ASSERT_NE(read, nullptr);
  // The translator is not part of the bytes, so a reader has to set one itself. Equality leaves it
  // out too: the next check passes although only one of the two has a translator.
  EXPECT_EQ(read->_translator, nullptr);
  EXPECT_TRUE(__KVRPoi::isEqual(*read, *p));
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocationAware>(2, read.get(), p.get()));

  const std::string own = KVR::serializeToString(*p);
  // The record starts with its own four-byte stamp and ends with the translations, so a change to
  // either place changes the stored format.
  EXPECT_EQ(own.substr(0, 4), KVR::serializeToString(KVR::serializationStamp("__KVRPoi", 10)));
  EXPECT_EQ(own.substr(own.size() - KVR::serializeToString(p->_translations).size()),
            KVR::serializeToString(p->_translations));
}

TEST(Poi, ReadingRefusesWrongStampsAndDamagedParts) {
  const std::string own = KVR::serializeToString(*poi(R"("name": "Cafe")"));
  struct Case {
    const char* name;
    size_t byte;
    const char* log;
  };
  // Offset 0 lies in the POI's own stamp and offset 4 in the stamp of the feature that follows it;
  // the last byte belongs to the translations.
  const Case cases[] = {
      {"the record's stamp", 0, "Serialization version mismatch"},
      {"the feature's stamp", 4, "Serialization version mismatch"},
      {"the translations at the end", own.size() - 1, "Failed to de-serialize _translations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = own;
    // The last case cuts a byte off so that the data runs out, while the others change one byte so
    // that a stamp no longer matches.
    if (c.byte == own.size() - 1) {
      damaged.pop_back();
    } else {
      damaged[c.byte] = static_cast<char>(damaged[c.byte] + 1);
    }
    LogCapture log;
    __KVRPoi read;
    std::stringstream stream(damaged);
    EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
    // A wrong stamp is logged as a warning, data that ends early as an error.
    EXPECT_TRUE(log.contains(c.byte == own.size() - 1 ? LogLevel::Error : LogLevel::Warning, c.log));
  }
}

TEST(Poi, TextForm) {
  auto p = poi("");
  addTranslations(*p, R"({"en": {"name": "Cafe"}})");
  const std::string text = p->toString();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // leaves the rest of the feature's text open.
  EXPECT_EQ(text.rfind("{__KVRPoi: translations={__KVRTranslationData: translations={en: {name: Cafe}}},  / "
                       "{__KVRFeature: ",
                       0),
            0u)
      << text;
}

}  // namespace
