// The shortest words the search still weighs: three bytes, which is one Chinese character in UTF-8 as
// well as three Latin letters. A word of exactly that length takes part in the pass over single title
// words and is looked for in the search type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi/poi_manager.h"
#include "poi/poi_searcher.h"
#include "sample_pois.h"

namespace {

using Pois = std::vector<std::shared_ptr<__KVRPoi>>;
using Titles = std::vector<std::string>;

std::shared_ptr<__KVRPoi> poi(int index, const std::string& type, const std::string& name,
                              const std::string& zhHantName) {
  const std::string properties = R"("fid": "00000000-0000-4000-8000-00000000000)" + std::to_string(index) +
                                 R"(", "typeCode": ")" + type + R"(", "sid": 42, "name": )" +
                                 KVR::test::quotedJson(name) + R"(, "translations": {"zh-Hant": {"name": )" +
                                 KVR::test::quotedJson(zhHantName) + "}}";
  return KVR::test::makePoi(properties, index, 0.0);
}

Titles searchedTitles(const Pois& pois, const std::string& language, const std::string& text) {
  KVR::test::attachTranslators(pois, language);
  const std::shared_ptr<__KVRPoiContainer> result =
      __KVRPoiManager::createPoiSearcher(nullptr)->searchPois(pois, text, false);
  Titles titles;
  for (const auto& group : result->_groups) titles.push_back(group->title());
  return titles;
}

// A title that starts with the three-byte word ranks ahead of a title that has the other word only as
// its second word: both are found by the single-word pass, in that order. Were the three-byte word left
// out of that pass, its title would come only with the weakest matches, after the other one.
TEST(SearchWordLength, AThreeByteWordTakesPartInTheSingleWordPass) {
  const Pois pois = {poi(1, "shop", "Lac Léman", "書店"), poi(2, "bus-stop", "Quai du port", "北 公車站")};
  struct Case {
    const char* language;
    const char* text;
    Titles titles;
  };
  const Case cases[] = {
      {"fr", "lac port", {"Lac Léman", "Quai du port"}},
      {"zh-Hant", "書 公車站", {"書店", "北 公車站"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(searchedTitles(pois, c.language, c.text), c.titles) << c.language << " " << c.text;
  }
}

// The search type is looked in for words of three bytes or more: "atm" finds the cash machine by its
// type alone, "at" finds nothing.
TEST(SearchWordLength, AThreeByteWordIsLookedForInTheSearchType) {
  const Pois pois = {poi(1, "atm", "Guichet", "自動櫃員機"), poi(2, "cafe", "Kiosque", "書報攤")};
  EXPECT_EQ(searchedTitles(pois, "fr", "atm"), Titles{"Guichet"});
  EXPECT_EQ(searchedTitles(pois, "fr", "at"), Titles{});
}

}  // namespace
