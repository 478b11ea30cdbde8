// __KVRPoiGroup: points of interest that count as one place for the user (equal title and search type,
// such as one restroom type on several floors), with the texts of its first member and a member list
// ordered once, lazily, by the comparison it was built with. Held by std::shared_ptr in containers and
// Java handles; any thread: the mutex guards the one-time ordering, and the texts never change after
// construction.
//
// A group either holds its members, texts and comparison itself, or, as the groups of one search result
// do, refers to those that a block shared by all groups of the result holds (one allocation for the
// result rather than several per group; see poi_group_block.h).
#pragma once

#include <cstdint>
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
  // What a group of a block refers to: its members as positions [begin, end) in pois, and its texts and
  // comparison. The block keeps all of them alive as long as the group.
  struct Shared {
    const std::shared_ptr<__KVRPoi>* _pois;
    uint32_t* _begin;
    uint32_t* _end;
    const __KVRLocationComparison* _comparison;
    const std::string* _title;
    const std::string* _type;
    const std::string* _description;
  };

  // What the class table builds: no members, empty texts (logged as a group of an empty list).
  __KVRPoiGroup();
  // Members that differ in title or search type make the group invalid: its texts become empty (logged),
  // the members stay.
  explicit __KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois);
  __KVRPoiGroup(const std::vector<std::shared_ptr<__KVRPoi>>& pois, const __KVRLocationComparison& comparison);
  // Members that the maker already knows to share the title and search type (the search groups them by
  // the texts it holds), with the first member's title, type code and description.
  explicit __KVRPoiGroup(const Shared& shared);

  __KVRPoiGroup(const __KVRPoiGroup&) = delete;
  __KVRPoiGroup& operator=(const __KVRPoiGroup&) = delete;

  // The members in comparison order (sorted on the first call with two or more), as a copy.
  std::vector<std::shared_ptr<__KVRPoi>> getPois();
  // The members in their current order, sorted or not, as a copy.
  std::vector<std::shared_ptr<__KVRPoi>> storedPois() const;
  size_t size() const;
  bool isSorted() const;

  // The first member's title and description in the user's language and its type code as stored; empty
  // for an invalid group.
  const std::string& title() const { return *_titleText; }
  const std::string& type() const { return *_typeText; }
  const std::string& description() const { return *_descriptionText; }

  // Texts and the member lists in their current order; the other group is read through a snapshot taken
  // under its own lock, so two groups are never locked at once.
  static bool isEqual(const __KVRPoiGroup& a, const __KVRPoiGroup& b);

 private:
  std::vector<std::shared_ptr<__KVRPoi>> storedPoisLocked() const;

  // Members held by the group itself; empty for a group of a block.
  std::vector<std::shared_ptr<__KVRPoi>> _pois;
  // A group of a block: positions in _shared, ordered in place.
  const std::shared_ptr<__KVRPoi>* _shared = nullptr;
  uint32_t* _begin = nullptr;
  uint32_t* _end = nullptr;
  std::string _title;
  std::string _type;
  std::string _description;
  const std::string* _titleText = &_title;
  const std::string* _typeText = &_type;
  const std::string* _descriptionText = &_description;
  bool _isSorted = false;
  __KVRLocationComparison _comparison;
  const __KVRLocationComparison* _order = &_comparison;
  mutable std::mutex _mutex;
};
