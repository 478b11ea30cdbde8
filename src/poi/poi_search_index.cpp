/*
 * Turns the texts of many points of interest into tables that narrow a word to a few candidates.
 * The constructor first copies the texts, then fills byte sets, byte-pair lists, sorted titles and
 * flat buffers, all numbered by position in _entries. mayHold intersects the sets of a word's
 * bytes and mayContain narrows that result with the pair lists, while the two title lookups share
 * one binary search. Filling and querying the postings fold letters through the same helpers, so a
 * change to the folding has to reach both.
 */
#include "poi/poi_search_index.h"

#include <algorithm>
#include <map>

#include "foundation/string_helper.h"
#include "poi_model/poi.h"
#include "poi_model/translator.h"

namespace {

constexpr int kBytes = 256;

const __KVRPoiSearchTexts::Side& sideOf(const __KVRPoiSearchTexts& texts, bool currentLanguage) {
  return currentLanguage ? texts._current : texts._default;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The distinct bytes of a text, ASCII letters folded to lower case.
std::vector<unsigned char> foldedBytes(const std::string& text) {
  bool seen[kBytes] = {};
  std::vector<unsigned char> bytes;
  for (char c : text) {
    // The cast comes before the lookup because a plain char can be negative, which would index
    // outside seen.
    const auto byte = static_cast<unsigned char>(__KVRStringHelper::toLowerAscii(c));
    if (!seen[byte]) bytes.push_back(byte);
    seen[byte] = true;
  }
  return bytes;
}

// A field and two adjacent bytes, folded as the byte postings are.
uint32_t pairKey(int field, char first, char second) {
  // Field 1 with "Ab" gives 0x16162: 1 in the upper half, then 0x61 and 0x62. The unsigned casts
  // keep a byte above 127 from spilling into the field bits.
  return (static_cast<uint32_t>(field) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(__KVRStringHelper::toLowerAscii(first))) << 8) |
         static_cast<unsigned char>(__KVRStringHelper::toLowerAscii(second));
}

}  // namespace

__KVRPoiSearchIndex::Set::Set(size_t size, bool full) : _words((size + 63) / 64, full ? ~uint64_t{0} : 0) {
  // Clears the bits past the last member, or forEach would visit indexes that do not exist. Size
  // 70 takes two words, and the second becomes (1 << 6) - 1, six set bits.
  if (full && size % 64 != 0) _words.back() = (uint64_t{1} << (size % 64)) - 1;
}

bool __KVRPoiSearchIndex::Set::empty() const {
  return std::all_of(_words.begin(), _words.end(), [](uint64_t word) { return word == 0; });
}

void __KVRPoiSearchIndex::Set::intersect(const Set& other) {
  // Both sets must have been made with the same size, since the loop reads other at each of its
  // own words.
  for (size_t word = 0; word < _words.size(); ++word) _words[word] &= other._words[word];
}

void __KVRPoiSearchIndex::Set::unite(const Set& other) {
  for (size_t word = 0; word < _words.size(); ++word) _words[word] |= other._words[word];
}

void __KVRPoiSearchIndex::Set::remove(const Set& other) {
  for (size_t word = 0; word < _words.size(); ++word) _words[word] &= ~other._words[word];
}

__KVRPoiSearchIndex::__KVRPoiSearchIndex(const std::vector<std::shared_ptr<__KVRPoi>>& pois)
    : _postings(static_cast<size_t>(kFields) * kBytes) {
  _entries.reserve(pois.size());
  _pois.reserve(pois.size());
  _groupTexts.reserve(pois.size());
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    // A skipped null shifts later indexes, so an index is a position in _entries, not in pois.
    if (!poi) continue;
    _entries.push_back({*poi->getSearchTexts()});
    _pois.push_back(poi);
    const __KVRPoiSearchTexts& texts = _entries.back()._texts;
    _groupTexts.push_back({texts._sortTitle, poi->getTypeCode(), texts._currentDescription});
  }
  std::vector<uint32_t> byTitle(_entries.size());
  _titleOrders.resize(_entries.size());
  _groupKeys.resize(_entries.size());
  std::map<std::pair<std::string, std::string>, uint32_t> groupKeys;
  // Starts only once _entries is complete, because addPostings sizes its sets by _entries.size().
  for (size_t index = 0; index < _entries.size(); ++index) {
    byTitle[index] = static_cast<uint32_t>(index);
    const __KVRPoiSearchTexts& entry = _entries[index]._texts;
    const auto key = static_cast<uint32_t>(groupKeys.size());
    // emplace leaves an existing pair's number alone, so pairs A, B, A get keys 0, 1, 0 with no
    // gaps.
    _groupKeys[index] = groupKeys.emplace(std::make_pair(entry._sortTitle, entry._current._type), key).first->second;
    for (const bool current : {true, false}) {
      const __KVRPoiSearchTexts::Side& side = sideOf(entry, current);
      const int offset = current ? 0 : 4;
      // Titles get no pairs, so mayContain on field 0 or 4 finds nothing for a word of two or more
      // bytes.
      addPostings(offset, index, side._title);
      addPostings(offset + 1, index, side._description);
      addPairs(offset + 1, index, side._description);
      // Pushed before the keywords are added: counts of 2, 0 and 3 give firsts 0, 2, 2, and the
      // closing entry 5 makes the last difference 3.
      _keywordFirsts[current ? 0 : 1].push_back(static_cast<uint32_t>(_keywordEnds[current ? 0 : 1].size()));
      for (const std::string& keyword : side._keywords) {
        addPostings(offset + 2, index, keyword);
        // Each keyword is added separately, so "ab" and "cd" never produce the pair "bc".
        addPairs(offset + 2, index, keyword);
        _keywordBytes[current ? 0 : 1].append(keyword);
        _keywordEnds[current ? 0 : 1].push_back(static_cast<uint32_t>(_keywordBytes[current ? 0 : 1].size()));
      }
      addPostings(offset + 3, index, side._type);
      addPairs(offset + 3, index, side._type);
      _titles[current ? 0 : 1].emplace_back(side._title, index);
      _titleStarts[current ? 0 : 1].push_back(_titleBuffer[current ? 0 : 1].size());
      _titleBuffer[current ? 0 : 1].append(side._title).push_back('\0');
      // Shares _titleStarts with the unfolded buffer, which requires folding to keep every title's
      // length.
      _foldedTitleBuffer[current ? 0 : 1].append(__KVRStringHelper::toLowerAscii(side._title)).push_back('\0');
      for (const std::string& part : side._titleWords) {
        _titleWords[current ? 0 : 1].emplace_back(__KVRStringHelper::toLowerAscii(part), index);
      }
    }
  }
  for (int side = 0; side < 2; ++side) {
    _titleStarts[side].push_back(_titleBuffer[side].size());
    _keywordFirsts[side].push_back(static_cast<uint32_t>(_keywordEnds[side].size()));
  }
  _groupKeyCount = groupKeys.size();
  std::sort(byTitle.begin(), byTitle.end(),
            [this](uint32_t a, uint32_t b) { return _entries[a]._texts._sortTitle < _entries[b]._texts._sortTitle; });
  uint32_t order = 0;
  for (size_t position = 0; position < byTitle.size(); ++position) {
    // The place advances only when the title changes: A, B, B, C get 0, 1, 1, 2.
    if (position > 0 &&
        _entries[byTitle[position - 1]]._texts._sortTitle != _entries[byTitle[position]]._texts._sortTitle) {
      ++order;
    }
    _titleOrders[byTitle[position]] = order;
  }
  for (Sorted& sorted : _titles) std::sort(sorted.begin(), sorted.end());
  for (Sorted& sorted : _titleWords) std::sort(sorted.begin(), sorted.end());
}

void __KVRPoiSearchIndex::addPostings(int field, size_t index, const std::string& text) {
  for (const unsigned char byte : foldedBytes(text)) {
    Set& posting = _postings[static_cast<size_t>(field) * kBytes + byte];
    if (!posting.isSized()) posting = Set(_entries.size(), false);
    posting.add(index);
  }
}

void __KVRPoiSearchIndex::addPairs(int field, size_t index, const std::string& text) {
  for (size_t at = 1; at < text.size(); ++at) {
    std::vector<uint32_t>& posting = _pairs[pairKey(field, text[at - 1], text[at])];
    // Indexes arrive in ascending order, so checking the last one is enough to list "banana" once
    // under "an".
    if (posting.empty() || posting.back() != index) posting.push_back(static_cast<uint32_t>(index));
  }
}

bool __KVRPoiSearchIndex::isCurrent() const {
  if (_entries.empty()) return true;
  const __KVRPoi& first = *_pois.front();
  // The first entry stands for the whole index; without a translator it counts as current.
  return !first._translator ||
         _entries.front()._texts._languageGeneration == first._translator->getLanguageGeneration();
}

__KVRPoiSearchIndex::Set __KVRPoiSearchIndex::mayHold(int field, const std::string& word) const {
  Set result(_entries.size(), true);
  for (const unsigned char byte : foldedBytes(word)) {
    const Set& posting = _postings[static_cast<size_t>(field) * kBytes + byte];
    // An unsized posting means no text holds the byte. It has no words to intersect, so this
    // return must come first.
    if (!posting.isSized()) return Set(_entries.size(), false);
    result.intersect(posting);
  }
  return result;
}

__KVRPoiSearchIndex::Set __KVRPoiSearchIndex::mayContain(int field, const std::string& word) const {
  Set result = mayHold(field, word);
  // "aba" asks for "ab" and "ba", which "ab ba" also holds, so a member still needs a real
  // comparison. A one-byte word skips the loop.
  for (size_t at = 1; at < word.size() && !result.empty(); ++at) {
    const auto posting = _pairs.find(pairKey(field, word[at - 1], word[at]));
    if (posting == _pairs.end()) return Set(_entries.size(), false);
    Set holding(_entries.size(), false);
    for (const uint32_t member : posting->second) holding.add(member);
    result.intersect(holding);
  }
  return result;
}

__KVRPoiSearchIndex::Set __KVRPoiSearchIndex::startingWith(const Sorted& sorted, const std::string& prefix,
                                                           bool exact) const {
  Set result(_entries.size(), false);
  // Without this, every text would count as starting with the empty prefix.
  if (prefix.empty()) return result;
  // Byte order keeps matches adjacent: for "ba" among "ab", "bar", "bat", "cat", the scan starts
  // at "bar" and stops at "cat".
  auto at = std::lower_bound(
      sorted.begin(), sorted.end(), prefix,
      [](const std::pair<std::string, uint32_t>& entry, const std::string& text) { return entry.first < text; });
  for (; at != sorted.end() && (exact ? at->first == prefix : startsWith(at->first, prefix)); ++at) {
    result.add(at->second);
  }
  return result;
}

__KVRPoiSearchIndex::Set __KVRPoiSearchIndex::titlesStartingWith(bool currentLanguage, const std::string& word,
                                                                 bool exact) const {
  return startingWith(_titles[currentLanguage ? 0 : 1], word, exact);
}

__KVRPoiSearchIndex::Set __KVRPoiSearchIndex::titleWordsStartingWith(bool currentLanguage,
                                                                     const std::string& word) const {
  // The stored title words are folded, so the word must be too; titlesStartingWith compares its
  // word as given.
  return startingWith(_titleWords[currentLanguage ? 0 : 1], __KVRStringHelper::toLowerAscii(word), false);
}
