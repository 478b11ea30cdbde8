#include "poi_model/poi_group.h"

#include <algorithm>

#include "foundation/log.h"
#include "poi_model/poi.h"
#include "poi_model/poi_utils.h"

__KVRPoiGroup::__KVRPoiGroup() : __KVRPoiGroup({}, &__KVRPoiUtils::buildingOrder) {}

__KVRPoiGroup::__KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois)
    : __KVRPoiGroup(pois, &__KVRPoiUtils::buildingOrder) {}

__KVRPoiGroup::__KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                             const __KVRLocationComparison& comparison)
    : _comparison(comparison) {
  if (pois.empty()) {
    KVR_LOG_WARNING("Tried initialising a poi group with empty array");
    return;
  }
  _pois = pois;
  const __KVRPoi& first = *pois.front();
  _title = first.getTitle(true);
  _type = first.getTypeCode();
  _description = first.getDescription(true);
  const std::string searchType = first.getSearchType(true);
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    const std::string title = poi->getTitle(true);
    if (title == _title && poi->getSearchType(true) == searchType) continue;
    KVR_LOG_WARNING("Tried initialising a poi group with different pois, created group is invalid (%s vs %s)",
                    title.c_str(), _title.c_str());
    _title.clear();
    _type.clear();
    _description.clear();
  }
}

__KVRPoiGroup::__KVRPoiGroup(std::vector<std::shared_ptr<__KVRPoi>> pois, const __KVRLocationComparison& comparison,
                             std::string title, std::string type, std::string description)
    : _pois(std::move(pois)),
      _title(std::move(title)),
      _type(std::move(type)),
      _description(std::move(description)),
      _comparison(comparison) {}

std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiGroup::getPois() {
  std::lock_guard<std::mutex> lock(_mutex);
  if (!_isSorted && _pois.size() >= 2) {
    std::sort(_pois.begin(), _pois.end(), [this](const std::shared_ptr<__KVRPoi>& a, const std::shared_ptr<__KVRPoi>& b) {
      return _comparison(a, b);
    });
    _isSorted = true;
  }
  return _pois;
}

bool __KVRPoiGroup::isEqual(const __KVRPoiGroup& a, const __KVRPoiGroup& b) {
  std::vector<std::shared_ptr<__KVRPoi>> otherPois;
  {
    std::lock_guard<std::mutex> lock(b._mutex);
    otherPois = b._pois;
  }
  std::lock_guard<std::mutex> lock(a._mutex);
  return a._title == b._title && a._type == b._type && a._description == b._description &&
         __KVRPoiUtils::areEqual(a._pois, otherPois);
}
