#include "poi/search_predicates.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "foundation/string_helper.h"
#include "poi_model/poi.h"

namespace {

constexpr int kMaxMatches = 256;
constexpr int kRecursionLimit = 10;
constexpr size_t kMinimumContainedWord = 3;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t index = 0; index < prefix.size(); ++index) {
    if (lowerAscii(text[index]) != lowerAscii(prefix[index])) return false;
  }
  return true;
}

int matchScore(const char* textBegin, const uint8_t* matches, int count) {
  int score = 100;
  score += std::max(-5 * static_cast<int>(matches[0]), -15);
  score -= static_cast<int>(std::strlen(textBegin)) - count;
  for (int index = 0; index < count; ++index) {
    const uint8_t position = matches[index];
    if (index > 0 && position == matches[index - 1] + 1) score += 15;
    if (position > 0) {
      const char before = textBegin[position - 1];
      const char matched = textBegin[position];
      if (before >= 'a' && before <= 'z' && matched >= 'A' && matched <= 'Z') score += 30;
      if (before == '_' || before == ' ') score += 30;
    } else {
      score += 15;
    }
  }
  return score;
}

// One call of the recursive search: walks text from its current position, trying for each matched
// character also the match one position further on, and keeps the better path. Only the first used
// positions of a path are ever read (one per pattern character), so only those are copied.
bool fuzzyMatchFrom(const char* pattern, const char* text, const char* textBegin, const uint8_t* parentMatches,
                    uint8_t* matches, int count, size_t used, int& calls, int& score) {
  if (++calls >= kRecursionLimit) return false;
  if (*pattern == '\0' || *text == '\0') return false;
  bool recursiveMatch = false;
  uint8_t bestRecursiveMatches[kMaxMatches];
  int bestRecursiveScore = 0;
  bool firstMatch = true;
  while (*pattern != '\0' && *text != '\0') {
    if (lowerAscii(*pattern) == lowerAscii(*text)) {
      if (count >= kMaxMatches) return false;
      if (firstMatch && parentMatches != nullptr) {
        std::memcpy(matches, parentMatches, static_cast<size_t>(count));
        firstMatch = false;
      }
      uint8_t recursiveMatches[kMaxMatches];
      int recursiveScore = 0;
      if (fuzzyMatchFrom(pattern, text + 1, textBegin, matches, recursiveMatches, count, used, calls,
                         recursiveScore)) {
        if (!recursiveMatch || recursiveScore > bestRecursiveScore) {
          std::memcpy(bestRecursiveMatches, recursiveMatches, used);
          bestRecursiveScore = recursiveScore;
        }
        recursiveMatch = true;
      }
      matches[count++] = static_cast<uint8_t>(text - textBegin);
      ++pattern;
    }
    ++text;
  }
  const bool matched = *pattern == '\0';
  if (matched) score = matchScore(textBegin, matches, count);
  if (recursiveMatch && (!matched || bestRecursiveScore > score)) {
    std::memcpy(matches, bestRecursiveMatches, used);
    score = bestRecursiveScore;
    return true;
  }
  return matched;
}

// Each character of the pattern at its earliest place after the one before, its position (in eight
// bits, as the fuzzy search keeps them) written to positions; both the pattern and the text with ASCII
// letters folded to lower case. A character found too late to leave room for the rest of the pattern
// ends the test.
bool earliestMatches(const char* pattern, size_t count, const char* folded, size_t size, uint8_t* positions) {
  if (count > size) return false;
  const char* text = folded;
  const char* const end = folded + size;
  for (size_t next = 0; next < count; ++next) {
    const char* const last = end - (count - next - 1);
    const void* found = std::memchr(text, pattern[next], static_cast<size_t>(last - text));
    if (found == nullptr) return false;
    text = static_cast<const char*>(found);
    positions[next] = static_cast<uint8_t>(text - folded);
    ++text;
  }
  return true;
}

// Whether some path of the fuzzy search could score above threshold: the best score over every way of
// matching the pattern's characters in order, found position by position (the bonus a match earns
// depends only on its own place and, for the consecutive bonus, on the match before it). The search
// answers the score of one such path, never more. Positions are kept in eight bits, so from 256 bytes
// on the bonuses may be read elsewhere and nothing is ruled out. Characters are compared in folded, the
// text with ASCII letters in lower case; the bonuses read text.
bool mayScoreAbove(const std::string& pattern, const char* text, const char* folded, size_t size, int threshold) {
  const int length = static_cast<int>(size);
  const int count = static_cast<int>(pattern.size());
  if (length >= kMaxMatches || count == 0) return true;
  constexpr int kNone = std::numeric_limits<int>::min() / 2;
  // best[p]: the best score of the pattern so far with its last character matched at p.
  int rows[2][kMaxMatches];
  int* best = rows[0];
  int* next = rows[1];
  auto bonus = [text](int position) {
    if (position == 0) return 15;
    const char before = text[position - 1];
    const char matched = text[position];
    int earned = 0;
    if (before >= 'a' && before <= 'z' && matched >= 'A' && matched <= 'Z') earned += 30;
    if (before == '_' || before == ' ') earned += 30;
    return earned;
  };
  const char first = lowerAscii(pattern[0]);
  for (int position = 0; position < length; ++position) {
    best[position] = folded[position] == first ? std::max(-5 * position, -15) + bonus(position) : kNone;
  }
  for (int character = 1; character < count; ++character) {
    const char wanted = lowerAscii(pattern[static_cast<size_t>(character)]);
    int earlier = kNone;  // the best of best[0 .. position - 2]
    next[0] = kNone;
    for (int position = 1; position < length; ++position) {
      if (position >= 2) earlier = std::max(earlier, best[position - 2]);
      if (folded[position] != wanted) {
        next[position] = kNone;
        continue;
      }
      const int adjacent = best[position - 1] == kNone ? kNone : best[position - 1] + 15;
      const int before = std::max(adjacent, earlier);
      next[position] = before == kNone ? kNone : before + bonus(position);
    }
    std::swap(best, next);
  }
  const int most = *std::max_element(best, best + length);
  return most != kNone && 100 - (length - count) + most > threshold;
}

}  // namespace

bool __KVRPredicateInterface::matches(std::shared_ptr<__KVRPoi> poi, const std::string& word) const {
  return poi && matchesText(*poi->getSearchTexts(), word);
}

bool __KVRPredicateInterface::matchesWords(std::shared_ptr<__KVRPoi> poi, const std::vector<std::string>& words,
                                           bool requireAll) const {
  std::vector<__KVRSearchWord> searchWords;
  for (const std::string& word : words) searchWords.emplace_back(word);
  return poi && matchesWords(*poi->getSearchTexts(), searchWords, requireAll);
}

bool __KVRPredicateInterface::matchesWords(const __KVRPoiSearchTexts& texts, const std::vector<__KVRSearchWord>& words,
                                           bool requireAll) const {
  if (words.empty()) return false;
  for (const __KVRSearchWord& word : words) {
    const bool matched = fieldMask(texts).holds(word._mask) && matchesText(texts, word._text);
    if (requireAll && !matched) return false;
    if (!requireAll && matched) return true;
  }
  return requireAll;
}

// A word can only match a text that holds each of its bytes.
__KVRPoiSearchIndex::Set __KVRPredicateInterface::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                             bool& decided) const {
  decided = false;
  return index.mayHold(fieldIndex(), word);
}

__KVRPoiSearchIndex::Set __KVRTitleExactMatch::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                          bool& decided) const {
  decided = true;
  return index.titlesStartingWith(_useCurrentLanguage, word, true);
}

__KVRPoiSearchIndex::Set __KVRTitleStartsWith::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                          bool& decided) const {
  decided = true;
  return index.titlesStartingWith(_useCurrentLanguage, word, false);
}

__KVRPoiSearchIndex::Set __KVRTitleWordsStartWith::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                              bool& decided) const {
  decided = true;
  return index.titleWordsStartingWith(_useCurrentLanguage, word);
}

bool __KVRTitleExactMatch::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  return !word.empty() && side(texts)._title == word;
}

bool __KVRTitleStartsWith::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  const std::string& title = side(texts)._title;
  return !word.empty() && !title.empty() && title.compare(0, word.size(), word) == 0;
}

bool __KVRTitleWordsStartWith::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  if (word.empty()) return false;
  for (const std::string& part : side(texts)._titleWords) {
    if (startsWithIgnoringCase(part, word)) return true;
  }
  return false;
}

namespace {

// The contained-word predicates: a word they reject up front matches nothing; one they test is a
// substring of the text, so its adjacent byte pairs are there too.
__KVRPoiSearchIndex::Set containedCandidates(const __KVRPoiSearchIndex& index, int field, const std::string& word,
                                             bool rejected, bool& decided) {
  decided = rejected;
  return rejected ? __KVRPoiSearchIndex::Set(index.size(), false) : index.mayContain(field, word);
}

}  // namespace

__KVRPoiSearchIndex::Set __KVRKeywordsContain::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                         bool& decided) const {
  return containedCandidates(index, fieldIndex(), word, word.size() < kMinimumContainedWord, decided);
}

__KVRPoiSearchIndex::Set __KVRDescriptionContains::candidates(const __KVRPoiSearchIndex& index,
                                                             const std::string& word, bool& decided) const {
  const bool rejected =
      word.size() < kMinimumContainedWord || static_cast<int32_t>(word.size()) <= _maxIgnoredLength;
  return containedCandidates(index, fieldIndex(), word, rejected, decided);
}

__KVRPoiSearchIndex::Set __KVRTypeContains::candidates(const __KVRPoiSearchIndex& index, const std::string& word,
                                                      bool& decided) const {
  return containedCandidates(index, fieldIndex(), word, word.size() < kMinimumContainedWord, decided);
}

bool __KVRTitleContains::fuzzyMatch(const char* pattern, const char* text, int32_t& score) {
  uint8_t matches[kMaxMatches];
  int calls = 0;
  int found = 0;
  const size_t used = std::min(std::strlen(pattern), static_cast<size_t>(kMaxMatches));
  if (!fuzzyMatchFrom(pattern, text, text, nullptr, matches, 0, used, calls, found)) return false;
  score = found;
  return true;
}

namespace {

// The fuzzy search succeeds only when the word is a subsequence of the title. Its own path is that of
// the earliest matches, and it answers that path's score unless a path it tries besides scores more, so
// an earliest path above 100 is a match without the search; otherwise a score above 100 must be within
// reach before the search runs. folded is the title with ASCII letters in lower case.
bool fuzzyTitleMatches(const std::string& word, const char* title, const char* folded, size_t size) {
  constexpr int32_t kLeastScore = 100;
  if (word.empty()) return false;
  if (word.size() <= static_cast<size_t>(kMaxMatches)) {
    char pattern[kMaxMatches];
    for (size_t index = 0; index < word.size(); ++index) pattern[index] = lowerAscii(word[index]);
    uint8_t earliest[kMaxMatches];
    if (!earliestMatches(pattern, word.size(), folded, size, earliest)) return false;
    if (matchScore(title, earliest, static_cast<int>(word.size())) > kLeastScore) return true;
  }
  if (!mayScoreAbove(word, title, folded, size, kLeastScore)) return false;
  int32_t score = 0;
  return __KVRTitleContains::fuzzyMatch(word.c_str(), title, score) && score > kLeastScore;
}

}  // namespace

bool __KVRTitleContains::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  const std::string& title = side(texts)._title;
  return fuzzyTitleMatches(word, title.c_str(), __KVRStringHelper::toLowerAscii(title).c_str(), title.size());
}

bool __KVRTitleContains::matchesAt(const __KVRPoiSearchIndex& index, size_t at, const std::string& word) const {
  return fuzzyTitleMatches(word, index.title(_useCurrentLanguage, at), index.foldedTitle(_useCurrentLanguage, at),
                           index.titleSize(_useCurrentLanguage, at));
}

namespace {

// Whether one of count keywords, keywordAt(0) to keywordAt(count - 1), holds the word (3 bytes or more).
template <typename KeywordAt>
bool someKeywordHolds(size_t count, KeywordAt keywordAt, const std::string& word) {
  if (word.size() < kMinimumContainedWord) return false;
  for (size_t which = 0; which < count; ++which) {
    const std::string_view keyword = keywordAt(which);
    if (keyword.size() >= word.size() && keyword.find(word) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

bool __KVRKeywordsContain::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  const std::vector<std::string>& keywords = side(texts)._keywords;
  return someKeywordHolds(
      keywords.size(), [&keywords](size_t which) { return std::string_view(keywords[which]); }, word);
}

bool __KVRKeywordsContain::matchesAt(const __KVRPoiSearchIndex& index, size_t at, const std::string& word) const {
  return someKeywordHolds(
      index.keywordCount(_useCurrentLanguage, at),
      [&](size_t which) { return index.keyword(_useCurrentLanguage, at, which); }, word);
}

bool __KVRDescriptionContains::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  if (word.size() < kMinimumContainedWord || static_cast<int32_t>(word.size()) <= _maxIgnoredLength) return false;
  const std::string& description = side(texts)._description;
  if (description.size() < word.size()) return false;
  for (size_t position = description.find(word); position != std::string::npos;
       position = description.find(word, position + 1)) {
    if (position == 0 || description[position - 1] == ' ') return true;
  }
  return false;
}

bool __KVRTypeContains::matchesText(const __KVRPoiSearchTexts& texts, const std::string& word) const {
  const std::string& type = side(texts)._type;
  return word.size() >= kMinimumContainedWord && type.size() >= word.size() && type.find(word) != std::string::npos;
}
