/*
 * Searches points of interest by text and reports each search that is carried out to the
 * listeners. For a site or building, searchTask requests the load, then on the queue takes the
 * site's kept index, narrows it with selectionFor and calls searchIndex. A search over a given
 * list builds its own index and skips the queue and the type filter. searchIndex picks the order
 * of the results by location, and siteIndex renews the kept index when its texts are out of date.
 */
#include <chrono>
#include <unordered_set>

#include "configuration/configuration_section.h"
#include "configuration/poi_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "geometry/building.h"
#include "geometry/site.h"
#include "poi/last_valid_location_source.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_utils.h"
#include "poi_model/translator.h"
#include "poi/poi_manager.h"
#include "poi/poi_search_index.h"
#include "poi/poi_searcher.h"
#include "poi/proximity_order.h"

namespace {

constexpr int32_t kIgnoredDescriptionLength = 2;

// Serves only the duration written to the log.
int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The eight title predicates and six others: current language first, then, when asked for, the
// default language.
void addPredicates(__KVRPoiSearcher::Predicates& titles, __KVRPoiSearcher::Predicates& others, bool current,
                   int32_t titleRank, int32_t otherRank) {
  // Each call takes four consecutive title ranks and three consecutive other ranks, so a new
  // predicate here shifts the numbers createPoiSearcher has to pass.
  titles.push_back(std::make_shared<__KVRTitleExactMatch>(titleRank, current));
  titles.push_back(std::make_shared<__KVRTitleStartsWith>(titleRank + 1, current));
  titles.push_back(std::make_shared<__KVRTitleWordsStartWith>(titleRank + 2, current));
  titles.push_back(std::make_shared<__KVRTitleContains>(titleRank + 3, current));
  others.push_back(std::make_shared<__KVRKeywordsContain>(otherRank, current));
  others.push_back(std::make_shared<__KVRDescriptionContains>(otherRank + 1, current, kIgnoredDescriptionLength));
  others.push_back(std::make_shared<__KVRTypeContains>(otherRank + 2, current));
}

}  // namespace

// A missing section counts as a yes to the default language; the null test comes first, so the
// section is not read in that case.
std::shared_ptr<__KVRPoiSearcher> __KVRPoiManager::createPoiSearcher(
    const std::shared_ptr<__KVRConfigurationSection>& section) {
  const bool includeDefault =
      !section ||
      section->get<bool, __KVRBoolean>(__KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults, true);
  __KVRPoiSearcher::Predicates titles;
  __KVRPoiSearcher::Predicates others;
  // Current language: title ranks 0 to 3, other ranks 6 to 8.
  addPredicates(titles, others, true, 0, 6);
  // Default language: title ranks 4 to 7, other ranks 9 to 11. Without it the searcher has four
  // title and three other predicates.
  if (includeDefault) addPredicates(titles, others, false, 4, 9);
  return std::make_shared<__KVRPoiSearcher>(titles, others);
}

// A site that is not loaded gives an empty container, not null, and no announcement, because
// searchIndex is not reached. The index, the selection, the search and the announcement all happen
// in one queue block, so they see the same load.
template <typename Place>
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::searchTask(const std::shared_ptr<Place>& place, int siteId,
                                                               const std::string& text,
                                                               const std::vector<std::string>& types,
                                                               bool matchAllWordsOnly) {
  requestSiteLoad(siteId);
  auto result = std::make_shared<__KVRPoiContainer>();
  _queue->dispatchSync([&] {
    if (!arePoisLoadedForSite(siteId)) {
      KVR_LOG_INFO("Pois are not loaded for site=%d", siteId);
      return;
    }
    const std::shared_ptr<const __KVRPoiSearchIndex> index = siteIndex(siteId);
    // The temporary selection lives until the end of this statement, which covers the call.
    // searchIndex must therefore not keep the raw pointer.
    result = searchIndex(index, selectionFor(place, *index, types).get(), text, matchAllWordsOnly);
  });
  return result;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::searchPois(std::shared_ptr<__KVRSite> site,
                                                               const std::string& text,
                                                               const std::vector<std::string>& types,
                                                               bool matchAllWordsOnly) {
  // Returns before any load request, so listeners hear nothing of an empty text.
  if (!site || text.empty()) return std::make_shared<__KVRPoiContainer>();
  const int64_t started = nowMilliseconds();
  std::shared_ptr<__KVRPoiContainer> result =
      searchTask(site, site->_internalIdentifier, text, types, matchAllWordsOnly);
  KVR_LOG_VERBOSE("Search took %d ms", static_cast<int>(nowMilliseconds() - started));
  return result;
}

std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::searchPois(std::shared_ptr<__KVRBuilding> building,
                                                               const std::string& text,
                                                               const std::vector<std::string>& types,
                                                               bool matchAllWordsOnly) {
  if (!building || text.empty()) return std::make_shared<__KVRPoiContainer>();
  // The index covers the building's whole site; selectionFor confines the search to the building.
  return searchTask(building, siteIdOf(building), text, types, matchAllWordsOnly);
}

// The index is built for this one call and is not kept in _searchIndexes. The null selection means
// the whole list is searched.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::searchPois(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                                                               const std::string& text, bool matchAllWordsOnly) {
  return searchIndex(std::make_shared<const __KVRPoiSearchIndex>(pois), nullptr, text, matchAllWordsOnly);
}

// A null selection places no restriction on the index. The text is announced with the nil
// identifier, which marks a search as opposed to a look-up.
std::shared_ptr<__KVRPoiContainer> __KVRPoiManager::searchIndex(const std::shared_ptr<const __KVRPoiSearchIndex>& index,
                                                                const __KVRPoiSearchIndex::Set* selection,
                                                                const std::string& text, bool matchAllWordsOnly) {
  bool hasPositionManager = false;
  const __KVRLocation reference = currentLocation(hasPositionManager);
  // Without a usable location, results are compared by building order, so a search works without a
  // position too.
  const __KVRLocationComparison comparison = __KVRProximityOrder::isUsableReference(reference)
                                                 ? __KVRProximityOrder::comparison(_pathManager, reference)
                                                 : __KVRLocationComparison(&__KVRPoiUtils::buildingOrder);
  std::shared_ptr<__KVRPoiContainer> result =
      _searcher->searchIndex(index, selection, text, matchAllWordsOnly, comparison);
  advertiseUpdatedSearchedPoi(result, __KVRUuid(), text);
  return result;
}

// Every point of interest of a load shares one translator, so one language generation tells whether
// the index's texts are still those of the user's language.
std::shared_ptr<const __KVRPoiSearchIndex> __KVRPoiManager::siteIndex(int siteId) const {
  // A reference into the map, so the assignment below replaces the kept entry itself. A first
  // request finds a null pointer here and builds the index.
  std::shared_ptr<const __KVRPoiSearchIndex>& kept = _searchIndexes[siteId];
  // The site needs a record in _sitePois, as at() throws otherwise. A search still holding the old
  // index keeps it alive through its own shared pointer.
  if (!kept || !kept->isCurrent()) kept = std::make_shared<const __KVRPoiSearchIndex>(_sitePois.at(siteId)._pois);
  return kept;
}

namespace {

// The type filter of the lists, on the texts the index keeps (the search type is the current side's).
bool passesTypes(const __KVRPoiSearchIndex& index, size_t at, const std::unordered_set<std::string>& types) {
  return types.empty() || types.count(index.texts(at)._current._type) != 0 ||
         types.count(index.poi(at)->getTypeCode()) != 0;
}

}  // namespace

// No types gives null, meaning search everything; types that match nothing give an empty set,
// meaning search nothing. The site itself is not needed, since the index holds just its points of
// interest.
std::unique_ptr<__KVRPoiSearchIndex::Set> __KVRPoiManager::selectionFor(const std::shared_ptr<__KVRSite>&,
                                                                        const __KVRPoiSearchIndex& index,
                                                                        const std::vector<std::string>& types) const {
  const std::unordered_set<std::string> typeSet = __KVRStringHelper::keywordSet(types);
  if (typeSet.empty()) return nullptr;
  auto kept = std::make_unique<__KVRPoiSearchIndex::Set>(index.size(), false);
  for (size_t at = 0; at < index.size(); ++at) {
    // Positions are those of the index: if the first and third of four points of interest pass, 0
    // and 2 are added.
    if (passesTypes(index, at, typeSet)) kept->add(at);
  }
  return kept;
}

// Returns a set even without types, because the index spans the site and the building still has to
// be singled out. If positions 1 and 3 of five lie in the building and no types are given, the set
// holds 1 and 3.
std::unique_ptr<__KVRPoiSearchIndex::Set> __KVRPoiManager::selectionFor(const std::shared_ptr<__KVRBuilding>& building,
                                                                        const __KVRPoiSearchIndex& index,
                                                                        const std::vector<std::string>& types) const {
  const std::unordered_set<std::string> typeSet = __KVRStringHelper::keywordSet(types);
  auto kept = std::make_unique<__KVRPoiSearchIndex::Set>(index.size(), false);
  for (size_t at = 0; at < index.size(); ++at) {
    // The cheaper identifier test comes first, so types are looked up only for points of interest
    // in the building.
    if (index.poi(at)->getLocation()._buildingId == building->_internalIdentifier && passesTypes(index, at, typeSet)) {
      kept->add(at);
    }
  }
  return kept;
}
