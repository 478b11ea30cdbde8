/*
 * Keeps members and texts behind one interface, whether the group owns them or points into a
 * shared block. The owning constructors check that the members agree, while the block constructor
 * only copies pointers. Both leave the members unsorted until getPois orders them under the mutex;
 * other readers see whatever order is current.
 */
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
  // The texts are captured in the language current at this moment, and a later language change
  // does not reach them.
  _title = first.getTitle(true);
  _type = first.getTypeCode();
  _description = first.getDescription(true);
  const std::string searchType = first.getSearchType(true);
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    const std::string title = poi->getTitle(true);
    if (title == _title && poi->getSearchType(true) == searchType) continue;
    // The message still needs _title, so the clearing comes after it. No later member restores the
    // texts.
    KVR_LOG_WARNING("Tried initialising a poi group with different pois, created group is invalid (%s vs %s)",
                    title.c_str(), _title.c_str());
    _title.clear();
    _type.clear();
    _description.clear();
  }
}

// _comparison, _pois and the group's own strings stay empty here, so methods must go through
// _order, _shared and the text pointers.
__KVRPoiGroup::__KVRPoiGroup(const Shared& shared)
    : _shared(shared._pois),
      _begin(shared._begin),
      _end(shared._end),
      _titleText(shared._title),
      _typeText(shared._type),
      _descriptionText(shared._description),
      _order(shared._comparison) {}

std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiGroup::getPois() {
  std::lock_guard<std::mutex> lock(_mutex);
  // With fewer than two members nothing is sorted and _isSorted stays false. The comparison runs
  // under the lock, so it must not call a locking method of this group.
  if (!_isSorted && size() >= 2) {
    const __KVRLocationComparison& order = *_order;
    if (_shared == nullptr) {
      std::sort(
          _pois.begin(), _pois.end(),
          [&order](const std::shared_ptr<__KVRPoi>& a, const std::shared_ptr<__KVRPoi>& b) { return order(a, b); });
    } else {
      const std::shared_ptr<__KVRPoi>* pois = _shared;
      // Only the positions move, as the points array is shared: {7, 2} becomes {2, 7} when point 2
      // comes first.
      std::sort(_begin, _end, [&order, pois](uint32_t a, uint32_t b) { return order(pois[a], pois[b]); });
    }
    _isSorted = true;
  }
  return storedPoisLocked();
}

std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiGroup::storedPois() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return storedPoisLocked();
}

// The caller must hold _mutex, since getPois on another thread may be moving the elements.
std::vector<std::shared_ptr<__KVRPoi>> __KVRPoiGroup::storedPoisLocked() const {
  if (_shared == nullptr) return _pois;
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  pois.reserve(static_cast<size_t>(_end - _begin));
  for (const uint32_t* at = _begin; at != _end; ++at) pois.push_back(_shared[*at]);
  return pois;
}

// The members' count never changes, so it needs no lock.
size_t __KVRPoiGroup::size() const { return _shared == nullptr ? _pois.size() : static_cast<size_t>(_end - _begin); }

bool __KVRPoiGroup::isSorted() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _isSorted;
}

bool __KVRPoiGroup::isEqual(const __KVRPoiGroup& a, const __KVRPoiGroup& b) {
  // The snapshot releases b's lock before a's is taken, so a group can also be compared with
  // itself.
  const std::vector<std::shared_ptr<__KVRPoi>> otherPois = b.storedPois();
  std::lock_guard<std::mutex> lock(a._mutex);
  return a.title() == b.title() && a.type() == b.type() && a.description() == b.description() &&
         __KVRPoiUtils::areEqual(a.storedPoisLocked(), otherPois);
}
