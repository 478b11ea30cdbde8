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
  // The bytes (ASCII letters folded to lower case) that occur in a text. A word can only match a text
  // whose mask holds every byte of the word's mask, so most texts are ruled out without comparing them.
  struct ByteMask {
    uint64_t _bits[4] = {0, 0, 0, 0};

    void add(const std::string& text);
    void add(const ByteMask& other) {
      for (int index = 0; index < 4; ++index) _bits[index] |= other._bits[index];
    }
    bool holds(const ByteMask& other) const {
      return ((other._bits[0] & ~_bits[0]) | (other._bits[1] & ~_bits[1]) | (other._bits[2] & ~_bits[2]) |
              (other._bits[3] & ~_bits[3])) == 0;
    }
  };

  // One language's texts, each in search form (normalised, special characters kept), with their masks.
  struct Side {
    std::string _title;
    // The title split at " ", empty parts kept.
    std::vector<std::string> _titleWords;
    std::string _description;
    std::vector<std::string> _keywords;
    // The search type as getSearchType answers it.
    std::string _type;
    ByteMask _titleMask;
    ByteMask _descriptionMask;
    ByteMask _keywordsMask;
    ByteMask _typeMask;
  };

  explicit __KVRPoiSearchTexts(const __KVRPoi& poi);

  Side _current;
  Side _default;
  // getTitle(true) as it stands: the order in which the search visits candidates, and the title of a
  // group; getDescription(true), the group's description.
  std::string _sortTitle;
  std::string _currentDescription;
  // Every text of both sides.
  ByteMask _allMask;
  // What the texts were made for: the translator and its language generation.
  const __KVRTranslator* _translator = nullptr;
  uint64_t _languageGeneration = 0;
};
