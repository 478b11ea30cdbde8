/*
 * Builds both language sides of a point of interest's search texts once, so that a search compares
 * ready strings.
 */
#include "poi/model/poi_search_texts.h"

#include "foundation/string_helper.h"
#include "poi/model/poi.h"
#include "poi/model/translator.h"

namespace {

std::vector<std::string> normalized(std::vector<std::string> texts) {
  for (std::string& text : texts) text = __KVRStringHelper::normalize(text, true);
  return texts;
}

__KVRPoiSearchTexts::Side sideOf(const __KVRPoi& poi, bool currentLanguage) {
  __KVRPoiSearchTexts::Side side;
  side._title = __KVRStringHelper::normalize(poi.getTitle(currentLanguage), true);
  // Split from the normalised title, so the title has to be set first; a double space leaves an
  // empty word between its neighbours.
  side._titleWords = __KVRStringHelper::split(side._title, " ", false);
  side._description = __KVRStringHelper::normalize(poi.getDescription(currentLanguage), true);
  // The stored keywords serve as the default list for the translator and as the source of the
  // default-language side.
  const std::vector<std::string> keywords = poi.getKeywords(false);
  if (currentLanguage && poi._translator) {
    side._keywords = poi._translator->translateVector(poi._translations, "keywords", keywords, true);
    // Keywords without a translation come back as stored; they are compared in search form all the same.
    if (side._keywords == keywords) side._keywords = normalized(keywords);
  } else {
    side._keywords = normalized(keywords);
  }
  side._type = poi.getSearchType(currentLanguage);
  return side;
}

}  // namespace

__KVRPoiSearchTexts::__KVRPoiSearchTexts(const __KVRPoi& poi)
    : _translator(poi._translator.get()),
      _languageGeneration(poi._translator ? poi._translator->getLanguageGeneration() : 0) {
  // The initialisers above have already recorded the language generation, so a language change
  // during this work cannot label older texts with the newer generation.
  _current = sideOf(poi, true);
  _default = sideOf(poi, false);
  _sortTitle = poi.getTitle(true);
}
