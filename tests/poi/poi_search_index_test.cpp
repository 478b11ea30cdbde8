// The search over its index against the plain ranking, which tests every predicate on every point of
// interest; and the fuzzy title predicate, which rules titles out before scoring them, against the score.
#include "poi/poi_search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "configuration/poi_manager_configuration.h"
#include "foundation/string_helper.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi_model/poi_search_texts.h"
#include "poi_model/poi_utils.h"
#include "poi_model/translator.h"
#include "poi/poi_manager.h"
#include "poi/poi_searcher.h"
#include "sample_pois.h"

namespace {

using KVR::test::attachTranslators;
using KVR::test::makePoi;
using KVR::test::quotedJson;
using Pois = std::vector<std::shared_ptr<__KVRPoi>>;

std::shared_ptr<__KVRPoiSearcher> indexSearcher(bool includeDefaultLanguage) {
  auto section = std::make_shared<__KVRPoiManagerConfiguration>(true);
  section->setBoolean(__KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults, includeDefaultLanguage,
                      false);
  return __KVRPoiManager::createPoiSearcher(section);
}

// Words that share starts, letters and pairs of letters, so that most texts pass some filter and only
// the tests themselves tell them apart; "de" and "la" are short and stop words.
const std::vector<std::string> kVocabulary = {"cafe", "café", "cafeteria", "salle",  "Salle",    "leman", "léman",
                                              "tete", "tête", "de",        "la",     "ran",      "rigi",  "shop",
                                              "shoe", "ship", "hip",       "atrium", "l'atrium", "Œuvre", "oeuvre",
                                              "12",   "1200", "b",         "ab",     "elevator", "lift"};

std::string phrase(std::mt19937& engine, int most) {
  std::string text;
  const int count = 1 + static_cast<int>(engine() % static_cast<unsigned>(most));
  for (int index = 0; index < count; ++index) {
    text += (index == 0 ? "" : (engine() % 8 == 0 ? " - " : " ")) + kVocabulary[engine() % kVocabulary.size()];
  }
  return text;
}

// Titles unique in the current language (the order among equal titles is left open), the rest random.
Pois randomPois(std::mt19937& engine, int count) {
  Pois pois;
  for (int index = 0; index < count; ++index) {
    const std::string title = phrase(engine, 3) + " " + std::to_string(index);
    const std::string type = kVocabulary[engine() % kVocabulary.size()];
    char fid[40];
    std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", index + 1);
    const std::string properties =
        R"("fid": ")" + std::string(fid) + R"(", "typeCode": )" + quotedJson(type) + R"(, "bid": )" +
        std::to_string(1 + engine() % 3) + R"(, "name": )" + quotedJson(phrase(engine, 3)) + R"(, "description": )" +
        quotedJson(phrase(engine, 5)) + R"(, "keywords": [)" + quotedJson(phrase(engine, 1)) + ", " +
        quotedJson(phrase(engine, 2)) + R"(], "translations": {"en": {"name": )" + quotedJson(title) +
        (engine() % 2 == 0 ? R"(, "keywords": )" + quotedJson(phrase(engine, 2)) : std::string()) + "}}";
    pois.push_back(makePoi(properties, 0.0, 0.0));
  }
  return pois;
}

// The ranking written out plainly: candidates in title order, each pass testing every predicate on every
// point of interest that no earlier pass matched, buckets in key order, those of 2 to 50 by building.
std::vector<std::string> plainRanking(const __KVRPoiSearcher& search, Pois pois, const std::string& text,
                                      bool matchAllWordsOnly) {
  if (text.empty()) return {};
  std::sort(pois.begin(), pois.end(),
            [](const auto& a, const auto& b) { return a->getTitle(true) < b->getTitle(true); });
  const std::vector<std::string> words = __KVRPoiSearcher::tokenize(text);
  std::vector<std::string> single;
  for (const std::string& word : words) {
    const std::string trimmed = __KVRStringHelper::trim(word);
    if (trimmed.size() >= 3 && __KVRStringHelper::stopWords.count(trimmed) == 0) single.push_back(trimmed);
  }
  __KVRPoiSearcher::Predicates all = search.getTitlePredicates();
  all.insert(all.end(), search.getOtherPredicates().begin(), search.getOtherPredicates().end());
  const int32_t m = search.getMaxRank();
  std::map<int32_t, Pois> buckets;
  auto pass = [&](const __KVRPoiSearcher::Predicates& predicates, const std::vector<std::string>& passWords,
                  bool requireAll, int32_t offset) {
    Pois unmatched;
    for (const auto& poi : pois) {
      const int32_t rank = __KVRPoiSearcher::rankOf(predicates, poi, passWords, requireAll);
      if (rank >= 0) {
        buckets[offset + rank].push_back(poi);
      } else {
        unmatched.push_back(poi);
      }
    }
    pois = unmatched;
  };
  pass(search.getTitlePredicates(), {__KVRStringHelper::join(words, " ")}, true, 0);
  if (!matchAllWordsOnly) pass(search.getTitlePredicates(), single, false, m + 1);
  pass(all, words, true, 2 * m + 1);
  if (!matchAllWordsOnly) pass(all, words, false, 3 * m + 1);
  std::vector<std::string> ranked;
  for (auto& [key, bucket] : buckets) {
    if (bucket.size() >= 2 && bucket.size() <= 50) {
      std::sort(bucket.begin(), bucket.end(), &__KVRPoiUtils::buildingOrder);
    }
    for (const auto& poi : bucket) ranked.push_back(poi->getTitle(true));
  }
  return ranked;
}

std::vector<std::string> rankedTitles(const std::shared_ptr<__KVRPoiContainer>& result) {
  std::vector<std::string> titles;
  for (const auto& group : result->_groups) {
    for (const auto& poi : group->storedPois()) titles.push_back(poi->getTitle(true));
  }
  return titles;
}

TEST(PoiSearchIndex, SearchOverTheIndexRanksAsThePlainPasses) {
  std::mt19937 engine(7);
  Pois pois = randomPois(engine, 400);
  attachTranslators(pois, "en");
  std::vector<std::string> queries = {"cafe", "de",    "la de",  "tete de ran",  "Tête - de", "atrium",   "hip", "ship",
                                      "b",    "ab 12", "oeuvre", "salle  leman", "zzz",       "ran 1200", "  "};
  for (int index = 0; index < 40; ++index) queries.push_back(phrase(engine, 3));
  for (const bool includeDefault : {true, false}) {
    const auto search = indexSearcher(includeDefault);
    for (const bool matchAll : {false, true}) {
      for (const std::string& query : queries) {
        EXPECT_EQ(rankedTitles(search->searchPois(pois, query, matchAll)), plainRanking(*search, pois, query, matchAll))
            << '"' << query << "\" all words " << matchAll << " default language " << includeDefault;
      }
    }
  }
}

// Points of interest with one title and search type form one group whatever else they hold; the group
// takes its type code and description from the member that the ranking puts first, which need not be
// the first one loaded. Each result must equal the grouping of its own ranked list.
TEST(PoiSearchIndex, GroupsTakeTheirTextsFromTheFirstRankedMember) {
  struct Fixture {
    const char* title;
    const char* type;
    const char* description;
    int building;
  };
  const Fixture fixtures[] = {{"Desk", "office", "north wing", 3}, {"Desk", "office", "south wing", 1},
                              {"Desk", "kiosk", "east wing", 2},   {"Desk lamp", "office", "lamp", 1},
                              {"Wing desk", "office", "", 2},      {"Desk", "office", "west wing", 2}};
  Pois pois;
  for (size_t index = 0; index < std::size(fixtures); ++index) {
    const Fixture& f = fixtures[index];
    pois.push_back(makePoi(R"("fid": "00000000-0000-4000-8000-00000000000)" + std::to_string(index + 1) +
                               R"(", "typeCode": )" + quotedJson(f.type) + R"(, "bid": )" + std::to_string(f.building) +
                               R"(, "name": "Bureau", "description": )" + quotedJson(f.description) +
                               R"(, "translations": {"en": {"name": )" + quotedJson(f.title) + "}}",
                           0.0, 0.0));
  }
  attachTranslators(pois, "en");
  const auto kept = std::make_shared<const __KVRPoiSearchIndex>(pois);
  const auto search = indexSearcher(true);
  for (const std::string query : {"desk", "desk lamp", "wing", "bureau"}) {
    const auto result = search->searchIndex(kept, nullptr, query, false, &__KVRPoiUtils::buildingOrder);
    Pois ranked;
    for (const auto& group : result->_groups) {
      const auto members = group->storedPois();
      ranked.insert(ranked.end(), members.begin(), members.end());
    }
    const auto expected = __KVRPoiUtils::groupPois(ranked, &__KVRPoiUtils::buildingOrder);
    ASSERT_EQ(result->_groups.size(), expected.size()) << query;
    for (size_t at = 0; at < expected.size(); ++at) {
      EXPECT_TRUE(__KVRPoiGroup::isEqual(*result->_groups[at], *expected[at]))
          << query << ": group " << at << " " << result->_groups[at]->title() << " / " << result->_groups[at]->type()
          << " / " << result->_groups[at]->description();
    }
  }
  // "desk": the exact titles sort by building, so the office group starts with the south wing.
  const auto desk = search->searchIndex(kept, nullptr, "desk", false, &__KVRPoiUtils::buildingOrder);
  ASSERT_FALSE(desk->_groups.empty());
  EXPECT_EQ(desk->_groups.front()->description(), "south wing");
}

// The groups of a result share their members, texts and comparison: a group handed on (as to Java) must
// stay whole after the result, the index and the caller's list are gone, and ordering one group must
// move its own members only.
TEST(PoiSearchIndex, AGroupOutlivesItsResultAndOrdersOnlyItsOwnMembers) {
  const struct {
    const char* title;
    int building;
  } fixtures[] = {{"Kiosk", 3}, {"Kiosk lane", 2}, {"Kiosk", 1}, {"Kiosk lane", 1}, {"Kiosk", 2}};
  Pois pois;
  for (size_t index = 0; index < std::size(fixtures); ++index) {
    pois.push_back(makePoi(R"("fid": "00000000-0000-4000-8000-00000000000)" + std::to_string(index + 1) +
                               R"(", "typeCode": "shop", "bid": )" + std::to_string(fixtures[index].building) +
                               R"(, "name": )" + quotedJson(fixtures[index].title) +
                               R"(, "description": "by the gate")",
                           0.0, 0.0));
  }
  std::shared_ptr<__KVRPoiGroup> kiosk;
  std::shared_ptr<__KVRPoiGroup> lane;
  {
    auto kept = std::make_shared<const __KVRPoiSearchIndex>(pois);
    auto result = indexSearcher(true)->searchIndex(kept, nullptr, "kiosk", false, &__KVRPoiUtils::buildingOrder);
    ASSERT_EQ(result->_groups.size(), 2u);
    kiosk = result->_groups[0];
    lane = result->_groups[1];
  }
  const std::vector<std::weak_ptr<__KVRPoi>> watched(pois.begin(), pois.end());
  pois.clear();
  ASSERT_FALSE(watched.front().expired());  // the groups keep their members alive

  Pois laneBefore = lane->storedPois();
  std::vector<int> buildings;
  for (const auto& poi : kiosk->getPois()) buildings.push_back(poi->getLocation()._buildingId);
  EXPECT_EQ(buildings, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(kiosk->isSorted());
  EXPECT_EQ(kiosk->title(), "Kiosk");
  EXPECT_EQ(kiosk->type(), "shop");
  EXPECT_EQ(kiosk->description(), "by the gate");
  EXPECT_EQ(lane->storedPois(), laneBefore);
  EXPECT_EQ(lane->title(), "Kiosk lane");
  {
    const __KVRPoiGroup owned(lane->getPois());
    EXPECT_TRUE(__KVRPoiGroup::isEqual(*lane, owned));
  }

  laneBefore.clear();
  lane.reset();
  EXPECT_FALSE(watched.front().expired());
  kiosk.reset();
  for (const auto& poi : watched) EXPECT_TRUE(poi.expired());
}

TEST(PoiSearchIndex, SelectionLimitsTheSearchToItsMembers) {
  std::mt19937 engine(11);
  Pois pois = randomPois(engine, 120);
  attachTranslators(pois, "en");
  const auto kept = std::make_shared<const __KVRPoiSearchIndex>(pois);
  const __KVRPoiSearchIndex& index = *kept;
  __KVRPoiSearchIndex::Set even(index.size(), false);
  Pois evenPois;
  for (size_t at = 0; at < index.size(); at += 2) {
    even.add(at);
    evenPois.push_back(pois[at]);
  }
  const auto search = indexSearcher(true);
  for (const std::string query : {"cafe", "de ran", "salle"}) {
    EXPECT_EQ(rankedTitles(search->searchIndex(kept, &even, query, false, &__KVRPoiUtils::buildingOrder)),
              rankedTitles(search->searchPois(evenPois, query, false)))
        << query;
  }
}

TEST(PoiSearchIndex, IndexFollowsTheLanguage) {
  std::mt19937 engine(3);
  Pois pois = randomPois(engine, 10);
  attachTranslators(pois, "en");
  const __KVRPoiSearchIndex index(pois);
  EXPECT_TRUE(index.isCurrent());
  pois.front()->_translator->onUserManagerPreferredLanguageUpdated("de");
  EXPECT_FALSE(index.isCurrent());
}

// The fuzzy predicate rules titles out before it scores them; what it keeps must be what the score alone
// keeps, on short titles and on titles past 255 bytes, where positions wrap.
TEST(PoiSearchIndex, FuzzyTitleRulesOutOnlyWhatScoresAtMost100) {
  std::mt19937 engine(5);
  const __KVRTitleContains predicate(3, true);
  const std::string letters = "abcde _";
  int kept = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string title;
    const size_t length = round % 10 == 0 ? 250 + engine() % 20 : 1 + engine() % 14;
    for (size_t index = 0; index < length; ++index) title += letters[engine() % letters.size()];
    std::string word;
    for (size_t index = 0, size = 1 + engine() % 4; index < size; ++index) word += letters[engine() % 5];
    auto poi = makePoi(
        R"("fid": "00000000-0000-4000-8000-000000000001", "typeCode": "t", "name": )" + quotedJson("x" + title + "x"),
        0.0, 0.0);
    const __KVRPoiSearchTexts& texts = *poi->getSearchTexts();
    int32_t score = 0;
    const bool expected =
        __KVRTitleContains::fuzzyMatch(word.c_str(), texts._current._title.c_str(), score) && score > 100;
    kept += expected ? 1 : 0;
    EXPECT_EQ(predicate.matchesText(texts, word), expected) << word << " / " << texts._current._title;
  }
  EXPECT_GT(kept, 100);  // the rounds do reach scores above 100
}

}  // namespace
