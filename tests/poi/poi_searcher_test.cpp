#include "poi/poi_searcher.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "configuration/poi_manager_configuration.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi_model/translator.h"
#include "poi/poi_manager.h"
#include "sample_pois.h"

namespace {

using KVR::test::attachTranslators;
using KVR::test::makePoi;
using KVR::test::samplePois;
using Pois = std::vector<std::shared_ptr<__KVRPoi>>;
using Titles = std::vector<std::string>;

std::shared_ptr<__KVRPoiSearcher> searcher(bool includeDefaultLanguage) {
  auto section = std::make_shared<__KVRPoiManagerConfiguration>(true);
  section->setBoolean(__KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults, includeDefaultLanguage,
                      false);
  return __KVRPoiManager::createPoiSearcher(section);
}

// The titles of the result's groups in the current language, in order.
Titles groupTitles(const std::shared_ptr<__KVRPoiContainer>& result) {
  Titles titles;
  for (const auto& group : result->_groups) titles.push_back(group->title());
  return titles;
}

TEST(TitleContains, FuzzyScores) {
  struct Case {
    const char* pattern;
    const char* title;
    bool found;
    int32_t score;
  };
  for (const Case& c : {Case{"cafe", "cafe", true, 160}, Case{"cafe", "the cafe", true, 156},
                        Case{"caf", "cafe", true, 144}, Case{"cf", "cafe", true, 113}, Case{"ae", "cafe", true, 93},
                        Case{"ct", "cafe", false, 0}, Case{"cafe", "coffee and tea", false, 0}}) {
    int32_t score = 0;
    EXPECT_EQ(__KVRTitleContains::fuzzyMatch(c.pattern, c.title, score), c.found) << c.pattern << " / " << c.title;
    if (c.found) {
      EXPECT_EQ(score, c.score) << c.pattern << " / " << c.title;
    }
  }
  // Positions are kept in eight bits: a title longer than 255 bytes still scores.
  int32_t score = 0;
  EXPECT_TRUE(__KVRTitleContains::fuzzyMatch("xyz", (std::string(300, 'a') + " xyz").c_str(), score));
}

TEST(PoiSearcher, PredicateTableAndTokens) {
  EXPECT_EQ(searcher(true)->getMaxRank(), 11);
  EXPECT_EQ(searcher(true)->getTitlePredicates().size(), 8u);
  EXPECT_EQ(searcher(false)->getMaxRank(), 8);
  EXPECT_EQ(searcher(false)->getOtherPredicates().size(), 3u);
  EXPECT_EQ(__KVRPoiSearcher::tokenize(""), Titles{""});
  EXPECT_EQ(__KVRPoiSearcher::tokenize("Salle  LÉMAN"), (Titles{"salle", "leman"}));
  EXPECT_EQ(__KVRPoiSearcher::rankOf(searcher(true)->getTitlePredicates(), nullptr, {"x"}, true), -1);
}

// The sample campus searched in several languages: the expected first groups of each query, in order.
TEST(PoiSearcher, RankingTableOverTheSampleCampus) {
  struct Case {
    const char* language;
    const char* text;
    Titles first;
  };
  const Case cases[] = {
      // accents and case on either side
      {"fr", "cafe", {"Café de l'Atrium"}},
      {"fr", "BIBLIOTHEQUE", {"Bibliothèque"}},
      {"fr", "défibrillateur", {"Défibrillateur"}},
      // exact title before a title that starts with it
      {"fr", "toilettes", {"Toilettes", "Toilettes accessibles"}},
      // partial words
      {"fr", "biblio", {"Bibliothèque"}},
      {"fr", "ascen", {"Ascenseur A"}},
      // several words: the whole text first, then titles holding single words
      {"fr", "salle leman", {"Salle Léman"}},
      {"fr", "cafe boissons", {"Café de l'Atrium", "Distributeur de boissons"}},
      // keywords, untranslated and translated
      {"fr", "incendie", {"Extincteur"}},
      {"en", "wheelchair", {"Accessible restroom"}},
      {"de", "kaffee", {"Café Atrium"}},
      // the apostrophe is dropped from titles, so only keywords or the fuzzy title find this
      {"fr", "atrium", {"Café de l'Atrium"}},
      {"fr", "ouvre", {"Œuvre « Horizon »", "Œuvre « Léman bleu »"}},
      // other languages
      {"en", "restroom", {"Restrooms", "Accessible restroom"}},
      {"de", "Aufzug", {"Aufzug A"}},
      {"zh-Hant", "洗手間", {"洗手間", "無障礙洗手間"}},
      {"en_GB", "library", {"Library"}},
      // the default-language texts answer too, after the current language's
      {"en", "bibliotheque", {"Library"}},
  };
  for (const Case& c : cases) {
    Pois pois = samplePois();
    attachTranslators(pois, c.language);
    const Titles titles = groupTitles(searcher(true)->searchPois(pois, c.text, false));
    ASSERT_GE(titles.size(), c.first.size()) << c.language << " " << c.text;
    EXPECT_EQ(Titles(titles.begin(), titles.begin() + c.first.size()), c.first) << c.language << " " << c.text;
  }
}

TEST(PoiSearcher, WordsThatFindNothingOrOnlyWhatTheyShould) {
  Pois pois = samplePois();
  attachTranslators(pois, "fr");
  const auto search = searcher(true);
  EXPECT_TRUE(search->searchPois(pois, "", false)->_groups.empty());
  EXPECT_TRUE(search->searchPois({}, "cafe", false)->_groups.empty());
  EXPECT_TRUE(search->searchPois(pois, "zzzz", false)->_groups.empty());
  // Two letters match no keyword ("wc" is one of the restrooms'), titles are still tried.
  for (const std::string& title : groupTitles(search->searchPois(pois, "wc", false))) {
    EXPECT_NE(title, "Toilettes");
  }
  // Œ folds to a single "o".
  for (const std::string& title : groupTitles(search->searchPois(pois, "oeuvre", false))) {
    EXPECT_EQ(title.find("Œuvre"), std::string::npos);
  }
  // Every word must match when asked: "cafe" and "boissons" meet only in the café's texts.
  EXPECT_EQ(groupTitles(search->searchPois(pois, "cafe boissons", true)), Titles{"Café de l'Atrium"});
}

TEST(PoiSearcher, DefaultLanguageTextsOnlyWhenConfigured) {
  Pois pois = samplePois();
  attachTranslators(pois, "en");
  EXPECT_FALSE(searcher(true)->searchPois(pois, "bibliotheque", false)->_groups.empty());
  EXPECT_TRUE(searcher(false)->searchPois(pois, "bibliotheque", false)->_groups.empty());
}

TEST(PoiSearcher, LanguageChangesReachCachedSearchTexts) {
  Pois pois = samplePois();
  attachTranslators(pois, "en");
  const auto search = searcher(false);
  EXPECT_EQ(groupTitles(search->searchPois(pois, "study", false)), Titles{"Library"});  // an English keyword
  pois.front()->_translator->onUserManagerPreferredLanguageUpdated("de");
  EXPECT_TRUE(search->searchPois(pois, "study", false)->_groups.empty());
  EXPECT_EQ(groupTitles(search->searchPois(pois, "bucher", false)), Titles{"Bibliothek"});
}

TEST(PoiSearcher, BucketsOfUpToFiftyFollowTheComparisonLargerOnesTheTitleOrder) {
  for (int count : {50, 51}) {
    Pois pois;
    for (int index = 0; index < count; ++index) {
      char properties[160];
      std::snprintf(properties, sizeof properties,
                    R"("fid": "00000000-0000-4000-8000-%012d", "typeCode": "t", "name": "Stand %02d", "bid": %d)",
                    index + 1, index, count - index);
      pois.push_back(makePoi(properties, 0.0, 0.0));
    }
    const auto result = searcher(true)->searchPois(pois, "stand", false);  // one bucket: titles start with it
    ASSERT_EQ(result->_groups.size(), static_cast<size_t>(count));
    const std::string first = result->_groups.front()->title();
    EXPECT_EQ(first, count == 50 ? "Stand 49" : "Stand 00") << count;  // highest index: smallest building
  }
}

}  // namespace
