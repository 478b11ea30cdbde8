/*
 * Pairs a flat list of points with the groups that belong to it. A constructor given points
 * derives the groups, and one given a group takes the list from that group. A container holding
 * groups only gets its list on request.
 */
#include "poi_model/poi_container.h"

#include "poi_model/poi.h"
#include "poi_model/poi_group.h"
#include "poi_model/poi_utils.h"

__KVRPoiContainer::__KVRPoiContainer(const std::vector<std::shared_ptr<__KVRPoi>>& pois)
    : __KVRPoiContainer(pois, &__KVRPoiUtils::buildingOrder) {}

__KVRPoiContainer::__KVRPoiContainer(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                                     const __KVRLocationComparison& comparison)
    : _pois(pois), _groups(__KVRPoiUtils::groupPois(pois, comparison)) {}

__KVRPoiContainer::__KVRPoiContainer(std::shared_ptr<__KVRPoi> poi)
    : _pois{poi}, _groups{std::make_shared<__KVRPoiGroup>(std::vector<std::shared_ptr<__KVRPoi>>{poi})} {}

// getPois sorts the group first, so the list starts in the group's comparison order; the group
// must not be null.
__KVRPoiContainer::__KVRPoiContainer(const std::shared_ptr<__KVRPoiGroup>& group)
    : _pois(group->getPois()), _groups{group} {}

bool __KVRPoiContainer::isEqual(const __KVRPoiContainer& a, const __KVRPoiContainer& b) {
  if (!__KVRPoiUtils::areEqual(a._pois, b._pois) || a._groups.size() != b._groups.size()) return false;
  for (size_t index = 0; index < a._groups.size(); ++index) {
    if (!__KVRPoiGroup::isEqual(*a._groups[index], *b._groups[index])) return false;
  }
  return true;
}

std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiContainer::getPoisFilledFromGroups() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_pois.empty()) {
    // Groups {A, B} and {C} give A, B, C. Each group's own mutex is taken while _mutex is held, so
    // group code must not call back into the container.
    for (const std::shared_ptr<__KVRPoiGroup>& group : _groups) {
      const std::vector<std::shared_ptr<__KVRPoi>> pois = group->getPois();
      _pois.insert(_pois.end(), pois.begin(), pois.end());
    }
  }
  return _pois;
}
