#include "poi/poi_searcher.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "foundation/string_helper.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi_model/poi_group_block.h"
#include "poi_model/poi_utils.h"

namespace {

constexpr size_t kMinimumSingleWord = 3;
constexpr size_t kLargestSortedBucket = 50;

using Set = __KVRPoiSearchIndex::Set;
using Predicates = __KVRPoiSearcher::Predicates;
using Words = std::vector<std::string>;

// The words of the single-word title pass: no stop words, nothing shorter than three bytes.
Words singleWords(const Words& words) {
  Words kept;
  for (const std::string& word : words) {
    std::string trimmed = __KVRStringHelper::trim(word);
    if (trimmed.size() >= kMinimumSingleWord && __KVRStringHelper::stopWords.count(trimmed) == 0) {
      kept.push_back(std::move(trimmed));
    }
  }
  return kept;
}

// The word tests of one search that the index leaves undecided, each made at most once: the passes
// after the first test the same words against the points of interest that no pass matched yet.
class WordTests {
 public:
  // What is known of one predicate and word.
  class Known {
   public:
    Known(const __KVRPoiSearchIndex& index, const __KVRPredicateInterface& predicate, const std::string& word)
        : _index(index), _predicate(predicate), _word(word), _tested(index.size(), false),
          _matched(index.size(), false) {}

    bool matches(size_t at) {
      if (!_tested.has(at)) {
        _tested.add(at);
        if (_predicate.matchesAt(_index, at, _word)) _matched.add(at);
      }
      return _matched.has(at);
    }

   private:
    const __KVRPoiSearchIndex& _index;
    const __KVRPredicateInterface& _predicate;
    const std::string _word;
    Set _tested;
    Set _matched;
  };

  explicit WordTests(const __KVRPoiSearchIndex& index) : _index(index) {}

  Known& of(const __KVRPredicateInterface& predicate, const std::string& word) {
    auto at = _known.find({&predicate, word});
    if (at == _known.end()) {
      at = _known.emplace(std::piecewise_construct, std::forward_as_tuple(&predicate, word),
                          std::forward_as_tuple(_index, predicate, word))
               .first;
    }
    return at->second;
  }

 private:
  const __KVRPoiSearchIndex& _index;
  std::map<std::pair<const __KVRPredicateInterface*, std::string>, Known> _known;
};

// Those of remaining that the predicate matches with the words (every word, or any one): the index
// gives the points of interest that may match each word, and only those it leaves undecided are tested.
Set matchedBy(const __KVRPredicateInterface& predicate, const __KVRPoiSearchIndex& index, WordTests& tests,
              const Words& words, bool requireAll, const Set& remaining) {
  Set matched(index.size(), false);
  if (words.empty()) return matched;
  if (requireAll) {
    Set candidates = remaining;
    std::vector<WordTests::Known*> undecided;
    for (const std::string& word : words) {
      bool decided = false;
      candidates.intersect(predicate.candidates(index, word, decided));
      if (candidates.empty()) return matched;
      if (!decided) undecided.push_back(&tests.of(predicate, word));
    }
    if (undecided.empty()) return candidates;
    candidates.forEach([&](size_t at) {
      for (WordTests::Known* known : undecided) {
        if (!known->matches(at)) return;
      }
      matched.add(at);
    });
    return matched;
  }
  for (const std::string& word : words) {
    bool decided = false;
    Set candidates = predicate.candidates(index, word, decided);
    candidates.intersect(remaining);
    if (decided) {
      matched.unite(candidates);
      continue;
    }
    candidates.remove(matched);
    WordTests::Known& known = tests.of(predicate, word);
    candidates.forEach([&](size_t at) {
      if (known.matches(at)) matched.add(at);
    });
  }
  return matched;
}

// Where a point of interest landed: its bucket key, and the pass that put it there (a bucket filled by
// two passes holds the first pass's points of interest first).
struct Placement {
  int32_t _key;
  int32_t _pass;
  uint32_t _index;

  bool operator<(const Placement& other) const {
    if (_key != other._key) return _key < other._key;
    if (_pass != other._pass) return _pass < other._pass;
    return _index < other._index;
  }
};

// One group per distinct title and search type in the user's language, in first-seen order, each with
// its members in ranked order. The groups lie in one block that keeps the index alive: their members are
// ranges of one position array and their texts the index's own.
std::vector<std::shared_ptr<__KVRPoiGroup>> groupRanked(const std::shared_ptr<const __KVRPoiSearchIndex>& index,
                                                        const std::vector<uint32_t>& ranked,
                                                        const __KVRLocationComparison& comparison) {
  std::vector<int32_t> groupOf(index->groupKeyCount(), -1);
  std::vector<__KVRPoiGroupBlock::Group> groups;
  for (const uint32_t at : ranked) {
    int32_t& group = groupOf[index->groupKey(at)];
    if (group < 0) {
      group = static_cast<int32_t>(groups.size());
      const __KVRPoiSearchIndex::GroupTexts& texts = index->groupTexts(at);  // the first member's
      groups.push_back({0, 0, &texts._title, &texts._type, &texts._description});
    }
    ++groups[static_cast<size_t>(group)]._count;
  }
  uint32_t next = 0;
  for (__KVRPoiGroupBlock::Group& group : groups) {
    group._first = next;
    next += group._count;
  }
  std::vector<uint32_t> members(ranked.size());
  std::vector<uint32_t> filled(groups.size(), 0);
  for (const uint32_t at : ranked) {
    const auto group = static_cast<size_t>(groupOf[index->groupKey(at)]);
    members[groups[group]._first + filled[group]++] = at;
  }
  return __KVRPoiGroupBlock::make(index, &index->poi(0), std::move(members), groups, comparison);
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
  if (!poi) return -1;
  std::vector<__KVRSearchWord> searchWords;
  for (const std::string& word : words) searchWords.emplace_back(word);
  const std::shared_ptr<const __KVRPoiSearchTexts> texts = poi->getSearchTexts();
  for (const auto& predicate : predicates) {
    if (predicate->matchesWords(*texts, searchWords, requireAll)) return predicate->_rank;
  }
  return -1;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiSearcher::searchPois(std::vector<std::shared_ptr<__KVRPoi>> pois,
                                                                const std::string& text, bool matchAllWordsOnly,
                                                                const __KVRLocationComparison& comparison) const {
  if (text.empty() || pois.empty()) return std::make_shared<__KVRPoiContainer>();
  return searchIndex(std::make_shared<const __KVRPoiSearchIndex>(pois), nullptr, text, matchAllWordsOnly, comparison);
}

// Which bucket a point of interest lands in depends only on its own texts, so the passes go predicate by
// predicate over the index, and each bucket is put in title order afterwards, as if the candidates had
// been sorted first. Points of interest that no word can match are never visited.
std::shared_ptr<__KVRPoiContainer> __KVRPoiSearcher::searchIndex(const std::shared_ptr<const __KVRPoiSearchIndex>& kept,
                                                                 const __KVRPoiSearchIndex::Set* selection,
                                                                 const std::string& text, bool matchAllWordsOnly,
                                                                 const __KVRLocationComparison& comparison) const {
  auto result = std::make_shared<__KVRPoiContainer>();
  const __KVRPoiSearchIndex& index = *kept;
  if (text.empty() || index.size() == 0) return result;
  const Words words = tokenize(text);
  const Words whole = {__KVRStringHelper::join(words, " ")};

  Set remaining = selection != nullptr ? *selection : Set(index.size(), true);
  std::vector<Placement> placements;
  WordTests tests(index);
  int32_t passNumber = 0;
  // One pass: each point of interest that a predicate matches goes to its bucket, in predicate order, and
  // is no candidate of the predicates and passes after it.
  auto pass = [&](const Predicates& predicates, const Words& passWords, bool requireAll, int32_t offset) {
    for (const auto& predicate : predicates) {
      if (remaining.empty()) break;
      const Set matched = matchedBy(*predicate, index, tests, passWords, requireAll, remaining);
      matched.forEach([&](size_t at) {
        placements.push_back({offset + predicate->_rank, passNumber, static_cast<uint32_t>(at)});
      });
      remaining.remove(matched);
    }
    ++passNumber;
  };
  const int32_t m = _maxRank;
  pass(_titlePredicates, whole, true, 0);
  if (!matchAllWordsOnly) pass(_titlePredicates, singleWords(words), false, m + 1);
  pass(_allPredicates, words, true, 2 * m + 1);
  if (!matchAllWordsOnly) pass(_allPredicates, words, false, 3 * m + 1);
  if (placements.empty()) return result;

  std::sort(placements.begin(), placements.end());
  std::vector<uint32_t> ranked;
  ranked.reserve(placements.size());
  for (size_t begin = 0; begin < placements.size();) {
    size_t end = begin;
    while (end < placements.size() && placements[end]._key == placements[begin]._key) {
      ranked.push_back(placements[end++]._index);
    }
    const auto bucket = ranked.end() - static_cast<std::ptrdiff_t>(end - begin);
    std::sort(bucket, ranked.end(),
              [&index](uint32_t a, uint32_t b) { return index.titleOrder(a) < index.titleOrder(b); });
    if (end - begin >= 2 && end - begin <= kLargestSortedBucket) {
      std::sort(bucket, ranked.end(), [&](uint32_t a, uint32_t b) { return comparison(index.poi(a), index.poi(b)); });
    }
    begin = end;
  }
  result->_groups = groupRanked(kept, ranked, comparison);
  return result;
}
