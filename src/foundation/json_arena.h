// The allocator of the entries of one JSON parse: a singly linked list of 4096-byte zones obtained with
// malloc and filled from the front, so a document costs one malloc per zone-full of entries and nothing
// per scalar or string. The caller owns the arena; it frees every zone once, when it is released or
// destroyed, after which the parsed tree is invalid. One thread at a time.
#pragma once

#include <cstddef>

struct JsonEntry;

class JsonArena {
 public:
  static constexpr size_t kZoneSize = 4096;

  // Gives a zone of kZoneSize bytes or null; zones are always returned with free.
  using ZoneAllocator = void* (*)(size_t size);

  JsonArena();
  // For tests that need the allocation of a zone to fail.
  explicit JsonArena(ZoneAllocator allocateZone);
  ~JsonArena();
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;
  JsonArena(JsonArena&& other) noexcept;
  JsonArena& operator=(JsonArena&& other) noexcept;

  // A new, uninitialised entry; null when a needed zone could not be obtained.
  JsonEntry* allocateEntry();

  // Frees every zone; the arena can be used again afterwards.
  void release();

  size_t zoneCount() const;

  // How many entries one zone holds (170 on a 32-bit target).
  static size_t entriesPerZone();

 private:
  struct ZoneHeader {
    ZoneHeader* next;  // the zone obtained before this one
    size_t used;       // bytes of the zone in use, header included
  };

  static size_t entryOffset();
  JsonEntry* allocateFromNewZone();

  ZoneHeader* _newestZone = nullptr;
  ZoneAllocator _allocateZone;
};
