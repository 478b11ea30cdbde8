/*
 * Loads a site's points of interest from storage, prepares them and publishes them to the maps
 * that lists, look-ups and searches read. loadPoisFromStorage sorts by name, attaches a shared
 * translator and resolves places before it stores the list. indexPois then works from that stored
 * list, so it has to run after the assignment.
 */
#include <algorithm>

#include "content/poi_storage.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "network/user_manager.h"
#include "poi_model/poi.h"
#include "poi_model/translator_composite.h"
#include "poi/poi_manager.h"
#include "poi/translator_chain.h"

namespace {

// Pairs a point of interest with its sort key for the duration of one sort.
struct NamedPoi {
  std::string _name;
  std::shared_ptr<__KVRPoi> _poi;
};

// Ascending by normalised name; the names are computed once, not at every comparison.
std::vector<std::shared_ptr<__KVRPoi>> sortedByName(std::vector<std::shared_ptr<__KVRPoi>> pois) {
  std::vector<NamedPoi> named;
  named.reserve(pois.size());
  for (std::shared_ptr<__KVRPoi>& poi : pois) {
    // A braced list is evaluated left to right, so the title is read before the pointer is moved
    // away.
    named.push_back({__KVRStringHelper::normalize(poi->getTitle(true), true), std::move(poi)});
  }
  std::sort(named.begin(), named.end(), [](const NamedPoi& a, const NamedPoi& b) { return a._name < b._name; });
  std::vector<std::shared_ptr<__KVRPoi>> sorted;
  sorted.reserve(named.size());
  for (NamedPoi& entry : named) sorted.push_back(std::move(entry._poi));
  return sorted;
}

}  // namespace

// True means at least one point of interest was stored and indexed. With five stored elements, two
// of them null, three are loaded; with nulls alone the result is false and the site's record is
// left untouched.
bool __KVRPoiManager::loadPoisFromStorage(int siteId) const {
  if (siteId == KVR::kUnsetInteger) {
    KVR_LOG_WARNING("Tried to load pois for invalid site");
    return false;
  }
  std::vector<std::shared_ptr<__KVRPoi>> stored = __KVRPoiStorage(_dataStorage).getPois(siteId);
  // A stored null element is left out: nothing below may reach a null point of interest.
  stored.erase(std::remove(stored.begin(), stored.end(), nullptr), stored.end());
  if (stored.empty()) {
    KVR_LOG_VERBOSE("No pois found in storage for siteId = %d", siteId);
    return false;
  }
  std::vector<std::shared_ptr<__KVRPoi>> pois = sortedByName(std::move(stored));
  KVR_LOG_VERBOSE("Loading pois for siteId = %d", siteId);

  std::shared_ptr<__KVRTranslatorComposite> composite = KVR::makeTranslatorChain(pois);
  if (std::shared_ptr<__KVRUserManager> userManager = _userManager.lock()) composite->setUserManager(userManager);

  // Without the manager the load still succeeds, but places are not resolved.
  if (_siteBuildingManager) {
    for (const std::shared_ptr<__KVRPoi>& poi : pois) poi->resolveSiteBuildingLevel(*_siteBuildingManager);
  } else {
    KVR_LOG_WARNING("Site Building Manager is null, cannot add site/building/level information to pois");
  }
  // Has to precede indexPois: the search index built there relies on one translator for the whole
  // load.
  for (const std::shared_ptr<__KVRPoi>& poi : pois) poi->_translator = composite;

  _sitePois[siteId]._pois = std::move(pois);
  indexPois(siteId);
  return true;
}

void __KVRPoiManager::indexPois(int siteId) const {
  __KVRSitePois& record = _sitePois[siteId];
  auto& byFid = _poisByFid[siteId];
  // Made even if no identifier follows, so a look-up reports a missing point of interest, not a
  // missing index.
  auto& byEid = _poisByEid[siteId];
  for (const std::shared_ptr<__KVRPoi>& poi : record._pois) {
    // For a repeated fid the later entry replaces the earlier one without a warning.
    byFid[poi->getFid()] = poi;
    const std::string& eid = poi->getEid();
    // Points of interest without an eid stay reachable by fid and through the lists.
    if (!eid.empty()) {
      if (byEid.count(eid) != 0) {
        KVR_LOG_WARNING("Poi with duplicate eid='%s' in site %d, will overwrite previously indexed poi", eid.c_str(),
                        siteId);
      }
      byEid[eid] = poi;
    }
    // insert() reports whether the normalised code is new, so spellings that normalise alike are
    // listed once, in the first spelling met.
    if (record._normalizedTypes.insert(__KVRStringHelper::normalize(poi->getTypeCode(), true)).second) {
      record._types.push_back(poi->getTypeCode());
    }
  }
  std::sort(record._types.begin(), record._types.end());
  siteIndex(siteId);  // the search index, made with the load rather than by the first search
}
