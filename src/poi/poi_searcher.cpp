#include "poi/poi_searcher.h"

#include <algorithm>
#include <map>

#include "foundation/string_helper.h"
#include "poi/model/poi.h"
#include "poi/model/poi_container.h"
#include "poi/model/poi_utils.h"

namespace {

constexpr size_t kMinimumSingleWord = 3;
constexpr size_t kLargestSortedBucket = 50;

struct Candidate {
  std::shared_ptr<__KVRPoi> _poi;
  std::shared_ptr<const __KVRPoiSearchTexts> _texts;
};

// The words of the single-word title pass: no stop words, nothing shorter than three bytes.
std::vector<std::string> singleWords(const std::vector<std::string>& words) {
  std::vector<std::string> kept;
  for (const std::string& word : words) {
    std::string trimmed = __KVRStringHelper::trim(word);
    if (trimmed.size() >= kMinimumSingleWord && __KVRStringHelper::stopWords.count(trimmed) == 0) {
      kept.push_back(std::move(trimmed));
    }
  }
  return kept;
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
  return poi ? rankOf(predicates, *poi->getSearchTexts(), words, requireAll) : -1;
}

int32_t __KVRPoiSearcher::rankOf(const Predicates& predicates, const __KVRPoiSearchTexts& texts,
                                 const std::vector<std::string>& words, bool requireAll) {
  for (const auto& predicate : predicates) {
    if (predicate->matchesWords(texts, words, requireAll)) return predicate->_rank;
  }
  return -1;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiSearcher::searchPois(std::vector<std::shared_ptr<__KVRPoi>> pois,
                                                                const std::string& text, bool matchAllWordsOnly,
                                                                const __KVRLocationComparison& comparison) const {
  auto result = std::make_shared<__KVRPoiContainer>();
  if (text.empty() || pois.empty()) return result;
  const std::vector<std::string> words = tokenize(text);

  std::vector<Candidate> candidates;
  candidates.reserve(pois.size());
  for (std::shared_ptr<__KVRPoi>& poi : pois) {
    if (!poi) continue;
    std::shared_ptr<const __KVRPoiSearchTexts> texts = poi->getSearchTexts();
    candidates.push_back({std::move(poi), std::move(texts)});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a._texts->_sortTitle < b._texts->_sortTitle; });

  std::map<int32_t, std::vector<std::shared_ptr<__KVRPoi>>> buckets;
  // One pass: each candidate it matches goes to its bucket, the rest stay candidates for the next pass.
  auto pass = [&](const Predicates& predicates, const std::vector<std::string>& passWords, bool requireAll,
                  int32_t offset) {
    std::vector<Candidate> unmatched;
    for (Candidate& candidate : candidates) {
      const int32_t rank = rankOf(predicates, *candidate._texts, passWords, requireAll);
      if (rank >= 0) {
        buckets[offset + rank].push_back(std::move(candidate._poi));
      } else {
        unmatched.push_back(std::move(candidate));
      }
    }
    candidates = std::move(unmatched);
  };
  const int32_t m = _maxRank;
  pass(_titlePredicates, {__KVRStringHelper::join(words, " ")}, true, 0);
  if (!matchAllWordsOnly) pass(_titlePredicates, singleWords(words), false, m + 1);
  pass(_allPredicates, words, true, 2 * m + 1);
  if (!matchAllWordsOnly) pass(_allPredicates, words, false, 3 * m + 1);

  std::vector<std::shared_ptr<__KVRPoi>> ranked;
  for (auto& [key, bucket] : buckets) {
    if (bucket.size() >= 2 && bucket.size() <= kLargestSortedBucket) {
      std::sort(bucket.begin(), bucket.end(),
                [&comparison](const std::shared_ptr<__KVRPoi>& a, const std::shared_ptr<__KVRPoi>& b) {
                  return comparison(a, b);
                });
    }
    ranked.insert(ranked.end(), bucket.begin(), bucket.end());
  }
  if (ranked.empty()) return result;
  result->_groups = __KVRPoiUtils::groupPois(ranked, comparison);
  return result;
}
