// __KVRPoiSearchTexts: the texts of one point of interest in the form the ranked search compares them,
// in the user's current language (through the POI's translator) and in the default language. Made by
// __KVRPoi::getSearchTexts, which keeps them until the translator's language changes, so that a search
// over a site does not translate and normalise every text of every POI again. Immutable once made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class __KVRPoi;
class __KVRTranslator;

class __KVRPoiSearchTexts {
 public:
  // One language's texts, each in search form (normalised, special characters kept).
  struct Side {
    std::string _title;
    // The title split at " ", empty parts kept.
    std::vector<std::string> _titleWords;
    std::string _description;
    std::vector<std::string> _keywords;
    // The search type as getSearchType answers it.
    std::string _type;
  };

  explicit __KVRPoiSearchTexts(const __KVRPoi& poi);

  Side _current;
  Side _default;
  // getTitle(true) as it stands: the order in which the search visits candidates.
  std::string _sortTitle;
  // What the texts were made for: the translator and its language generation.
  const __KVRTranslator* _translator = nullptr;
  uint64_t _languageGeneration = 0;
};
