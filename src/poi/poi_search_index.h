// __KVRPoiSearchIndex: the search texts of a list of points of interest, laid out so that a search
// visits only the points of interest that can match a word. For each of the eight texts a predicate
// compares (title, description, keywords, type; the user's language, then the default language) it
// keeps, per byte, the set of points of interest whose text holds that byte: a word can only match a
// text that holds every byte of it. For the title predicates that compare starts of texts it keeps the
// titles and the words of the titles sorted, so that their matches are found by a range lookup. It also
// keeps what the ranking and grouping of a result read for every point of interest: its place in title
// order and its group key. Made when the points of interest of a site load and again when the language
// changes; immutable after construction, so any thread may read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "poi_model/poi_search_texts.h"

class __KVRPoi;

class __KVRPoiSearchIndex {
 public:
  // A subset of the index's points of interest, one bit each in index order.
  class Set {
   public:
    Set() = default;
    Set(size_t size, bool full);

    void add(size_t index) { _words[index >> 6] |= uint64_t{1} << (index & 63); }
    bool has(size_t index) const { return ((_words[index >> 6] >> (index & 63)) & 1) != 0; }
    bool empty() const;
    // False for a set made without a size.
    bool isSized() const { return !_words.empty(); }
    void intersect(const Set& other);
    void unite(const Set& other);
    void remove(const Set& other);
    // Calls visit(index) for every member in ascending order.
    template <typename Visit>
    void forEach(Visit visit) const {
      for (size_t word = 0; word < _words.size(); ++word) {
        for (uint64_t bits = _words[word]; bits != 0; bits &= bits - 1) {
          visit((word << 6) + static_cast<size_t>(__builtin_ctzll(bits)));
        }
      }
    }

   private:
    std::vector<uint64_t> _words;
  };

  // The eight texts, as the predicates number them: kind (0 title, 1 description, 2 keywords, 3 type),
  // plus 4 for the default language.
  static constexpr int kFields = 8;

  // Null points of interest are left out.
  explicit __KVRPoiSearchIndex(const std::vector<std::shared_ptr<__KVRPoi>>& pois);

  size_t size() const { return _entries.size(); }
  const std::shared_ptr<__KVRPoi>& poi(size_t index) const { return _pois[index]; }
  const __KVRPoiSearchTexts& texts(size_t index) const { return _entries[index]._texts; }
  // The place of getTitle(true) among the distinct titles in byte order: equal titles, equal places.
  uint32_t titleOrder(size_t index) const { return _titleOrders[index]; }
  // The normalised title of one side, zero-terminated, from one buffer that holds them all in order.
  const char* title(bool currentLanguage, size_t index) const {
    return _titleBuffer[currentLanguage ? 0 : 1].data() + _titleStarts[currentLanguage ? 0 : 1][index];
  }
  // The same title with ASCII letters folded to lower case, as the fuzzy title test compares it.
  const char* foldedTitle(bool currentLanguage, size_t index) const {
    return _foldedTitleBuffer[currentLanguage ? 0 : 1].data() + _titleStarts[currentLanguage ? 0 : 1][index];
  }
  size_t titleSize(bool currentLanguage, size_t index) const {
    return _titleStarts[currentLanguage ? 0 : 1][index + 1] - _titleStarts[currentLanguage ? 0 : 1][index] - 1;
  }
  // The keywords of one side, as views into one buffer that holds them all in order, so that a search
  // that tests many reads them one after the other.
  size_t keywordCount(bool currentLanguage, size_t index) const {
    const std::vector<uint32_t>& firsts = _keywordFirsts[currentLanguage ? 0 : 1];
    return firsts[index + 1] - firsts[index];
  }
  std::string_view keyword(bool currentLanguage, size_t index, size_t which) const {
    const int side = currentLanguage ? 0 : 1;
    const size_t at = _keywordFirsts[side][index] + which;
    const uint32_t begin = at == 0 ? 0 : _keywordEnds[side][at - 1];
    return std::string_view(_keywordBytes[side]).substr(begin, _keywordEnds[side][at] - begin);
  }

  // The texts a group of the search takes from its first member: getTitle(true), the type code as
  // stored, getDescription(true). Two with the same group key may differ in type code and description.
  struct GroupTexts {
    std::string _title;
    std::string _type;
    std::string _description;
  };

  // Equal for two points of interest with the same getTitle(true) and search type, counted from 0.
  uint32_t groupKey(size_t index) const { return _groupKeys[index]; }
  size_t groupKeyCount() const { return _groupKeyCount; }
  const GroupTexts& groupTexts(size_t index) const { return _groupTexts[index]; }
  // False once the language of the translator that the texts were made with has changed.
  bool isCurrent() const;

  // Those whose text of the field holds every byte of the word, ASCII letters folded to lower case.
  Set mayHold(int field, const std::string& word) const;
  // Those whose text of the field (or, for keywords, one keyword) holds every pair of adjacent bytes of
  // the word, ASCII letters folded to lower case: a superset of those that contain the word.
  Set mayContain(int field, const std::string& word) const;
  // Those whose normalised title (user's language or default) begins with the word, or with exact
  // equals it; nothing for an empty word.
  Set titlesStartingWith(bool currentLanguage, const std::string& word, bool exact) const;
  // Those with a word of the normalised title that begins with the word, ASCII case ignored; nothing
  // for an empty word.
  Set titleWordsStartingWith(bool currentLanguage, const std::string& word) const;

 private:
  // The texts are copied, one point of interest after the other, so that a search that tests many
  // reads memory in order rather than one allocation per point of interest.
  struct Entry {
    __KVRPoiSearchTexts _texts;
  };
  // Texts in byte order, each with the index of its point of interest.
  using Sorted = std::vector<std::pair<std::string, uint32_t>>;

  // The members of sorted whose text begins with prefix (or equals it).
  Set startingWith(const Sorted& sorted, const std::string& prefix, bool exact) const;
  void addPostings(int field, size_t index, const std::string& text);
  void addPairs(int field, size_t index, const std::string& text);

  std::vector<Entry> _entries;
  // What ranking and grouping read for every point of interest of a result, in arrays of their own:
  // a broad result reads them for thousands, and the texts between them would cost a cache miss each.
  std::vector<std::shared_ptr<__KVRPoi>> _pois;
  std::vector<uint32_t> _titleOrders;
  std::vector<uint32_t> _groupKeys;
  size_t _groupKeyCount = 0;
  std::vector<GroupTexts> _groupTexts;
  // Per field and byte, the points of interest whose text holds it; empty where none does.
  std::vector<Set> _postings;
  // Per field, the points of interest whose text holds a pair of adjacent bytes, under the pair, in
  // index order: a list rather than a set, so that the memory grows with the texts, not with the
  // number of distinct pairs times the number of points of interest.
  std::unordered_map<uint32_t, std::vector<uint32_t>> _pairs;
  Sorted _titles[2];
  // Per side, every title followed by a zero byte, and where each begins (one more: the end); the
  // folded buffer holds the same titles with ASCII letters in lower case, at the same places.
  std::string _titleBuffer[2];
  std::string _foldedTitleBuffer[2];
  std::vector<size_t> _titleStarts[2];
  Sorted _titleWords[2];
  // Per side, every keyword one after the other, where each ends, and per point of interest the place
  // of its first keyword among them (one more: the end).
  std::string _keywordBytes[2];
  std::vector<uint32_t> _keywordEnds[2];
  std::vector<uint32_t> _keywordFirsts[2];
};
