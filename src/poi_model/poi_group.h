// __KVRPoiGroup: points of interest that count as one place for the user (equal title and search type,
// such as one restroom type on several floors), with the texts of its first member and a member list
// ordered once, lazily, by the comparison it was built with. Held by std::shared_ptr in containers and
// Java handles; any thread: the mutex guards the one-time ordering, and the texts never change after
// construction.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "poi_model/location_comparison.h"

class __KVRPoi;

namespace KVR {

constexpr __KVRSerializedType kPoiGroupSerializedType = 44;

}  // namespace KVR

class __KVRPoiGroup {
 public:
  // What the class table builds: no members, empty texts (logged as a group of an empty list).
  __KVRPoiGroup();
  // Members that differ in title or search type make the group invalid: its texts become empty (logged),
  // the members stay.
  explicit __KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois);
  __KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois, const __KVRLocationComparison& comparison);
  // Members that the maker already knows to share the title and search type (the search groups them by
  // the texts it holds), with the first member's title, type code and description.
  __KVRPoiGroup(std::vector<std::shared_ptr<__KVRPoi>> pois, const __KVRLocationComparison& comparison,
                std::string title, std::string type, std::string description);

  // The members in comparison order (sorted on the first call with two or more), as a copy.
  std::vector<std::shared_ptr<__KVRPoi>> getPois();

  // Texts and the member lists in their current order; the other group is read through a snapshot taken
  // under its own lock, so two groups are never locked at once.
  static bool isEqual(const __KVRPoiGroup& a, const __KVRPoiGroup& b);

  std::vector<std::shared_ptr<__KVRPoi>> _pois;
  std::string _title;
  std::string _type;
  std::string _description;
  bool _isSorted = false;
  __KVRLocationComparison _comparison;
  mutable std::mutex _mutex;
};
