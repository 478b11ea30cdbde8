/*
 * Places groups one after another in raw storage and hands out pointers that own the whole block.
 * The groups hold only raw pointers into the block and what its keeper holds, so no ownership
 * cycle arises. The position array is in its final place before the first group points into it.
 */
#include "poi_model/poi_group_block.h"

#include <new>
#include <utility>

__KVRPoiGroupBlock::__KVRPoiGroupBlock(std::shared_ptr<const void> keeper, std::vector<uint32_t> members,
                                       const __KVRLocationComparison& comparison, size_t groups)
    : _keeper(std::move(keeper)),
      _members(std::move(members)),
      _comparison(comparison),
      _storage(new Storage[groups]) {}

__KVRPoiGroupBlock::~__KVRPoiGroupBlock() {
  // The storage is raw bytes, so freeing it runs no group destructor; this loop does, last made
  // first, before the block's members are released.
  auto* groups = reinterpret_cast<__KVRPoiGroup*>(_storage.get());
  while (_made > 0) groups[--_made].~__KVRPoiGroup();
}

std::vector<std::shared_ptr<__KVRPoiGroup>> __KVRPoiGroupBlock::make(std::shared_ptr<const void> keeper,
                                                                     const std::shared_ptr<__KVRPoi>* pois,
                                                                     std::vector<uint32_t> members,
                                                                     const std::vector<Group>& groups,
                                                                     const __KVRLocationComparison& comparison) {
  std::vector<std::shared_ptr<__KVRPoiGroup>> made;
  if (groups.empty()) return made;
  auto block = std::make_shared<__KVRPoiGroupBlock>(std::move(keeper), std::move(members), comparison, groups.size());
  auto* storage = reinterpret_cast<__KVRPoiGroup*>(block->_storage.get());
  uint32_t* positions = block->_members.data();
  made.reserve(groups.size());
  for (const Group& group : groups) {
    // With _first 3 and _count 2 the range covers members 3 and 4. Ranges must not overlap,
    // because each group sorts its own in place under its own lock.
    const __KVRPoiGroup::Shared shared{pois,
                                       positions + group._first,
                                       positions + group._first + group._count,
                                       &block->_comparison,
                                       group._title,
                                       group._type,
                                       group._description};
    __KVRPoiGroup* placed = new (storage + block->_made) __KVRPoiGroup(shared);
    // Counted only once the constructor has returned, so the destructor never meets an unbuilt
    // group.
    ++block->_made;
    // The aliasing constructor shares the block's reference count but points at the group.
    made.emplace_back(block, placed);
  }
  return made;
}
