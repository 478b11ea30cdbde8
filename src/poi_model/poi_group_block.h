// __KVRPoiGroupBlock: the groups of one search result made in one piece. The groups lie side by side in
// one allocation, their members are ranges of one position array, and their texts, comparison and
// points of interest belong to the block or to what it keeps alive (the search index), so that making a
// result of thousands of groups costs a few allocations and no reference count per member. Each group
// is handed out as a std::shared_ptr that shares the block's ownership: the block lives as long as any
// of its groups. Immutable after construction except for the groups' own one-time ordering, each under
// its group's lock on a range of its own; the one comparison may so be called on several threads at
// once, which the building order and the proximity order (with its own lock) allow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "poi_model/location_comparison.h"
#include "poi_model/poi_group.h"

class __KVRPoi;

class __KVRPoiGroupBlock {
 public:
  // One group to make: members [_first, _first + _count) of the position array, and its texts.
  struct Group {
    uint32_t _first;
    uint32_t _count;
    const std::string* _title;
    const std::string* _type;
    const std::string* _description;
  };

  // keeper keeps pois and every text of groups alive; members are positions in pois.
  static std::vector<std::shared_ptr<__KVRPoiGroup>> make(std::shared_ptr<const void> keeper,
                                                          const std::shared_ptr<__KVRPoi>* pois,
                                                          std::vector<uint32_t> members,
                                                          const std::vector<Group>& groups,
                                                          const __KVRLocationComparison& comparison);

  __KVRPoiGroupBlock(std::shared_ptr<const void> keeper, std::vector<uint32_t> members,
                     const __KVRLocationComparison& comparison, size_t groups);
  ~__KVRPoiGroupBlock();
  __KVRPoiGroupBlock(const __KVRPoiGroupBlock&) = delete;
  __KVRPoiGroupBlock& operator=(const __KVRPoiGroupBlock&) = delete;

 private:
  using Storage = std::aligned_storage_t<sizeof(__KVRPoiGroup), alignof(__KVRPoiGroup)>;

  const std::shared_ptr<const void> _keeper;
  std::vector<uint32_t> _members;
  const __KVRLocationComparison _comparison;
  std::unique_ptr<Storage[]> _storage;
  size_t _made = 0;
};
