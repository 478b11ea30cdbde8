/*
 * Prepares two language sides of a point of interest for matching, each read through the point's
 * own getters, normalised and summarised as byte masks. The constructor records the translator and
 * generation, fills both sides, then joins their masks into _allMask. A word with a byte missing
 * from that mask can match no text of either side.
 */
#include "poi_model/poi_search_texts.h"

#include "foundation/string_helper.h"
#include "poi_model/poi.h"
#include "poi_model/translator.h"

namespace {

std::vector<std::string> normalized(std::vector<std::string> texts) {
  for (std::string& text : texts) text = __KVRStringHelper::normalize(text, true);
  return texts;
}

__KVRPoiSearchTexts::Side sideOf(const __KVRPoi& poi, bool currentLanguage) {
  __KVRPoiSearchTexts::Side side;
  side._title = __KVRStringHelper::normalize(poi.getTitle(currentLanguage), true);
  side._titleWords = __KVRStringHelper::split(side._title, " ", false);
  side._description = __KVRStringHelper::normalize(poi.getDescription(currentLanguage), true);
  // Fetched untranslated, because the translation happens below and its result is compared with
  // this stored form.
  const std::vector<std::string> keywords = poi.getKeywords(false);
  if (currentLanguage && poi._translator) {
    side._keywords = poi._translator->translateVector(poi._translations, "keywords", keywords, true);
    // Keywords without a translation come back as stored; they are compared in search form all the same.
    if (side._keywords == keywords) side._keywords = normalized(keywords);
  } else {
    side._keywords = normalized(keywords);
  }
  side._type = poi.getSearchType(currentLanguage);
  side._titleMask.add(side._title);
  side._descriptionMask.add(side._description);
  for (const std::string& keyword : side._keywords) side._keywordsMask.add(keyword);
  side._typeMask.add(side._type);
  return side;
}

void addSide(__KVRPoiSearchTexts::ByteMask& mask, const __KVRPoiSearchTexts::Side& side) {
  mask.add(side._titleMask);
  mask.add(side._descriptionMask);
  mask.add(side._keywordsMask);
  mask.add(side._typeMask);
}

}  // namespace

void __KVRPoiSearchTexts::ByteMask::add(const std::string& text) {
  for (char c : text) {
    // The unsigned cast keeps bytes from 128 up from giving a negative index. 'A' folds to 97 and
    // sets bit 33 of _bits[1]; byte 195 sets bit 3 of _bits[3].
    const auto byte = static_cast<unsigned char>(__KVRStringHelper::toLowerAscii(c));
    _bits[byte >> 6] |= uint64_t{1} << (byte & 63);
  }
}

__KVRPoiSearchTexts::__KVRPoiSearchTexts(const __KVRPoi& poi)
    : _translator(poi._translator.get()),
      _languageGeneration(poi._translator ? poi._translator->getLanguageGeneration() : 0) {
  // The generation was read before these texts, so a language change while they are made leaves
  // the older number recorded and getSearchTexts makes them again.
  _current = sideOf(poi, true);
  _default = sideOf(poi, false);
  _sortTitle = poi.getTitle(true);
  _currentDescription = poi.getDescription(true);
  addSide(_allMask, _current);
  addSide(_allMask, _default);
}
