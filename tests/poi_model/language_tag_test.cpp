#include "poi_model/language_tag.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tags = std::vector<std::string>;

TEST(LanguageTag, OneCanonicalFormAndItsShorterPrefixes) {
  struct Case {
    const char* tag;
    Tags fallbacks;  // the canonical form first
  };
  const Case cases[] = {
      {"zh-hant", {"zh-hant", "zh"}},
      {"zh-Hant", {"zh-hant", "zh"}},
      {"zh_Hant", {"zh-hant", "zh"}},
      {"ZH-HANT", {"zh-hant", "zh"}},
      {"zh-Hant-TW", {"zh-hant-tw", "zh-hant", "zh"}},
      {"zh_Hant_TW", {"zh-hant-tw", "zh-hant", "zh"}},
      // the platform's form: language, region, then the script behind "_#"
      {"zh_TW_#Hant", {"zh-hant-tw", "zh-hant", "zh"}},
      {"zh_#Hant", {"zh-hant", "zh"}},
      {"en_US_POSIX_#Latn", {"en-latn-us-posix", "en-latn-us", "en-latn", "en"}},
      {"de_CH", {"de-ch", "de"}},
      {"de-ch", {"de-ch", "de"}},
      {"de-", {"de"}},
      {"de_", {"de"}},
      {"_TW", {"tw"}},
      {"defaultLangCode", {"defaultlangcode"}},
      // the letters at both ends of the capitals, each the only capital of its tag
      {"Zu", {"zu"}},
      {"zu-Z", {"zu-z", "zu"}},
      {"Af", {"af"}},
      {"@[`{", {"@[`{"}},  // the characters beside the capitals are not letters and stay
      {"", {}},
      {"_", {}},
      {"-", {}},
      {"_#", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KVR::languageTagFallbacks(c.tag), c.fallbacks) << c.tag;
    const std::string canonical = c.fallbacks.empty() ? "" : c.fallbacks.front();
    EXPECT_EQ(KVR::canonicalLanguageTag(c.tag), canonical) << c.tag;
    EXPECT_EQ(KVR::isCanonicalLanguageTag(c.tag), canonical == c.tag) << c.tag;
  }
}

TEST(LanguageTag, StoredCodesMatchByTheirCanonicalFormExactSpellingFirst) {
  const std::map<std::string, int> languages = {{"zh_hant", 1}, {"zh-hant", 2}, {"zh_Hant", 3}, {"en", 4}};
  EXPECT_EQ(KVR::findLanguageTag(languages, "zh-hant")->second, 2);
  const std::map<std::string, int> otherSpellings = {{"zh_hant", 1}, {"zh_Hant", 3}, {"en", 4}};
  EXPECT_EQ(KVR::findLanguageTag(otherSpellings, "zh-hant")->second, 3);  // the smallest code of that form
  EXPECT_EQ(KVR::findLanguageTag(otherSpellings, "fr"), otherSpellings.end());
}

}  // namespace
