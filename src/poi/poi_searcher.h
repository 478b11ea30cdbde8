// __KVRPoiSearcher: the ranked text search over a list of points of interest. Every point of interest
// is put in the bucket of the best predicate it matches, in four passes (the whole text against the
// titles, single words against the titles, all words against every text, any word against every
// text); buckets come in rank order, the points of interest of one bucket in the order of the
// comparison, and the result is grouped. Immutable after construction; the manager runs it on its queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "poi_model/location_comparison.h"
#include "poi/poi_search_index.h"
#include "poi/search_predicates.h"

class __KVRPoi;
class __KVRPoiContainer;

class __KVRPoiSearcher {
 public:
  using Predicates = std::vector<std::shared_ptr<__KVRPredicateInterface>>;

  __KVRPoiSearcher(const Predicates& titlePredicates, const Predicates& otherPredicates);

  // Never null; empty for an empty text, no points of interest, or nothing matched.
  std::shared_ptr<__KVRPoiContainer> searchPois(std::vector<std::shared_ptr<__KVRPoi>> pois, const std::string& text,
                                                bool matchAllWordsOnly,
                                                const __KVRLocationComparison& comparison = &buildingOrder) const;

  // The same over an index that the caller keeps (the manager per site), over the points of interest
  // of selection only when one is given. The result's groups keep the index alive: their members and
  // texts are the index's.
  std::shared_ptr<__KVRPoiContainer> searchIndex(const std::shared_ptr<const __KVRPoiSearchIndex>& index,
                                                 const __KVRPoiSearchIndex::Set* selection, const std::string& text,
                                                 bool matchAllWordsOnly,
                                                 const __KVRLocationComparison& comparison) const;

  // The normalised text split at " ", empty parts kept (an empty text gives one empty word).
  static std::vector<std::string> tokenize(const std::string& text);
  // The rank of the first predicate that matches, -1 when none does or the POI is null.
  static int32_t rankOf(const Predicates& predicates, std::shared_ptr<__KVRPoi> poi,
                        const std::vector<std::string>& words, bool requireAll);

  const Predicates& getTitlePredicates() const { return _titlePredicates; }
  const Predicates& getOtherPredicates() const { return _otherPredicates; }
  int32_t getMaxRank() const { return _maxRank; }

 private:
  static bool buildingOrder(const std::shared_ptr<__KVRLocationAware>& a, const std::shared_ptr<__KVRLocationAware>& b);

  Predicates _titlePredicates;
  Predicates _otherPredicates;
  Predicates _allPredicates;
  int32_t _maxRank = 0;
};
