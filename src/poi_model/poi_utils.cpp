/*
 * Supplies the building order, the grouping by title and search type, and the element-wise list
 * equality that groups and containers build on.
 */
#include "poi_model/poi_utils.h"

#include <string>
#include <unordered_map>

#include "foundation/serialization_registry.h"
#include "poi_model/poi.h"
#include "poi_model/poi_group.h"

bool __KVRPoiUtils::buildingOrder(const std::shared_ptr<__KVRLocationAware>& a,
                                  const std::shared_ptr<__KVRLocationAware>& b) {
  // Of two points in one building neither comes first, as a strict ordering needs, so std::sort
  // may leave them in either order.
  return a->getLocation()._buildingId < b->getLocation()._buildingId;
}

std::vector<std::shared_ptr<__KVRPoiGroup>> __KVRPoiUtils::groupPois(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                                                                     const __KVRLocationComparison& comparison) {
  std::vector<std::vector<std::shared_ptr<__KVRPoi>>> members;  // in first-seen order of the keys
  std::unordered_map<std::string, size_t> positions;
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    // The tab keeps title "ab" with type "c" apart from title "a" with type "bc".
    const std::string key = poi->getTitle(true) + "\t" + poi->getSearchType(true);
    // members.size() is the index a new list will get; for a known key emplace keeps the old one.
    // Titles WC, Shop, WC of one search type get 0, 1, 0 and so two lists.
    auto [position, isNew] = positions.emplace(key, members.size());
    if (isNew) members.emplace_back();
    members[position->second].push_back(poi);
  }
  std::vector<std::shared_ptr<__KVRPoiGroup>> groups;
  groups.reserve(members.size());
  for (const auto& list : members) groups.push_back(std::make_shared<__KVRPoiGroup>(list, comparison));
  return groups;
}

bool __KVRPoiUtils::areEqual(const std::vector<std::shared_ptr<__KVRPoi>>& a,
                             const std::vector<std::shared_ptr<__KVRPoi>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    // The comparison function is looked up by type, so both points must report the same type
    // before it may see them.
    const __KVRSerializedType type = a[index]->getSerializedType();
    if (type != b[index]->getSerializedType()) return false;
    if (!KVR::serializedTypeIsEqual<__KVRLocationAware>(type, a[index].get(), b[index].get())) return false;
  }
  return true;
}
