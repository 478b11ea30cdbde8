#include "foundation/json_arena.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/json_reader.h"

namespace {

void* mallocZone(size_t size) { return std::malloc(size); }

}  // namespace

// Entries start right after the header, moved up only if they need a stricter alignment.
size_t JsonArena::entryOffset() {
  return (sizeof(ZoneHeader) + alignof(JsonEntry) - 1) / alignof(JsonEntry) * alignof(JsonEntry);
}

JsonArena::JsonArena() : _allocateZone(&mallocZone) {}

JsonArena::JsonArena(ZoneAllocator allocateZone) : _allocateZone(allocateZone) {}

JsonArena::~JsonArena() { release(); }

JsonArena::JsonArena(JsonArena&& other) noexcept
    : _newestZone(std::exchange(other._newestZone, nullptr)), _allocateZone(other._allocateZone) {}

JsonArena& JsonArena::operator=(JsonArena&& other) noexcept {
  if (this != &other) {
    release();
    _newestZone = std::exchange(other._newestZone, nullptr);
    _allocateZone = other._allocateZone;
  }
  return *this;
}

JsonEntry* JsonArena::allocateEntry() {
  if (_newestZone == nullptr || _newestZone->used + sizeof(JsonEntry) > kZoneSize)
    return allocateFromNewZone();
  char* place = reinterpret_cast<char*>(_newestZone) + _newestZone->used;
  _newestZone->used += sizeof(JsonEntry);
  return new (place) JsonEntry;
}

JsonEntry* JsonArena::allocateFromNewZone() {
  void* memory = _allocateZone(kZoneSize);
  if (memory == nullptr) return nullptr;
  ZoneHeader* zone = new (memory) ZoneHeader{_newestZone, entryOffset() + sizeof(JsonEntry)};
  _newestZone = zone;
  return new (static_cast<char*>(memory) + entryOffset()) JsonEntry;
}

void JsonArena::release() {
  while (_newestZone != nullptr) {
    ZoneHeader* previous = _newestZone->next;
    std::free(_newestZone);
    _newestZone = previous;
  }
}

size_t JsonArena::zoneCount() const {
  size_t count = 0;
  for (const ZoneHeader* zone = _newestZone; zone != nullptr; zone = zone->next) ++count;
  return count;
}

size_t JsonArena::entriesPerZone() { return (kZoneSize - entryOffset()) / sizeof(JsonEntry); }
