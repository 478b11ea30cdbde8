#include "poi/poi_searcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "foundation/string_helper.h"
#include "poi/model/poi.h"
#include "poi/model/poi_container.h"
#include "poi/model/poi_group.h"
#include "poi/model/poi_utils.h"

namespace {

constexpr size_t kMinimumSingleWord = 3;
constexpr size_t kLargestSortedBucket = 50;

using Candidate = __KVRPoiSearchCandidate;

// A candidate that may match, with the words each of its texts could match.
struct Survivor {
  const Candidate* _candidate;
  __KVRFieldWords _fieldWords;
};

constexpr int kIndexedWords = 64;

using Words = std::vector<__KVRSearchWord>;

// The words each text of the candidate could match; false when none could match anything.
bool computeFieldWords(const Candidate& candidate, const std::vector<const __KVRSearchWord*>& indexed,
                       bool hasUnindexed, __KVRFieldWords& fieldWords) {
  bool possible = hasUnindexed;
  for (const __KVRSearchWord* word : indexed) possible |= candidate._mask.holds(word->_mask);
  if (!possible) return false;
  uint64_t any = 0;
  for (int field = 0; field < 8; ++field) {
    uint64_t bits = 0;
    for (const __KVRSearchWord* word : indexed) {
      if (candidate._fields[field].holds(word->_mask)) bits |= uint64_t{1} << word->_index;
    }
    fieldWords[field] = bits;
    any |= bits;
  }
  return any != 0 || hasUnindexed;
}

// The words of the single-word title pass: no stop words, nothing shorter than three bytes.
Words singleWords(const std::vector<std::string>& words, int& nextIndex) {
  Words kept;
  for (const std::string& word : words) {
    std::string trimmed = __KVRStringHelper::trim(word);
    if (trimmed.size() >= kMinimumSingleWord && __KVRStringHelper::stopWords.count(trimmed) == 0) {
      kept.emplace_back(std::move(trimmed), nextIndex < kIndexedWords ? nextIndex++ : -1);
    }
  }
  return kept;
}

bool byTitle(const Candidate* a, const Candidate* b) { return a->_texts->_sortTitle < b->_texts->_sortTitle; }

// One group per distinct title and search type in the user's language, in first-seen order, from the
// texts the search already holds.
std::vector<std::shared_ptr<__KVRPoiGroup>> groupCandidates(const std::vector<const Candidate*>& ranked,
                                                            const __KVRLocationComparison& comparison) {
  std::vector<std::vector<const Candidate*>> members;
  std::unordered_map<std::string, size_t> positions;
  for (const Candidate* candidate : ranked) {
    auto [position, isNew] = positions.emplace(candidate->_texts->_sortTitle + "\t" + candidate->_texts->_current._type,
                                               members.size());
    if (isNew) members.emplace_back();
    members[position->second].push_back(candidate);
  }
  std::vector<std::shared_ptr<__KVRPoiGroup>> groups;
  groups.reserve(members.size());
  for (const auto& list : members) {
    std::vector<std::shared_ptr<__KVRPoi>> pois;
    pois.reserve(list.size());
    for (const Candidate* candidate : list) pois.push_back(candidate->_poi);
    const __KVRPoiSearchTexts& first = *list.front()->_texts;
    groups.push_back(std::make_shared<__KVRPoiGroup>(std::move(pois), comparison, first._sortTitle,
                                                     list.front()->_poi->getTypeCode(), first._currentDescription));
  }
  return groups;
}

}  // namespace

__KVRPoiSearcher::__KVRPoiSearcher(const Predicates& titlePredicates, const Predicates& otherPredicates)
    : _titlePredicates(titlePredicates), _otherPredicates(otherPredicates), _allPredicates(titlePredicates) {
  _allPredicates.insert(_allPredicates.end(), otherPredicates.begin(), otherPredicates.end());
  for (const auto& predicate : _allPredicates) _maxRank = std::max(_maxRank, predicate->_rank);
}

bool __KVRPoiSearcher::buildingOrder(const std::shared_ptr<__KVRLocationAware>& a,
                                     const std::shared_ptr<__KVRLocationAware>& b) {
  return __KVRPoiUtils::buildingOrder(a, b);
}

std::vector<std::string> __KVRPoiSearcher::tokenize(const std::string& text) {
  return __KVRStringHelper::split(__KVRStringHelper::normalize(text, true), " ", false);
}

int32_t __KVRPoiSearcher::rankOf(const Predicates& predicates, std::shared_ptr<__KVRPoi> poi,
                                 const std::vector<std::string>& words, bool requireAll) {
  Words searchWords;
  for (const std::string& word : words) searchWords.emplace_back(word);
  return poi ? rankOf(predicates, *poi->getSearchTexts(), searchWords, requireAll) : -1;
}

int32_t __KVRPoiSearcher::rankOf(const Predicates& predicates, const __KVRPoiSearchTexts& texts,
                                 const Words& words, bool requireAll, const __KVRFieldWords* fieldWords) {
  for (const auto& predicate : predicates) {
    if (predicate->matchesWords(texts, words, requireAll, fieldWords)) return predicate->_rank;
  }
  return -1;
}

__KVRPoiSearcher::Candidates __KVRPoiSearcher::candidatesOf(const std::vector<std::shared_ptr<__KVRPoi>>& pois) {
  Candidates candidates;
  candidates.reserve(pois.size());
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    if (!poi) continue;
    std::shared_ptr<const __KVRPoiSearchTexts> texts = poi->getSearchTexts();
    const __KVRPoiSearchTexts::Side& current = texts->_current;
    const __KVRPoiSearchTexts::Side& fallback = texts->_default;
    candidates.push_back({texts->_allMask,
                          {current._titleMask, current._descriptionMask, current._keywordsMask, current._typeMask,
                           fallback._titleMask, fallback._descriptionMask, fallback._keywordsMask, fallback._typeMask},
                          texts,
                          poi});
  }
  return candidates;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiSearcher::searchPois(std::vector<std::shared_ptr<__KVRPoi>> pois,
                                                                const std::string& text, bool matchAllWordsOnly,
                                                                const __KVRLocationComparison& comparison) const {
  if (text.empty() || pois.empty()) return std::make_shared<__KVRPoiContainer>();
  return searchCandidates(candidatesOf(pois), text, matchAllWordsOnly, comparison);
}

// Which bucket a point of interest lands in depends only on its own texts, so the passes run in input
// order and each bucket is put in title order afterwards, as if the candidates had been sorted first;
// points of interest that no pass could match are left out before anything is compared.
std::shared_ptr<__KVRPoiContainer> __KVRPoiSearcher::searchCandidates(const Candidates& all, const std::string& text,
                                                                      bool matchAllWordsOnly,
                                                                      const __KVRLocationComparison& comparison) const {
  auto result = std::make_shared<__KVRPoiContainer>();
  if (text.empty() || all.empty()) return result;
  const std::vector<std::string> tokens = tokenize(text);
  int nextIndex = 0;
  const __KVRSearchWord whole(__KVRStringHelper::join(tokens, " "), nextIndex++);
  Words words;
  for (const std::string& token : tokens) words.emplace_back(token, nextIndex < kIndexedWords ? nextIndex++ : -1);
  const Words single = singleWords(tokens, nextIndex);
  std::vector<const __KVRSearchWord*> indexed = {&whole};
  bool hasUnindexed = false;
  for (const Words* list : {static_cast<const Words*>(&words), &single}) {
    for (const __KVRSearchWord& word : *list) {
      if (word._index >= 0) indexed.push_back(&word);
      hasUnindexed |= word._index < 0;
    }
  }

  // Only points of interest with a text that holds every byte of some word are compared at all.
  std::vector<Survivor> candidates;
  Survivor next;
  for (const Candidate& candidate : all) {
    if (!computeFieldWords(candidate, indexed, hasUnindexed, next._fieldWords)) continue;
    next._candidate = &candidate;
    candidates.push_back(next);
  }

  std::map<int32_t, std::vector<const Candidate*>> buckets;
  // One pass: each candidate it matches goes to its bucket, the rest stay candidates for the next pass.
  auto pass = [&](const Predicates& predicates, const Words& passWords, bool requireAll, int32_t offset) {
    std::vector<Survivor> unmatched;
    for (Survivor& survivor : candidates) {
      const int32_t rank =
          rankOf(predicates, *survivor._candidate->_texts, passWords, requireAll, &survivor._fieldWords);
      if (rank >= 0) {
        buckets[offset + rank].push_back(survivor._candidate);
      } else {
        unmatched.push_back(survivor);
      }
    }
    candidates = std::move(unmatched);
  };
  const int32_t m = _maxRank;
  pass(_titlePredicates, {whole}, true, 0);
  if (!matchAllWordsOnly) pass(_titlePredicates, single, false, m + 1);
  pass(_allPredicates, words, true, 2 * m + 1);
  if (!matchAllWordsOnly) pass(_allPredicates, words, false, 3 * m + 1);

  std::vector<const Candidate*> ranked;
  for (auto& [key, bucket] : buckets) {
    std::sort(bucket.begin(), bucket.end(), &byTitle);
    if (bucket.size() >= 2 && bucket.size() <= kLargestSortedBucket) {
      std::sort(bucket.begin(), bucket.end(), [&comparison](const Candidate* a, const Candidate* b) {
        return comparison(a->_poi, b->_poi);
      });
    }
    ranked.insert(ranked.end(), bucket.begin(), bucket.end());
  }
  if (ranked.empty()) return result;
  result->_groups = groupCandidates(ranked, comparison);
  return result;
}
