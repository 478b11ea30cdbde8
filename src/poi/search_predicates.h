// The tests of the ranked search: each predicate decides whether one query word matches one kind of
// text of a point of interest (title exact, title start, title word start, fuzzy title, keywords,
// description, type), in the user's current language or the default language, and reports its rank
// (0 is best) when it does. Stateless after construction; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poi_model/poi_search_texts.h"
#include "poi/poi_search_index.h"

class __KVRPoi;

// A query word with the mask of its bytes.
struct __KVRSearchWord {
  explicit __KVRSearchWord(std::string text) : _text(std::move(text)) { _mask.add(_text); }

  std::string _text;
  __KVRPoiSearchTexts::ByteMask _mask;
};

class __KVRPredicateInterface {
 public:
  __KVRPredicateInterface(int32_t rank, bool useCurrentLanguage) : _rank(rank), _useCurrentLanguage(useCurrentLanguage) {}
  virtual ~__KVRPredicateInterface() = default;

  bool matches(std::shared_ptr<__KVRPoi> poi, const std::string& word) const;
  // Without words never; with requireAll, every word must match, otherwise any one.
  bool matchesWords(std::shared_ptr<__KVRPoi> poi, const std::vector<std::string>& words, bool requireAll) const;
  bool matchesWords(const __KVRPoiSearchTexts& texts, const std::vector<__KVRSearchWord>& words, bool requireAll) const;
  // The points of interest of the index that may match the word; with decided set, exactly those that do.
  virtual __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                              bool& decided) const;
  // The one word test, on texts in search form.
  virtual bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const = 0;
  // The same on the texts of the index's point of interest at.
  virtual bool matchesAt(const __KVRPoiSearchIndex& index, size_t at, const std::string& word) const {
    return matchesText(index.texts(at), word);
  }
  // The text compared, as the index numbers its fields.
  int fieldIndex() const { return fieldKind() + (_useCurrentLanguage ? 0 : 4); }

  int32_t _rank;
  bool _useCurrentLanguage;

 protected:
  const __KVRPoiSearchTexts::Side& side(const __KVRPoiSearchTexts& texts) const {
    return _useCurrentLanguage ? texts._current : texts._default;
  }
  // The mask of the text compared: a word whose bytes it does not hold cannot match.
  virtual const __KVRPoiSearchTexts::ByteMask& fieldMask(const __KVRPoiSearchTexts& texts) const = 0;
  // 0 title, 1 description, 2 keywords, 3 type.
  virtual int fieldKind() const = 0;
};

// The predicates over the normalised title: they compare the title's text and mask.
class __KVRTitlePredicate : public __KVRPredicateInterface {
 public:
  using __KVRPredicateInterface::__KVRPredicateInterface;

 protected:
  int fieldKind() const override { return 0; }
  const __KVRPoiSearchTexts::ByteMask& fieldMask(const __KVRPoiSearchTexts& texts) const override {
    return side(texts)._titleMask;
  }
};

// The normalised title equals the word.
class __KVRTitleExactMatch : public __KVRTitlePredicate {
 public:
  using __KVRTitlePredicate::__KVRTitlePredicate;

  // Decided by the index's sorted titles.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;
};

// The normalised title begins with the word.
class __KVRTitleStartsWith : public __KVRTitlePredicate {
 public:
  using __KVRTitlePredicate::__KVRTitlePredicate;

  // Decided by the index's sorted titles.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;
};

// A word of the normalised title begins with the word (ASCII case ignored).
class __KVRTitleWordsStartWith : public __KVRTitlePredicate {
 public:
  using __KVRTitlePredicate::__KVRTitlePredicate;

  // Decided by the index's sorted titles.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;
};

// The word's characters appear in order in the normalised title, with a fuzzy score above 100.
class __KVRTitleContains : public __KVRTitlePredicate {
 public:
  using __KVRTitlePredicate::__KVRTitlePredicate;

  // Whether every character of pattern appears in text in order; score favours a match near the start,
  // consecutive characters and characters after a blank or "_". At most ten recursive calls.
  static bool fuzzyMatch(const char* pattern, const char* text, int32_t& score);

  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;
  // Reads the title from the index's buffer of titles, which a search over many keeps in cache.
  bool matchesAt(const __KVRPoiSearchIndex& index, size_t at, const std::string& word) const override;
};

// A keyword contains the word (3 bytes or more).
class __KVRKeywordsContain : public __KVRPredicateInterface {
 public:
  using __KVRPredicateInterface::__KVRPredicateInterface;

  // Nothing for a short word; otherwise those holding each pair of adjacent bytes of it.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;
  // Reads the keywords from the index's buffer of keywords, which a search over many keeps in cache.
  bool matchesAt(const __KVRPoiSearchIndex& index, size_t at, const std::string& word) const override;

 protected:
  int fieldKind() const override { return 2; }
  const __KVRPoiSearchTexts::ByteMask& fieldMask(const __KVRPoiSearchTexts& texts) const override {
    return side(texts)._keywordsMask;
  }
};

// The normalised description holds the word at its start or right after a blank.
class __KVRDescriptionContains : public __KVRPredicateInterface {
 public:
  __KVRDescriptionContains(int32_t rank, bool useCurrentLanguage, int32_t maxIgnoredLength)
      : __KVRPredicateInterface(rank, useCurrentLanguage), _maxIgnoredLength(maxIgnoredLength) {}

  // Nothing for a short word; otherwise those holding each pair of adjacent bytes of it.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;

  int32_t _maxIgnoredLength;

 protected:
  int fieldKind() const override { return 1; }
  const __KVRPoiSearchTexts::ByteMask& fieldMask(const __KVRPoiSearchTexts& texts) const override {
    return side(texts)._descriptionMask;
  }
};

// The search type contains the word (3 bytes or more).
class __KVRTypeContains : public __KVRPredicateInterface {
 public:
  using __KVRPredicateInterface::__KVRPredicateInterface;

  // Nothing for a short word; otherwise those holding each pair of adjacent bytes of it.
  __KVRPoiSearchIndex::Set candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                      bool& decided) const override;
  bool matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const override;

 protected:
  int fieldKind() const override { return 3; }
  const __KVRPoiSearchTexts::ByteMask& fieldMask(const __KVRPoiSearchTexts& texts) const override {
    return side(texts)._typeMask;
  }
};
